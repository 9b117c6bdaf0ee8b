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

  // The loop keeps the coder's state in locals: the same steps as PutCode
  // and ResetTable, without going through members for every pixel.
  THashTable& table = *HashTable;
  TGIFWriter& out = *GIFStream;
  const int maxColor = MaxColor;
  const int clearCode = ClearCode;
  const int initialBits = InitialBitsPerCode;
  std::uint32_t bucket = OutputBucket & ((1u << OutputBits) - 1);
  int bits = OutputBits;
  int width = BitsPerCode;
  int maxCode = MaxCode;
  int freeEntry = FreeEntry;
  auto send = [&](int code) {
    bucket |= static_cast<std::uint32_t>(code) << bits;
    bits += width;
    while (bits >= 8) {
      out.WriteByte(static_cast<std::uint8_t>(bucket & 0xFF));
      bucket >>= 8;
      bits -= 8;
    }
  };

  const std::uint8_t* p = Data;
  const std::uint8_t* end = Data + (Interlace ? static_cast<std::size_t>(Width)
                                              : static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
  if (*p >= maxColor) ThrowColorNotInTable();
  int prefix = *p++;
  // With a full 8-bit table every byte is a valid index, so the check per
  // pixel can go.
  auto encode = [&]<bool CheckColors>() {
    for (;;) {
      for (; p < end; ++p) {
        const int c = *p;
        if (CheckColors && c >= maxColor) ThrowColorNotInTable();
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | static_cast<std::uint32_t>(c);
        int slot;
        const int found = table.Find(key, slot);
        if (found >= 0) {
          prefix = found;
          continue;
        }
        send(prefix);
        if (freeEntry > maxCode) {
          ++width;
          maxCode = width == kMaxBits ? (1 << kMaxBits) : (1 << width) - 1;
        }
        prefix = c;
        if (freeEntry >= kFirstUnassignable) {
          // A clear code at the current width, then back to the first width.
          send(clearCode);
          width = initialBits;
          maxCode = (1 << width) - 1;
          table.Clear();
          freeEntry = clearCode + 2;
        } else {
          table.InsertAt(slot, key, freeEntry);
          ++freeEntry;
        }
      }
      if (!Interlace || !NextInterlacedRow()) break;
      p = Pixel;
      end = p + Width;
    }
  };
  if (maxColor >= 256)
    encode.operator()<false>();
  else
    encode.operator()<true>();

  OutputBucket = bucket;
  OutputBits = bits;
  BitsPerCode = width;
  MaxCode = static_cast<std::int16_t>(maxCode);
  FreeEntry = static_cast<std::int16_t>(freeEntry);
  ClearFlag = false;
  Prefix = static_cast<std::int16_t>(prefix);
  TLZWEncoder::PutCode(Prefix);
  HashTable.reset();
}

}  // namespace gif
