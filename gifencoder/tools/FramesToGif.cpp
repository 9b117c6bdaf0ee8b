/*
 * Command-line tool that turns PPM frames into one GIF. Arguments are parsed into
 * FramesToGifOptions, and every frame is read before a document is built. Each frame gets a
 * control block, and frame 0 also gets the looping block. The document is encoded into memory and
 * written to disk only after encoding succeeds, with a distinct exit status for each failing
 * stage.
 */
#include "gifencoder/tools/FramesToGif.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <utility>

#include "gifencoder/MemorySink.h"
#include "gifencoder/TGIFAppExtNSLoop.h"
#include "gifencoder/TGIFGraphicControlExtension.h"
#include "gifencoder/tools/PpmReader.h"
#include "gifencoder/tools/ReplaceFile.h"

namespace gif::tools {

namespace {

// The option names each value can be chosen by.
const std::pair<const char*, TColorReduction> kReductions[] = {
    {"none", rmNone},         {"windows20", rmWindows20}, {"windows256", rmWindows256},
    {"windowsgray", rmWindowsGray}, {"monochrome", rmMonochrome}, {"grayscale", rmGrayScale},
    {"netscape", rmNetscape}, {"quantize", rmQuantize},   {"quantizewindows", rmQuantizeWindows},
};
const std::pair<const char*, TDitherMode> kDitherModes[] = {
    {"nearest", dmNearest}, {"floydsteinberg", dmFloydSteinberg}, {"stucki", dmStucki}, {"sierra", dmSierra},
    {"jajuni", dmJaJuNI},   {"stevearche", dmSteveArche},         {"burkes", dmBurkes},
};

template <class T, std::size_t N>
T ByName(const std::pair<const char*, T> (&Table)[N], const std::string& Name, const char* What) {
  for (const auto& [name, value] : Table)
    if (Name == name) return value;
  // The message quotes the rejected name.
  throw std::invalid_argument(std::string("unknown ") + What + " \"" + Name + "\"");
}

int Number16(const std::string& Text, const char* What) {
  int value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // The end check rejects trailing text such as "12x". An empty string fails to parse, and a
  // leading '-' parses but fails the range check.
  if (error != std::errc() || end != Text.data() + Text.size() || value < 0 || value > 65535)
    throw std::invalid_argument(std::string(What) + " must be a whole number 0..65535, not \"" + Text + "\"");
  return value;
}

TColor HexColor(const std::string& Text) {
  unsigned value = 0;
  // "FF8000" reads as red 255, green 128, blue 0. A "0x" prefix is not accepted.
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value, 16);
  if (Text.size() != 6 || error != std::errc() || end != Text.data() + Text.size())
    throw std::invalid_argument("--transparent needs a colour RRGGBB, not \"" + Text + "\"");
  return RGB2Color(TGIFColor{std::uint8_t(value >> 16), std::uint8_t((value >> 8) & 0xFF), std::uint8_t(value & 0xFF)});
}

}  // namespace

FramesToGifOptions ParseFramesToGifArguments(const std::vector<std::string>& Arguments) {
  FramesToGifOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < Arguments.size(); ++i) {
    const std::string& arg = Arguments[i];
    // Takes the next argument as this option's value and advances i past it, so it is never read
    // as a positional argument.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= Arguments.size()) throw std::invalid_argument(arg + " needs a value");
      return Arguments[++i];
    };
    // A repeated option overrides the earlier one.
    if (arg == "--reduction")
      options.Reduction = ByName(kReductions, value(), "reduction");
    else if (arg == "--dither")
      options.Dither = ByName(kDitherModes, value(), "dither mode");
    else if (arg == "--delay")
      options.DelayHundredths = Number16(value(), "--delay");
    else if (arg == "--loop")
      options.LoopCount = Number16(value(), "--loop");
    else if (arg == "--transparent")
      options.TransparentColor = HexColor(value());
    else if (arg == "--rle")
      options.Rle = true;
    else if (arg == "--interlace")
      options.Interlace = true;
    else if (arg.size() > 1 && arg[0] == '-')
      throw std::invalid_argument("unknown option " + arg);
    else
      positional.push_back(arg);
  }
  if (positional.size() < 2) throw std::invalid_argument("needs an output file and at least one frame");
  // The first positional argument is the output and the rest are frames in order.
  options.Output = positional.front();
  options.Frames.assign(positional.begin() + 1, positional.end());
  return options;
}

int FindTransparentIndex(const TGIFSubImage& Frame, TColor Color) {
  const TGIFColorMap& map = Frame.ActiveColorMap();
  // An entry matching the colour is chosen only if a pixel uses it. Entries are tried in order, so
  // the lowest used one wins.
  for (int i = 0; i < map.Count(); ++i) {
    if (RGB2Color(map.Colors(i)) != Color) continue;
    for (int y = 0; y < Frame.Height(); ++y)
      for (int x = 0; x < Frame.Width(); ++x)
        if (Frame.PixelAt(x, y) == i) return i;
  }
  return -1;
}

int AddFrame(TGIFDocument& Document, const Bitmap& Picture, const FramesToGifOptions& Options) {
  const int k = Document.Add(Picture);
  TGIFSubImage& frame = Document.Images()[k];
  frame.SetInterlaced(Options.Interlace);
  // Only the first frame carries the looping block.
  if (k == 0) {
    auto loop = std::make_unique<TGIFAppExtNSLoop>(frame);
    loop->SetLoops(Options.LoopCount);
    frame.Extensions().Add(std::move(loop));
  }
  auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
  control->SetDelay(Options.DelayHundredths);
  if (Options.TransparentColor) {
    // An empty frame gets no transparency. An index found only above 255 is left out, because it
    // does not fit the control block.
    const int t = frame.Empty() ? -1 : FindTransparentIndex(frame, *Options.TransparentColor);
    if (t >= 0 && t < 256) {
      control->SetTransparent(true);
      control->SetTransparentColorIndex(t);
    }
  }
  frame.Extensions().Add(std::move(control));
  return k;
}

int RunFramesToGif(const std::vector<std::string>& Arguments, std::string& Errors) {
  FramesToGifOptions options;
  std::vector<Bitmap> pictures;
  try {
    options = ParseFramesToGifArguments(Arguments);
    // All frames are read before encoding starts, so an unreadable frame stops the run before any
    // work is done.
    for (const std::string& path : options.Frames) pictures.push_back(ReadPpm(path));
  } catch (const std::exception& e) {
    Errors = std::string("gif-from-frames: ") + e.what();
    return 2;
  }

  // The whole GIF is built in memory, so a failed encode leaves the output path untouched.
  MemorySink encoded;
  try {
    TGIFDocument document;
    document.SetColorReduction(options.Reduction);
    document.SetDitherMode(options.Dither);
    document.SetCompression(options.Rle ? gcRLE : gcLZW);
    for (const Bitmap& picture : pictures) AddFrame(document, picture, options);
    document.SaveToStream(encoded);
  } catch (const std::exception& e) {
    Errors = std::string("gif-from-frames: ") + e.what();
    return 1;
  }

  try {
    ReplaceFileContents(options.Output, encoded.Bytes().data(), encoded.Bytes().size());
  } catch (const std::exception& e) {
    Errors = std::string("gif-from-frames: ") + e.what();
    return 1;
  }
  return 0;
}

}  // namespace gif::tools
