// Test helpers around giflib's decoder, the independent peer that reads
// every GIF the tests write, and small builders shared by the test files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gifencoder/Bitmap.h"
#include "gifencoder/GIFTypes.h"
#include "gifencoder/TGIFDocument.h"

namespace giftest {

struct PeerExtension {
  int Function = 0;  // label byte, 0 for a continuation sub-block
  std::vector<std::uint8_t> Bytes;
};

struct PeerFrame {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Interlace = false;
  std::vector<gif::TGIFColor> ColorMap;  // as written, padding included
  std::vector<std::uint8_t> Pixels;      // rows top to bottom
  std::vector<PeerExtension> Extensions;
};

struct PeerGif {
  bool Ok = false;
  std::string Error;
  int Width = 0, Height = 0, Background = 0, Aspect = 0;
  std::vector<gif::TGIFColor> GlobalMap;
  std::vector<PeerFrame> Frames;
};

// Decodes GIF bytes with giflib's DGifSlurp.
PeerGif DecodeWithGiflib(const std::vector<std::uint8_t>& Bytes);

// The first difference between what giflib decoded and the document
// (frame pixels, colour tables and their padding, extension blocks), or an
// empty text when they agree.
std::string CompareWithDocument(const PeerGif& Decoded, gif::TGIFDocument& Document);

// A minimal GIF around one frame's image data: global table of 2^Depth
// entries, one image descriptor, the data, the trailer.
std::vector<std::uint8_t> WrapImageData(int Width, int Height, int Depth, bool Interlace,
                                        const std::vector<std::uint8_t>& ImageData);

// Codes of an LZW code stream (after the minimum code size byte, sub-blocks
// joined), read with the decoder's width rules; stops after the end code.
std::vector<int> ReadCodes(const std::vector<std::uint8_t>& ImageData);

// The data bytes of the sub-block chain that follows the minimum code size byte.
std::vector<std::uint8_t> JoinSubBlocks(const std::vector<std::uint8_t>& ImageData);

// Deterministic pseudo-random numbers for fixtures.
class Random {
 public:
  explicit Random(std::uint32_t Seed) : FState(Seed * 2654435761u + 1) {}
  std::uint32_t Next() {
    FState ^= FState << 13;
    FState ^= FState >> 17;
    FState ^= FState << 5;
    return FState;
  }
  int Below(int N) { return static_cast<int>(Next() % static_cast<std::uint32_t>(N)); }

 private:
  std::uint32_t FState;
};

// Count indices below Colors, each drawn at random.
std::vector<std::uint8_t> Noise(int Count, int Colors, std::uint32_t Seed);

// Count indices in runs of random length (1 to LongestRun) and colour: what
// a flat picture looks like.
std::vector<std::uint8_t> Runs(int Count, int Colors, int LongestRun, std::uint32_t Seed);

// A 24-bit picture filled by a function of (x, y).
template <class F>
gif::Bitmap MakePicture(int Width, int Height, F ColorAt) {
  gif::Bitmap picture(Width, Height, 24);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) picture.SetPixelColor(x, y, ColorAt(x, y));
  return picture;
}

}  // namespace giftest
