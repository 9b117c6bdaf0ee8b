// The work of gif-from-frames: parse the command line, build one document
// from the frames the way the GIF program does (looping block on frame 0, a
// control block per frame) and write it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gifencoder/GIFTypes.h"
#include "gifencoder/TGIFDocument.h"

namespace gif::tools {

struct FramesToGifOptions {
  std::string Output;
  std::vector<std::string> Frames;
  TColorReduction Reduction = rmQuantizeWindows;
  TDitherMode Dither = dmFloydSteinberg;
  int DelayHundredths = 10;
  int LoopCount = 0;
  std::optional<TColor> TransparentColor;
  bool Rle = false;
  bool Interlace = false;
};

// Throws std::invalid_argument with a one-line reason.
FramesToGifOptions ParseFramesToGifArguments(const std::vector<std::string>& Arguments);

// The lowest index of the frame's active map that holds Color and is used
// by at least one pixel; -1 when there is none.
int FindTransparentIndex(const TGIFSubImage& Frame, TColor Color);

// Adds one picture as a frame with its blocks; returns the frame's index.
int AddFrame(TGIFDocument& Document, const Bitmap& Picture, const FramesToGifOptions& Options);

// Runs the whole program; returns the exit status (0 done, 2 bad arguments
// or unreadable frame, 1 failure while encoding or writing). Writes one line
// to Errors on failure; the output is written whole or not at all, and a
// failure leaves whatever was at the output path as it was.
int RunFramesToGif(const std::vector<std::string>& Arguments, std::string& Errors);

}  // namespace gif::tools
