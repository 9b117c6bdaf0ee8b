/*
 * Decodes GIF bytes with giflib into PeerGif records and checks them against a gif::TGIFDocument,
 * returning a text naming the first difference or an empty string on a match. DecodeWithGiflib
 * feeds giflib from a byte vector through a cursor callback and copies out the screen, colour
 * tables, frames and extension blocks. CompareWithDocument rebuilds the extension blocks giflib
 * should report for each document extension and compares those, the descriptors and the pixels.
 * Further helpers wrap raw LZW image data in a minimal GIF, read the variable-width codes back
 * out, and build seeded noise or run pixel data.
 */
#include "GifPeer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "gifencoder/TGIFAppExtNSLoop.h"
#include "gifencoder/TGIFCommentExtension.h"
#include "gifencoder/TGIFGraphicControlExtension.h"
#include "gifencoder/TGIFTextExtension.h"
#include "gifencoder/TGIFUnknownAppExtension.h"

namespace giftest {

namespace {

// A read cursor over a borrowed byte vector; At is the offset of the next unread byte.
struct Input {
  const std::vector<std::uint8_t>* Bytes;
  std::size_t At;
};

// The giflib read callback copies at most Count bytes and returns the number copied. With 10
// bytes, At 8 and Count 4, it copies 2 and sets At to 10, so the next call returns 0.
int ReadFromMemory(GifFileType* File, GifByteType* Buffer, int Count) {
  auto* in = static_cast<Input*>(File->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(Count), in->Bytes->size() - in->At);
  std::memcpy(Buffer, in->Bytes->data() + in->At, n);
  in->At += n;
  return static_cast<int>(n);
}

std::vector<gif::TGIFColor> MapOf(const ColorMapObject* Map) {
  std::vector<gif::TGIFColor> colors;
  // A missing global or local table reads as an empty list.
  if (Map == nullptr) return colors;
  for (int i = 0; i < Map->ColorCount; ++i)
    colors.push_back(gif::TGIFColor{Map->Colors[i].Red, Map->Colors[i].Green, Map->Colors[i].Blue});
  return colors;
}

std::string CompareMap(const std::vector<gif::TGIFColor>& Written, const gif::TGIFColorMap& Map,
                       const std::string& Where) {
  // Tables are written padded to a power of two. A 5-colour map with BitsPerPixel 3 must come back
  // as 8 entries, the last 3 equal to a default-constructed colour. An empty map expects no table
  // at all.
  const int expected = Map.Count() == 0 ? 0 : 1 << Map.BitsPerPixel();
  if (static_cast<int>(Written.size()) != expected)
    return Where + ": table of " + std::to_string(Written.size()) + " entries, expected " + std::to_string(expected);
  for (int i = 0; i < expected; ++i) {
    const gif::TGIFColor want = i < Map.Count() ? Map.Colors(i) : gif::TGIFColor{};
    if (!(Written[static_cast<std::size_t>(i)] == want)) return Where + ": colour " + std::to_string(i) + " differs";
  }
  return {};
}

// The blocks giflib reports for one of our extensions.
std::vector<PeerExtension> ExpectedBlocks(gif::TGIFExtension& Extension) {
  using namespace gif;
  if (auto* gce = dynamic_cast<TGIFGraphicControlExtension*>(&Extension)) {
    const TGIFGCERec& r = gce->GCExtension();
    // The delay goes low byte first: 300 becomes 0x2C, 0x01.
    return {{0xF9, {r.PackedFields, std::uint8_t(r.DelayTime & 0xFF), std::uint8_t(r.DelayTime >> 8),
                    r.TransparentColorIndex}}};
  }
  if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(&Extension)) {
    std::vector<PeerExtension> blocks{{0xFF, {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'}},
                                      {0, {1, std::uint8_t(loop->Loops() & 0xFF), std::uint8_t(loop->Loops() >> 8)}}};
    const std::uint32_t b = loop->BufferSize();
    // The buffer-size sub-block is expected only when the size is nonzero, as four bytes low byte
    // first.
    if (b != 0) blocks.push_back({0, {2, std::uint8_t(b), std::uint8_t(b >> 8), std::uint8_t(b >> 16), std::uint8_t(b >> 24)}});
    return blocks;
  }
  // Text lines as giflib reports them: each sub-block a block, the first
  // one labelled unless a record came before.
  auto addText = [](std::vector<PeerExtension>& Blocks, const std::vector<std::string>& Lines, int Label) {
    // Each line is cut into 255-byte pieces, so a 600-byte line gives 255, 255 and 90. An empty
    // line adds no block.
    for (const std::string& line : Lines)
      for (std::size_t at = 0; at < line.size(); at += 255) {
        const std::string part = line.substr(at, 255);
        Blocks.push_back({Blocks.empty() ? Label : 0, std::vector<std::uint8_t>(part.begin(), part.end())});
      }
  };
  if (auto* comment = dynamic_cast<TGIFCommentExtension*>(&Extension)) {
    std::vector<PeerExtension> blocks;
    addText(blocks, comment->Text(), 0xFE);
    return blocks;
  }
  if (auto* text = dynamic_cast<TGIFTextExtension*>(&Extension)) {
    const TGIFPlainTextExtensionRec& r = text->PlainTextExtension();
    // The plain text record is 12 bytes, with its four 16-bit fields stored low byte first.
    std::vector<PeerExtension> blocks{{0x01,
                                       {std::uint8_t(r.Left), std::uint8_t(r.Left >> 8), std::uint8_t(r.Top),
                                        std::uint8_t(r.Top >> 8), std::uint8_t(r.Width), std::uint8_t(r.Width >> 8),
                                        std::uint8_t(r.Height), std::uint8_t(r.Height >> 8), r.CellWidth, r.CellHeight,
                                        r.TextFGColorIndex, r.TextBGColorIndex}}};
    addText(blocks, text->Text(), 0x01);
    return blocks;
  }
  if (auto* unknown = dynamic_cast<TGIFUnknownAppExtension*>(&Extension)) {
    const TGIFApplicationRec& ident = unknown->Ident();
    std::vector<PeerExtension> blocks{{0xFF, std::vector<std::uint8_t>(ident.Identifier.begin(), ident.Identifier.end())}};
    // Identifier and authentication code share one labelled block, and each data block follows
    // with function 0.
    blocks[0].Bytes.insert(blocks[0].Bytes.end(), ident.Authentication.begin(), ident.Authentication.end());
    for (const TGIFBlock& block : unknown->Blocks()) blocks.push_back({0, block.Data});
    return blocks;
  }
  // An unhandled extension type still yields one block, with Function -1, so it counts toward the
  // block comparison.
  return {{-1, {}}};
}

}  // namespace

// On failure Error names the failing stage and giflib's message, and the result comes back without
// Ok set. DGifSlurp reads the whole file at once, and everything is copied out before the file is
// closed.
PeerGif DecodeWithGiflib(const std::vector<std::uint8_t>& Bytes) {
  PeerGif result;
  Input input{&Bytes, 0};
  int error = 0;
  GifFileType* file = DGifOpen(&input, ReadFromMemory, &error);
  if (file == nullptr) {
    result.Error = std::string("DGifOpen: ") + GifErrorString(error);
    return result;
  }
  if (DGifSlurp(file) != GIF_OK) {
    result.Error = std::string("DGifSlurp: ") + GifErrorString(file->Error);
    DGifCloseFile(file, &error);
    return result;
  }
  result.Width = file->SWidth;
  result.Height = file->SHeight;
  result.Background = file->SBackGroundColor;
  result.Aspect = file->AspectByte;
  result.GlobalMap = MapOf(file->SColorMap);
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    PeerFrame frame;
    frame.Left = image.ImageDesc.Left;
    frame.Top = image.ImageDesc.Top;
    frame.Width = image.ImageDesc.Width;
    frame.Height = image.ImageDesc.Height;
    frame.Interlace = image.ImageDesc.Interlace;
    frame.ColorMap = MapOf(image.ImageDesc.ColorMap);
    // RasterBits holds one colour index per pixel, Width x Height of them.
    frame.Pixels.assign(image.RasterBits, image.RasterBits + static_cast<std::size_t>(frame.Width) * frame.Height);
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      frame.Extensions.push_back({block.Function, std::vector<std::uint8_t>(block.Bytes, block.Bytes + block.ByteCount)});
    }
    result.Frames.push_back(std::move(frame));
  }
  DGifCloseFile(file, &error);
  result.Ok = true;
  return result;
}

