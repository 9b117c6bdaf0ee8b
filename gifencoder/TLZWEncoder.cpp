#include "gifencoder/TLZWEncoder.h"

#include <array>
#include <bit>
#include <cstring>

namespace gif {

namespace {
constexpr int kMaxBits = 12;
constexpr int kFirstUnassignable = 4095;

// Packed codes on their way to the sub-block writer: whole bytes gather in a
// block of the caller's that goes to the writer a few kilobytes at a time.
// The packer itself holds only numbers, so that the compiler can keep them
// in registers.
class CodePacker {
 public:
  static constexpr std::size_t kBlock = 4096;
  using Block = std::array<std::uint8_t, kBlock + 8>;

  CodePacker(TGIFWriter& Out, Block& Into, std::uint32_t Bucket, int Bits)
      : FOut(Out), FBlock(Into.data()), FBucket(Bucket), FBits(Bits) {}

  void Send(int Code, int Width) {
    FBucket |= static_cast<std::uint64_t>(Code) << FBits;
    FBits += Width;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight bytes go down every time; only the whole ones count.
      std::memcpy(FBlock + FCount, &FBucket, 8);
      const int whole = FBits >> 3;
      FCount += static_cast<std::size_t>(whole);
      FBucket >>= 8 * whole;  // at most 19 bits were pending: whole is at most 2
      FBits &= 7;
    } else {
      while (FBits >= 8) {
        FBlock[FCount++] = static_cast<std::uint8_t>(FBucket);
        FBucket >>= 8;
        FBits -= 8;
      }
    }
    if (FCount >= kBlock) {
      FOut.Write(FBlock, FCount);
      FCount = 0;
    }
  }

  // Hands every whole byte to the writer; fewer than 8 bits stay pending.
  void Flush() {
    while (FBits >= 8) {
      FBlock[FCount++] = static_cast<std::uint8_t>(FBucket);
      FBucket >>= 8;
      FBits -= 8;
    }
    FOut.Write(FBlock, FCount);
    FCount = 0;
  }

  std::uint32_t Bucket() const { return static_cast<std::uint32_t>(FBucket); }
  int Bits() const { return FBits; }

 private:
  TGIFWriter& FOut;
  std::uint8_t* FBlock;
  std::uint64_t FBucket;
  int FBits;
  std::size_t FCount = 0;
};

// How many pixels from At on (at least one) repeat the pixel at At.
std::size_t RunLength(const std::uint8_t* At, const std::uint8_t* End) {
  const std::uint8_t* q = At + 1;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t pattern = 0x0101010101010101ull * *At;
    for (; End - q >= 8; q += 8) {
      std::uint64_t word;
      std::memcpy(&word, q, 8);
      if (const std::uint64_t diff = word ^ pattern; diff != 0)
        return static_cast<std::size_t>(q - At) + static_cast<std::size_t>(std::countr_zero(diff) / 8);
    }
  }
  while (q < End && *q == *At) ++q;
  return static_cast<std::size_t>(q - At);
}

// Whether the next four pixels repeat Pixel. Shorter runs are cheaper to
// match one pixel at a time, and testing four at once keeps the test from
// costing pictures that seldom have runs.
bool RunFollows(const std::uint8_t* At, const std::uint8_t* End, int Pixel) {
  if (End - At < 4) return false;
  std::uint32_t four;
  std::memcpy(&four, At, 4);
  return four == 0x01010101u * static_cast<std::uint32_t>(Pixel);
}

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
  StringTable->Clear(ClearCode + 2, FreeEntry);
  FreeEntry = static_cast<std::int16_t>(ClearCode + 2);
}

