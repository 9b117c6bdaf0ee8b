// LZW image data: a hashed string table, codes widened up to 12 bits, and a
// clear code sent where code 4095 would be assigned.
#pragma once

#include <memory>

#include "gifencoder/TGIFEncoder.h"
#include "gifencoder/THashTable.h"

namespace gif {

class TLZWEncoder final : public TGIFEncoder {
 public:
  TLZWEncoder() = default;

 protected:
  void PutCode(int Code) override;
  void ResetTable() override;
  void EncodePixels() override;

 private:
  std::int16_t Prefix = 0;
  std::int16_t FreeEntry = 0;
  std::unique_ptr<THashTable> HashTable;
};

}  // namespace gif
