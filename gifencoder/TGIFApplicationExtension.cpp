/*
 * Fills the fixed-size identifier fields from strings and writes the block's head before the
 * subclass's sub-blocks: introducer, length byte, identifier, then authentication code.
 */
#include "gifencoder/TGIFApplicationExtension.h"

namespace gif {

namespace {
template <std::size_t N>
void CopyPadded(std::array<std::uint8_t, N>& Target, const std::string& Value) {
  // 0x20 is a blank: "AB" copied into 3 bytes gives 'A', 'B', ' '.
  for (std::size_t i = 0; i < N; ++i) Target[i] = i < Value.size() ? static_cast<std::uint8_t>(Value[i]) : 0x20;
}
}  // namespace

void TGIFApplicationExtension::SetIdentifier(const std::string& Value) { CopyPadded(FIdent.Identifier, Value); }

void TGIFApplicationExtension::SetAuthentication(const std::string& Value) {
  CopyPadded(FIdent.Authentication, Value);
}

void TGIFApplicationExtension::SaveToStream(ByteSink& Stream) {
  WriteIntroducer(Stream);
  // 11 is the combined size of the identifier (8) and authentication (3) bytes that follow.
  Stream.WriteByte(0x0B);
  Stream.Write(FIdent.Identifier.data(), FIdent.Identifier.size());
  Stream.Write(FIdent.Authentication.data(), FIdent.Authentication.size());
  SaveSubBlocks(Stream);
}

}  // namespace gif