// Checks run in order and return at the first mismatch; an empty string means the decoded file
// matches the document.
std::string CompareWithDocument(const PeerGif& Decoded, gif::TGIFDocument& Document) {
  if (!Decoded.Ok) return Decoded.Error;
  if (Decoded.Width != Document.Width() || Decoded.Height != Document.Height()) return "logical screen differs";
  if (std::string diff = CompareMap(Decoded.GlobalMap, Document.GlobalColorMap(), "global map"); !diff.empty())
    return diff;
  // giflib files an empty frame's blocks under the next image, so compare
  // blocks as one sequence and pixels per non-empty frame.
  std::vector<PeerExtension> expectedBlocks;
  std::vector<PeerExtension> decodedBlocks;
  std::size_t decodedFrame = 0;
  for (int i = 0; i < Document.Images().Count(); ++i) {
    gif::TGIFSubImage& frame = Document.Images()[i];
    for (int e = 0; e < frame.Extensions().Count(); ++e)
      for (PeerExtension& block : ExpectedBlocks(frame.Extensions()[e])) expectedBlocks.push_back(std::move(block));
    // An empty frame adds its blocks but uses up no decoded frame. For document frames A, empty,
    // B, decoded frames 0 and 1 pair with A and B.
    if (frame.Empty()) continue;
    const std::string where = "frame " + std::to_string(i);
    if (decodedFrame >= Decoded.Frames.size()) return where + ": missing";
    const PeerFrame& peer = Decoded.Frames[decodedFrame++];
    decodedBlocks.insert(decodedBlocks.end(), peer.Extensions.begin(), peer.Extensions.end());
    if (peer.Left != frame.Left() || peer.Top != frame.Top() || peer.Width != frame.Width() ||
        peer.Height != frame.Height() || peer.Interlace != frame.Interlaced())
      return where + ": descriptor differs";
    if (std::string diff = CompareMap(peer.ColorMap, frame.ColorMap(), where); !diff.empty()) return diff;
    // The four-iterator std::equal also fails when the lengths differ.
    if (!std::equal(peer.Pixels.begin(), peer.Pixels.end(), frame.Data(), frame.Data() + frame.DataSize()))
      return where + ": pixels differ";
  }
  if (decodedFrame != Decoded.Frames.size()) return "extra frames decoded";
  // Blocks are compared in order across all frames, so a block filed under a different image still
  // matches.
  if (expectedBlocks.size() != decodedBlocks.size()) return "number of extension blocks differs";
  for (std::size_t b = 0; b < expectedBlocks.size(); ++b)
    if (expectedBlocks[b].Function != decodedBlocks[b].Function || expectedBlocks[b].Bytes != decodedBlocks[b].Bytes)
      return "extension block " + std::to_string(b) + " differs";
  return {};
}

