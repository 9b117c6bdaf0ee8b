// The LZW string table as a direct table: one 16-bit cell per (prefix code,
// next index) pair holding the code of that string, 0 when it has none (no
// string ever gets a code below 4). A lookup is a single read, with no
// hashing and no probing.
//
// Runs of one index get an index of their own: for each index c, the codes
// of the strings c, cc, ccc, ... in order of length, as far as the table
// holds them. Strings of one repeated index can only enter the table in that
// order, so the encoder can match a whole run with one read instead of one
// lookup per pixel.
//
// The cells (2 MB, and as much for the runs) are kept per thread and reused
// from frame to frame: every code assigned remembers its cell, and a clear
// empties only those cells, so neither a clear code nor a new frame fills
// the whole table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace gif {

class LZWStringTable {
 public:
  static constexpr int kCodes = 4096;

  // The table of the calling thread, empty. Whoever uses it empties it
  // again with Clear before leaving, on every way out.
  static LZWStringTable& OfThisThread();

  static std::uint32_t Key(int Prefix, int Pixel) {
    return (static_cast<std::uint32_t>(Pixel) << 12) | static_cast<std::uint32_t>(Prefix);
  }
  // The code of the string Key stands for, 0 when it has none.
  int Lookup(std::uint32_t Key) const { return FCells[Key]; }
  void Insert(std::uint32_t Key, int Code) {
    FCells[Key] = static_cast<std::uint16_t>(Code);
    FKeyOfCode[static_cast<std::size_t>(Code)] = Key;
  }

  // The longest run of Pixel the table holds a code for (1: the pixel alone).
  int LongestRun(int Pixel) const { return FLongestRun[static_cast<std::size_t>(Pixel)]; }
  // The code of Length times Pixel; Length is at most LongestRun(Pixel).
  int RunCode(int Pixel, int Length) const {
    return Length == 1 ? Pixel : FRunCodes[RunCell(Pixel, Length)];
  }
  // The code of the longest run of Pixel the table holds.
  int LongestRunCode(int Pixel) const { return FLongestRunCode[static_cast<std::size_t>(Pixel)]; }
  // Inserts the string of LongestRun(Pixel) + 1 times Pixel, whose key is
  // that of the longest run followed by Pixel.
  void InsertRun(int Pixel, int Code) {
    const int length = FLongestRun[static_cast<std::size_t>(Pixel)] + 1;
    Insert(Key(LongestRunCode(Pixel), Pixel), Code);
    FRunCodes[RunCell(Pixel, length)] = static_cast<std::uint16_t>(Code);
    FLongestRun[static_cast<std::size_t>(Pixel)] = static_cast<std::uint16_t>(length);
    FLongestRunCode[static_cast<std::size_t>(Pixel)] = static_cast<std::uint16_t>(Code);
  }

  // Empties the cells of the codes First .. End - 1 (those assigned since the
  // last clear) and forgets every run.
  void Clear(int First, int End) {
    for (int code = First; code < End; ++code) FCells[FKeyOfCode[static_cast<std::size_t>(code)]] = 0;
    FLongestRun.fill(1);
    for (std::size_t pixel = 0; pixel < 256; ++pixel) FLongestRunCode[pixel] = static_cast<std::uint16_t>(pixel);
  }

 private:
  LZWStringTable();
  static std::size_t RunCell(int Pixel, int Length) {
    return (static_cast<std::size_t>(Pixel) << 12) | static_cast<std::size_t>(Length);
  }

  std::unique_ptr<std::uint16_t[]> FCells;
  std::array<std::uint32_t, kCodes> FKeyOfCode{};
  std::unique_ptr<std::uint16_t[]> FRunCodes;  // 256 x 4096, valid up to the longest run
  std::array<std::uint16_t, 256> FLongestRun;
  std::array<std::uint16_t, 256> FLongestRunCode;
};

}  // namespace gif
