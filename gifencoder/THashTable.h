// The LZW string table: open addressing, one 32-bit slot per entry holding
// (key << 12) | code, where key is (prefix code << 8) | pixel (20 bits).
// An all-ones slot is empty. 8192 slots keep the table under half full
// (at most 4096 - 258 entries between clears); a multiplicative hash and
// linear probing keep both hits and misses to one or two slot reads. Only
// the lookups matter to the file: the codes do not depend on where entries
// are stored.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace gif {

class THashTable {
 public:
  static constexpr int kSlotBits = 13;
  static constexpr int kSlots = 1 << kSlotBits;

  THashTable() { Clear(); }

  void Clear() { std::memset(HashTable.data(), 0xFF, sizeof(HashTable)); }

  // The code stored for Key, or -1.
  int Lookup(std::uint32_t Key) const {
    int slot;
    return Find(Key, slot);
  }

  // The code stored for Key, or -1 with Slot set to where Key belongs.
  int Find(std::uint32_t Key, int& Slot) const {
    for (std::uint32_t i = FirstSlot(Key);; i = (i + 1) & (kSlots - 1)) {
      const std::uint32_t v = HashTable[i];
      if (v == kEmpty) {
        Slot = static_cast<int>(i);
        return -1;
      }
      if ((v >> 12) == Key) return static_cast<int>(v & 0xFFF);
    }
  }

  void Insert(std::uint32_t Key, int Code) {
    int slot;
    if (Find(Key, slot) < 0) InsertAt(slot, Key, Code);
  }

  // Stores Key at the slot Find gave for it.
  void InsertAt(int Slot, std::uint32_t Key, int Code) {
    HashTable[static_cast<std::size_t>(Slot)] = (Key << 12) | (static_cast<std::uint32_t>(Code) & 0xFFF);
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static std::uint32_t FirstSlot(std::uint32_t Key) { return (Key * 0x9E3779B1u) >> (32 - kSlotBits); }

  std::array<std::uint32_t, kSlots> HashTable;
};

}  // namespace gif
