// The LZW string table: open addressing over 8009 slots. A slot holds
// (key << 12) | code, key being (prefix code << 8) | pixel; all-ones marks
// an empty slot.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace gif {

class THashTable {
 public:
  static constexpr int kSlots = 8009;

  THashTable() { Clear(); }

  void Clear() { std::memset(HashTable.data(), 0xFF, sizeof(HashTable)); }

  // The code stored for Key, or -1.
  int Lookup(std::uint32_t Key) const {
    for (int i = FirstSlot(Key);; i = NextSlot(i)) {
      const std::uint32_t v = HashTable[static_cast<std::size_t>(i)];
      if (IsEmpty(v)) return -1;
      if ((v >> 12) == Key) return static_cast<int>(v & 0xFFF);
    }
  }

  void Insert(std::uint32_t Key, int Code) {
    int i = FirstSlot(Key);
    while (!IsEmpty(HashTable[static_cast<std::size_t>(i)])) i = NextSlot(i);
    HashTable[static_cast<std::size_t>(i)] = (Key << 12) | (static_cast<std::uint32_t>(Code) & 0xFFF);
  }

 private:
  static int FirstSlot(std::uint32_t Key) { return static_cast<int>(((Key >> 4) ^ Key) % kSlots); }
  // i -> i - (kSlots - i), wrapped; slot 0 goes on at the last slot.
  static int NextSlot(int i) {
    if (i == 0) return kSlots - 1;
    const int next = i - (kSlots - i);
    return next < 0 ? next + kSlots : next;
  }
  static bool IsEmpty(std::uint32_t Value) { return Value >= 0xFFFFF000u; }

  std::array<std::uint32_t, kSlots> HashTable;
};

}  // namespace gif
