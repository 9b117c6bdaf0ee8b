// A byte sink over a file created (or replaced) on construction.
#pragma once

#include <cstdio>
#include <string>

#include "gifencoder/ByteSink.h"

namespace gif {

class FileSink final : public ByteSink {
 public:
  // Creates or truncates the file; throws std::system_error when it cannot.
  explicit FileSink(const std::string& Filename);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void Write(const std::uint8_t* Buffer, std::size_t Count) override;
  // Flushes and closes, reporting a failure that a destructor would have to swallow.
  void Close();

 private:
  std::string FFilename;
  std::FILE* FFile = nullptr;
};

}  // namespace gif
