/*
 * Cuts bytes into sub-blocks in a 256-byte buffer whose slot 0 holds the length, filled in only
 * when the block goes to the stream, so after each flush the count is 1 and a full block carries
 * 255 data bytes.
 */
#include "gifencoder/TGIFWriter.h"

#include <algorithm>
#include <cstring>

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
  while (Count > 0) {
    FOutputDirty = true;
    const std::size_t room = FBuffer.size() - static_cast<std::size_t>(FBufferCount);
    const std::size_t n = std::min(room, Count);
    std::memcpy(FBuffer.data() + FBufferCount, Buffer, n);
    FBufferCount += static_cast<int>(n);
    Buffer += n;
    Count -= n;
    // At 256 the length byte becomes 255.
    if (FBufferCount == 256) FlushBuffer();
  }
}

void TGIFWriter::Flush() {
  // A count of 1 means only the length slot is held, so no empty sub-block goes out.
  if (FOutputDirty && FBufferCount > 1) FlushBuffer();
  FOutputDirty = false;
}

void TGIFWriter::FlushBuffer() {
  FBuffer[0] = static_cast<std::uint8_t>(FBufferCount - 1);
  const int count = FBufferCount;
  // The state is reset before writing, so a failing stream leaves the buffer empty.
  FBufferCount = 1;
  FOutputDirty = false;
  FStream.Write(FBuffer.data(), static_cast<std::size_t>(count));
}

}  // namespace gif
