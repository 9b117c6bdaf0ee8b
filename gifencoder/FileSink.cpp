/*
 * Writes encoded bytes to a file opened in binary mode at construction. Each failed open, write or
 * close becomes a std::system_error built from errno, with the filename in its message.
 */
#include "gifencoder/FileSink.h"

#include <cerrno>
#include <system_error>

namespace gif {

namespace {
[[noreturn]] void ThrowFileError(const char* What, const std::string& Filename) {
  throw std::system_error(errno, std::generic_category(), std::string(What) + " \"" + Filename + "\"");
}
}  // namespace

FileSink::FileSink(const std::string& Filename) : FFilename(Filename), FFile(std::fopen(Filename.c_str(), "wb")) {
  if (FFile == nullptr) ThrowFileError("Cannot create file", Filename);
}

FileSink::~FileSink() {
  if (FFile != nullptr) std::fclose(FFile);
}

void FileSink::Write(const std::uint8_t* Buffer, std::size_t Count) {
  if (FFile == nullptr) ThrowFileError("File is closed", FFilename);
  if (Count != 0 && std::fwrite(Buffer, 1, Count, FFile) != Count) ThrowFileError("Cannot write to file", FFilename);
}

void FileSink::Close() {
  if (FFile == nullptr) return;
  std::FILE* const file = FFile;
  // The handle is cleared before fclose, so a failing close is reported once, and neither the
  // destructor nor a second Close touches it again.
  FFile = nullptr;
  if (std::fclose(file) != 0) ThrowFileError("Cannot write to file", FFilename);
}

}  // namespace gif
