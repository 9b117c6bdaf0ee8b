// Application block: an 8-byte identifier, a 3-byte authentication code and
// data sub-blocks given by the subclass.
#pragma once

#include <array>
#include <string>

#include "gifencoder/TGIFExtension.h"

namespace gif {

struct TGIFApplicationRec {
  std::array<std::uint8_t, 8> Identifier{};
  std::array<std::uint8_t, 3> Authentication{};
};

class TGIFApplicationExtension : public TGIFExtension {
 public:
  using TGIFExtension::TGIFExtension;

  std::uint8_t GetExtensionType() const override { return 0xFF; }
  const TGIFApplicationRec& Ident() const { return FIdent; }
  // Shorter texts are padded with blanks, longer ones cut.
  void SetIdentifier(const std::string& Value);
  void SetAuthentication(const std::string& Value);

  void SaveToStream(ByteSink& Stream) override;

 protected:
  // The data sub-blocks after the identifier, including the closing 0x00.
  virtual void SaveSubBlocks(ByteSink& Stream) = 0;

  TGIFApplicationRec FIdent;
};

}  // namespace gif