std::vector<std::uint8_t> WrapImageData(int Width, int Height, int Depth, bool Interlace,
                                        const std::vector<std::uint8_t>& ImageData) {
  // Depth 0 is treated as 1, giving a two-entry table.
  const int bits = std::max(Depth, 1);
  // The packed byte sets the global table flag, with colour resolution and table size both bits -
  // 1; for Depth 8 it is 0xF7 with 256 grey entries. Background and aspect bytes are 0.
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', std::uint8_t(Width), std::uint8_t(Width >> 8),
                                   std::uint8_t(Height), std::uint8_t(Height >> 8),
                                   std::uint8_t(0x80 | ((bits - 1) << 4) | (bits - 1)), 0, 0};
  for (int i = 0; i < (1 << bits); ++i) gif.insert(gif.end(), {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
  // The image descriptor is at 0,0 and covers the whole screen, with no local table and only the
  // interlace bit 0x40 optionally set.
  gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, std::uint8_t(Width), std::uint8_t(Width >> 8), std::uint8_t(Height),
                         std::uint8_t(Height >> 8), std::uint8_t(Interlace ? 0x40 : 0)});
  gif.insert(gif.end(), ImageData.begin(), ImageData.end());
  gif.push_back(0x3B);
  return gif;
}

// Skips byte 0, the minimum code size, and joins the sub-block payloads up to the zero terminator
// or the end of the data. A length running past the end is cut short. For example 2, 3, a, b, c,
// 1, d, 0 gives a b c d.
std::vector<std::uint8_t> JoinSubBlocks(const std::vector<std::uint8_t>& ImageData) {
  std::vector<std::uint8_t> data;
  std::size_t at = 1;
  while (at < ImageData.size() && ImageData[at] != 0) {
    const std::size_t n = ImageData[at];
    data.insert(data.end(), ImageData.begin() + static_cast<long>(at + 1),
                ImageData.begin() + static_cast<long>(std::min(ImageData.size(), at + 1 + n)));
    at += 1 + n;
  }
  return data;
}

