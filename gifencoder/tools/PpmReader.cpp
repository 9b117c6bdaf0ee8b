#include "gifencoder/tools/PpmReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <streambuf>
#include <string>
#include <vector>

namespace gif::tools {

namespace {

// A header longer than this is no picture anyone wrote by hand or tool.
constexpr std::uint64_t kMaxHeaderBytes = 64 * 1024;
// The most pixels one frame may have (8192 x 8192: 192 MB of pixels read,
// 256 MB as a bitmap).
constexpr std::uint64_t kMaxFramePixels = std::uint64_t{8192} * 8192;

// Numbers beyond every limit read as this, however many digits they have.
constexpr long kTooLarge = 1'000'000;
// Pixels are read in pieces of this size, so memory follows what the file
// really holds rather than what its header claims.
constexpr std::size_t kPixelChunkBytes = 1 << 20;

class HeaderParser {
 public:
  HeaderParser(std::istream& In, const std::string& Name) : FIn(In), FName(Name) {}

  void Magic() {
    if (Next() != 'P' || Next() != '6') Fail("not a binary PPM (P6)");
  }
  // Next decimal number, skipping white space and '#' comments. Leading
  // zeros count for nothing; a number too large for any limit reads as
  // kTooLarge.
  long Number() {
    int c = SkipSpaceAndComments();
    if (c == EOF || std::isdigit(c) == 0) Fail("bad header");
    long value = 0;
    while (c != EOF && std::isdigit(c) != 0) {
      value = std::min(value * 10 + (c - '0'), kTooLarge);
      Next();
      c = FIn.peek();
    }
    return value;
  }
  // The single white-space byte that ends the header.
  void EndOfHeader() {
    const int c = Next();
    if (c == EOF || std::isspace(c) == 0) Fail("bad header");
  }
  std::uint64_t Position() const { return FRead; }
  [[noreturn]] void Fail(const std::string& Why) const { throw PpmError(FName + ": " + Why); }

 private:
  int Next() {
    if (++FRead > kMaxHeaderBytes) Fail("bad header");
    return FIn.get();
  }
  int SkipSpaceAndComments() {
    for (int c = FIn.peek(); c != EOF; c = FIn.peek()) {
      if (c == '#') {
        while (c != EOF && c != '\n') c = Next();
      } else if (std::isspace(c) != 0) {
        Next();
      } else {
        return c;
      }
    }
    return EOF;
  }

  std::istream& FIn;
  const std::string& FName;
  std::uint64_t FRead = 0;
};

// Reads an open file descriptor, which it closes.
class FileReadBuffer final : public std::streambuf {
 public:
  explicit FileReadBuffer(int Descriptor) : FDescriptor(Descriptor) {}
  ~FileReadBuffer() override { ::close(FDescriptor); }
  FileReadBuffer(const FileReadBuffer&) = delete;
  FileReadBuffer& operator=(const FileReadBuffer&) = delete;

  // The reason the last read failed; 0 when none did.
  int Error() const { return FError; }

 protected:
  int_type underflow() override {
    ssize_t count = 0;
    do {
      count = ::read(FDescriptor, FBuffer, sizeof FBuffer);
    } while (count < 0 && errno == EINTR);
    if (count < 0) FError = errno;
    if (count <= 0) return traits_type::eof();
    setg(FBuffer, FBuffer, FBuffer + count);
    return traits_type::to_int_type(FBuffer[0]);
  }

 private:
  int FDescriptor;
  int FError = 0;
  char FBuffer[64 * 1024];
};

std::string SystemReason(int Error) { return std::strerror(Error); }

// Why a file of this kind is no picture to read; empty for a regular file.
std::string KindRefusal(const struct stat& Status) {
  if (S_ISDIR(Status.st_mode)) return "is a folder, not a picture file";
  if (!S_ISREG(Status.st_mode)) return "not a regular file";
  return {};
}

// Opens `Path` for reading only when it is a regular file. Anything else is
// refused by its name before it is opened (opening a pipe waits for a
// writer, opening a device may act on it); the open itself never waits, and
// what was opened is checked again in case the name changed meanwhile.
int OpenRegularFile(const std::string& Path, std::uint64_t& Size) {
  struct stat named {};
  if (::stat(Path.c_str(), &named) == 0) {
    const std::string refusal = KindRefusal(named);
    if (!refusal.empty()) throw PpmError(Path + ": " + refusal);
  }
  const int descriptor = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) throw PpmError(Path + ": cannot open (" + SystemReason(errno) + ")");
  struct stat status {};
  std::string refusal;
  if (::fstat(descriptor, &status) != 0)
    refusal = "cannot open (" + SystemReason(errno) + ")";
  else
    refusal = KindRefusal(status);
  if (refusal.empty() && ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)
    refusal = "cannot open (" + SystemReason(errno) + ")";
  if (!refusal.empty()) {
    ::close(descriptor);
    throw PpmError(Path + ": " + refusal);
  }
  Size = static_cast<std::uint64_t>(status.st_size);
  return descriptor;
}

}  // namespace

Bitmap ReadPpm(std::istream& In, const std::string& Name, std::uint64_t AvailableBytes) {
  HeaderParser header(In, Name);
  header.Magic();
  const long width = header.Number();
  const long height = header.Number();
  const long maxval = header.Number();
  header.EndOfHeader();
  if (width < 1 || height < 1 || width > 65535 || height > 65535) header.Fail("size out of range 1..65535");
  if (maxval < 1 || maxval > 255) header.Fail("maxval must be 1..255");

  const std::uint64_t promised = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
  if (AvailableBytes < header.Position() || AvailableBytes - header.Position() < promised)
    header.Fail("truncated pixel data");
  // A sparse file can promise gigabytes it does not hold on disk: the
  // picture's size is bounded before anything is read into memory.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxFramePixels)
    header.Fail("a frame of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is more than the limit of 8192 x 8192 pixels");

  std::vector<unsigned char> pixels;
  while (pixels.size() < promised) {
    const std::size_t at = pixels.size();
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(promised - at, kPixelChunkBytes));
    pixels.resize(at + piece);
    In.read(reinterpret_cast<char*>(pixels.data() + at), static_cast<std::streamsize>(piece));
    if (static_cast<std::size_t>(In.gcount()) != piece) header.Fail("truncated pixel data");
  }

  Bitmap bitmap(static_cast<int>(width), static_cast<int>(height), 24);
  const unsigned char* p = pixels.data();
  auto scale = [maxval](unsigned char v) {
    return static_cast<std::uint8_t>((std::min<long>(v, maxval) * 255 + maxval / 2) / maxval);
  };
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

Bitmap ReadPpm(const std::string& Path) {
  std::uint64_t size = 0;
  FileReadBuffer buffer(OpenRegularFile(Path, size));
  std::istream in(&buffer);
  try {
    return ReadPpm(in, Path, size);
  } catch (const PpmError&) {
    if (buffer.Error() != 0) throw PpmError(Path + ": cannot read (" + SystemReason(buffer.Error()) + ")");
    throw;
  }
}

}  // namespace gif::tools
