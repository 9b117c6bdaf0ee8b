// LZW image data: a direct string table, codes widened up to 12 bits, and a
// clear code sent where code 4095 would be assigned.
#pragma once

#include "gifencoder/LZWStringTable.h"
#include "gifencoder/TGIFEncoder.h"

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
  // The calling thread's table, borrowed for one EncodePixels.
  LZWStringTable* StringTable = nullptr;
};

}  // namespace gif