// Reads LZW codes low bit first, starting minimum + 1 bits wide, and stops after the end code or
// when too few bits remain. For minimum 2, clear is 4, end is 5, the width is 3 and next is 6.
std::vector<int> ReadCodes(const std::vector<std::uint8_t>& ImageData) {
  const int minimum = ImageData.at(0);
  const std::vector<std::uint8_t> data = JoinSubBlocks(ImageData);
  const int clear = 1 << minimum, end = clear + 1;
  std::vector<int> codes;
  std::size_t bit = 0;
  int width = minimum + 1, next = clear + 2;
  bool first = true;
  while (bit + static_cast<std::size_t>(width) <= data.size() * 8) {
    int code = 0;
    for (int k = 0; k < width; ++k, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << k;
    codes.push_back(code);
    if (code == end) break;
    if (code == clear) {
      width = minimum + 1;
      next = clear + 2;
      first = true;
      continue;
    }
    // The first code after a clear adds no table entry, so next stays put. Otherwise it advances
    // up to 4096.
    if (!first && next < 4096) ++next;
    first = false;
    // The width grows once next reaches the width's limit, up to 12 bits: with width 3 it becomes
    // 4 when next hits 8.
    if (next == (1 << width) && width < 12) ++width;
  }
  return codes;
}

std::vector<std::uint8_t> Noise(int Count, int Colors, std::uint32_t Seed) {
  Random random(Seed);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Count));
  // Each pixel is random.Below(Colors), drawn from a Random seeded with Seed.
  for (auto& p : pixels) p = static_cast<std::uint8_t>(random.Below(Colors));
  return pixels;
}

std::vector<std::uint8_t> Runs(int Count, int Colors, int LongestRun, std::uint32_t Seed) {
  Random random(Seed);
  std::vector<std::uint8_t> pixels;
  while (static_cast<int>(pixels.size()) < Count) {
    const auto c = static_cast<std::uint8_t>(random.Below(Colors));
    // Each run repeats one colour 1 + Below(LongestRun) times, and the last run is cut so exactly
    // Count pixels result.
    const int n = 1 + random.Below(LongestRun);
    for (int i = 0; i < n && static_cast<int>(pixels.size()) < Count; ++i) pixels.push_back(c);
  }
  return pixels;
}

}  // namespace giftest
