#include "gifencoder/TGIFWriter.h"

namespace gif {

TGIFWriter::~TGIFWriter() {
  try {
    Flush();
  } catch (...) {
    // A destructor cannot report; Flush has been called already on every
    // path that needs its outcome.
  }
}

void TGIFWriter::Write(const std::uint8_t* Buffer, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i) WriteByte(Buffer[i]);
}

void TGIFWriter::Flush() {
  if (FOutputDirty && FBufferCount > 1) FlushBuffer();
  FOutputDirty = false;
}

void TGIFWriter::FlushBuffer() {
  FBuffer[0] = static_cast<std::uint8_t>(FBufferCount - 1);
  const int count = FBufferCount;
  FBufferCount = 1;
  FOutputDirty = false;
  FStream.Write(FBuffer.data(), static_cast<std::size_t>(count));
}

}  // namespace gif
