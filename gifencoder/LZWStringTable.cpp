#include "gifencoder/LZWStringTable.h"

namespace gif {

LZWStringTable::LZWStringTable()
    : FCells(new std::uint16_t[std::size_t(kCodes) * 256]()),
      FRunCodes(new std::uint16_t[std::size_t(kCodes) * 256]) {
  Clear(0, 0);
}

LZWStringTable& LZWStringTable::OfThisThread() {
  // One per thread: encoders on different threads never share cells.
  thread_local std::unique_ptr<LZWStringTable> table(new LZWStringTable());
  return *table;
}

}  // namespace gif
