#include "gifencoder/TLZWEncoder.h"

namespace gif {

namespace {
constexpr int kMaxBits = 12;
constexpr int kFirstUnassignable = 4095;
}  // namespace

void TLZWEncoder::PutCode(int Code) {
  PackCode(Code);
  // The width grows after the code that was sent while the table had
  // already passed the current width's largest code.
  if (FreeEntry > MaxCode || ClearFlag) {
    if (ClearFlag) {
      BitsPerCode = InitialBitsPerCode;
      MaxCode = static_cast<std::int16_t>((1 << BitsPerCode) - 1);
      ClearFlag = false;
    } else {
      ++BitsPerCode;
      // At 12 bits the limit is one past 4095, so the width never grows further.
      MaxCode = static_cast<std::int16_t>(BitsPerCode == kMaxBits ? (1 << kMaxBits) : (1 << BitsPerCode) - 1);
    }
  }
}

void TLZWEncoder::ResetTable() {
  TGIFEncoder::ResetTable();
  HashTable->Clear();
  FreeEntry = static_cast<std::int16_t>(ClearCode + 2);
}

void TLZWEncoder::EncodePixels() {
  HashTable = std::make_unique<THashTable>();
  FreeEntry = static_cast<std::int16_t>(ClearCode + 2);
  ResetTable();
  Prefix = static_cast<std::int16_t>(CheckedPixel());
  while (StepPixel()) {
    const int c = CheckedPixel();
    const std::uint32_t key = (static_cast<std::uint32_t>(Prefix) << 8) | static_cast<std::uint32_t>(c);
    const int found = HashTable->Lookup(key);
    if (found >= 0) {
      Prefix = static_cast<std::int16_t>(found);
      continue;
    }
    TLZWEncoder::PutCode(Prefix);
    Prefix = static_cast<std::int16_t>(c);
    if (FreeEntry >= kFirstUnassignable) {
      ResetTable();
    } else {
      HashTable->Insert(key, FreeEntry);
      ++FreeEntry;
    }
  }
  TLZWEncoder::PutCode(Prefix);
  HashTable.reset();
}

}  // namespace gif