void TLZWEncoder::EncodePixels() {
  StringTable = &LZWStringTable::OfThisThread();
  FreeEntry = static_cast<std::int16_t>(ClearCode + 2);
  ResetTable();

  // The loop keeps the coder's state in locals: the same steps as PutCode
  // and ResetTable, without going through members for every pixel.
  LZWStringTable& table = *StringTable;
  const int maxColor = MaxColor;
  const int clearCode = ClearCode;
  const int initialBits = InitialBitsPerCode;
  CodePacker::Block block;
  CodePacker packer(*GIFStream, block, OutputBucket & ((1u << OutputBits) - 1), OutputBits);
  int width = BitsPerCode;
  int maxCode = MaxCode;
  int freeEntry = FreeEntry;

  const std::uint8_t* p = Data;
  const std::uint8_t* end = Data + (Interlace ? static_cast<std::size_t>(Width)
                                              : static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
  int prefix = 0;
  // Sends the code of the string matched so far, which the pixel c does not
  // continue, and gives that longer string the next code (or clears the
  // table when it is full); the new string starts with c.
  auto assign = [&](std::uint32_t key, int c) __attribute__((always_inline)) {
    packer.Send(prefix, width);
    if (freeEntry > maxCode) [[unlikely]] {
      ++width;
      maxCode = width == kMaxBits ? (1 << kMaxBits) : (1 << width) - 1;
    }
    if (freeEntry >= kFirstUnassignable) [[unlikely]] {
      // A clear code at the current width, then back to the first width.
      packer.Send(clearCode, width);
      width = initialBits;
      maxCode = (1 << width) - 1;
      table.Clear(clearCode + 2, freeEntry);
      freeEntry = clearCode + 2;
    } else {
      // A string that is one index repeated can only be the table's longest
      // run of it (a shorter run would have been continued).
      if (prefix == table.LongestRunCode(c))
        table.InsertRun(c, freeEntry);
      else
        table.Insert(key, freeEntry);
      ++freeEntry;
    }
    prefix = c;
  };
  // A new string that starts a run of its pixel c follows the run through the
  // table's runs: as far as the table holds it in one step, and where the
  // table's longest run ends, that run's code goes out and a new run starts.
  auto followRun = [&](int c) __attribute__((always_inline)) {
    int length = 1;
    for (;;) {
      const int more = static_cast<int>(RunLength(p, end));
      const int longest = table.LongestRun(c);
      if (length + more <= longest) {
        prefix = table.RunCode(c, length + more);
        p += more;
        return;
      }
      p += longest - length;
      prefix = table.LongestRunCode(c);
      assign(LZWStringTable::Key(prefix, c), c);
      length = 1;
      if (++p == end || *p != c) return;
    }
  };
  // With a full 8-bit table every byte is a valid index, so the check per
  // pixel can go.
  auto encode = [&]<bool CheckColors>() {
    if (*p >= maxColor) ThrowColorNotInTable();
    prefix = *p++;
    if (RunFollows(p, end, prefix)) followRun(prefix);
    for (;;) {
      while (p < end) {
        // Goes along the string while the table knows it, in locals of its
        // own so that the compiler keeps them in registers.
        const std::uint8_t* q = p;
        int matched = prefix;
        int c = 0;
        std::uint32_t key = 0;
        bool unknown = false;
        for (;;) {
          c = *q;
          if (CheckColors && c >= maxColor) ThrowColorNotInTable();
          key = LZWStringTable::Key(matched, c);
          const int found = table.Lookup(key);
          ++q;
          if (found == 0) {
            unknown = true;
            break;
          }
          matched = found;
          if (q == end) break;
        }
        p = q;
        prefix = matched;
        if (!unknown) break;  // the pixels ran out inside a known string
        assign(key, c);
        if (RunFollows(p, end, c)) followRun(c);
      }
      if (!Interlace || !NextInterlacedRow()) break;
      p = Pixel;
      end = p + Width;
    }
  };
  try {
    if (maxColor >= 256)
      encode.operator()<false>();
    else
      encode.operator()<true>();
  } catch (...) {
    // The table goes back to the thread empty, and the codes packed so far
    // reach the writer, as they would have one by one.
    table.Clear(clearCode + 2, freeEntry);
    try {
      packer.Flush();
    } catch (...) {
    }
    throw;
  }
  table.Clear(clearCode + 2, freeEntry);
  packer.Flush();

  OutputBucket = packer.Bucket();
  OutputBits = packer.Bits();
  BitsPerCode = width;
  MaxCode = static_cast<std::int16_t>(maxCode);
  FreeEntry = static_cast<std::int16_t>(freeEntry);
  ClearFlag = false;
  Prefix = static_cast<std::int16_t>(prefix);
  TLZWEncoder::PutCode(Prefix);
  StringTable = nullptr;
}

}  // namespace gif
