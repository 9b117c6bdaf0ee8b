// Enumerations, colour records and event types shared by the whole GIF encoder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace gif {

enum TGIFVersion { gvUnknown, gv87a, gv89a };
enum TGIFSeverity { gsInfo, gsWarning, gsError };
enum TDisposalMethod { dmNone, dmNoDisposal, dmBackground, dmPrevious };
enum TColorReduction {
  rmNone,
  rmWindows20,
  rmWindows256,
  rmWindowsGray,
  rmMonochrome,
  rmGrayScale,
  rmNetscape,
  rmQuantize,
  rmQuantizeWindows,
  rmPalette
};
enum TDitherMode { dmNearest, dmFloydSteinberg, dmStucki, dmSierra, dmJaJuNI, dmSteveArche, dmBurkes };
enum TGIFCompression { gcLZW, gcRLE };

// Stage of a long operation reported through a progress event.
enum TProgressStage { psStarting, psRunning, psEnding };

// One colour-table entry, stored red, green, blue as in the file.
struct TGIFColor {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const TGIFColor&, const TGIFColor&) = default;
};

// A colour as it crosses the document's interface: red in the low byte,
// green in the next, blue in the third.
using TColor = std::uint32_t;

constexpr TColor RGB2Color(TGIFColor c) {
  return static_cast<TColor>(c.Red) | (static_cast<TColor>(c.Green) << 8) | (static_cast<TColor>(c.Blue) << 16);
}

constexpr TGIFColor Color2RGB(TColor c) {
  return TGIFColor{static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                   static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

// Receives recoverable oddities (warnings) from an encoder or a document part.
using TGIFWarningHandler = std::function<void(TGIFSeverity Severity, const std::string& Message)>;

// Receives progress of an import or a save: stage, percent done, what is going on.
using TProgressEvent = std::function<void(TProgressStage Stage, int Percent, const std::string& Message)>;

}  // namespace gif
