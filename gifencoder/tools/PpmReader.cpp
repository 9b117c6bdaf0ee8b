#include "gifencoder/tools/PpmReader.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

namespace gif::tools {

namespace {

class HeaderParser {
 public:
  HeaderParser(const std::vector<unsigned char>& Bytes, const std::string& Path) : FBytes(Bytes), FPath(Path) {}

  // Next decimal number, skipping white space and '#' comments.
  long Number() {
    SkipSpaceAndComments();
    long value = 0;
    int digits = 0;
    while (FAt < FBytes.size() && std::isdigit(FBytes[FAt]) != 0 && digits < 9) {
      value = value * 10 + (FBytes[FAt++] - '0');
      ++digits;
    }
    if (digits == 0) Fail("bad header");
    return value;
  }
  // The single white-space byte that ends the header.
  void EndOfHeader() {
    if (FAt >= FBytes.size() || std::isspace(FBytes[FAt]) == 0) Fail("bad header");
    ++FAt;
  }
  std::size_t Position() const { return FAt; }
  [[noreturn]] void Fail(const std::string& Why) const { throw PpmError(FPath + ": " + Why); }

 private:
  void SkipSpaceAndComments() {
    while (FAt < FBytes.size()) {
      if (FBytes[FAt] == '#') {
        while (FAt < FBytes.size() && FBytes[FAt] != '\n') ++FAt;
      } else if (std::isspace(FBytes[FAt]) != 0) {
        ++FAt;
      } else {
        break;
      }
    }
  }

  const std::vector<unsigned char>& FBytes;
  const std::string& FPath;
  std::size_t FAt = 2;
};

}  // namespace

Bitmap ReadPpm(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw PpmError(Path + ": cannot open");
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw PpmError(Path + ": cannot read");
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') throw PpmError(Path + ": not a binary PPM (P6)");

  HeaderParser header(bytes, Path);
  const long width = header.Number();
  const long height = header.Number();
  const long maxval = header.Number();
  header.EndOfHeader();
  if (width < 1 || height < 1 || width > 65535 || height > 65535) header.Fail("size out of range 1..65535");
  if (maxval < 1 || maxval > 255) header.Fail("maxval must be 1..255");

  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (bytes.size() - header.Position() < pixels * 3) header.Fail("truncated pixel data");

  Bitmap bitmap(static_cast<int>(width), static_cast<int>(height), 24);
  const unsigned char* p = bytes.data() + header.Position();
  auto scale = [maxval](unsigned char v) { return static_cast<std::uint8_t>((v * 255 + maxval / 2) / maxval); };
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
      row[3 * x] = scale(p[2]);
      row[3 * x + 1] = scale(p[1]);
      row[3 * x + 2] = scale(p[0]);
    }
  }
  return bitmap;
}

}  // namespace gif::tools
