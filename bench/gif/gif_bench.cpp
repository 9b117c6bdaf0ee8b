// gif-bench: prints, on the same data in one run,
//  (a) LZW throughput of our encoder and of giflib's EGifPutLine on identical
//      8-bit index frames (a rendered clip reduced to 256 colours, and flat
//      cartoon-like indices), with the bytes each produces;
//  (b) the frame pipeline (octree + fixed colours, Floyd-Steinberg, LZW) per
//      frame at 128 x 96 and 320 x 240;
//  (c) a 100-frame 128 x 96 animation (reduce, dither, encode, save) against
//      the ffmpeg command with a palette per frame, and the PSNR of both
//      decoded results (and of ffmpeg with one global palette) against the
//      source frames;
//  (d) a 300-frame 320 x 240 assembly (reduce, dither, encode, save) with one
//      thread and with a worker per core, and whether the files are equal.
// The last lines are "ratio lzw_vs_giflib=X.XX" and
// "ratio parallel_vs_serial=X.XX".
#include <gif_lib.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gifencoder/FramePreparationPool.h"
#include "gifencoder/MemorySink.h"
#include "gifencoder/ReducePicture.h"
#include "gifencoder/TGIFAppExtNSLoop.h"
#include "gifencoder/TGIFDocument.h"
#include "gifencoder/TGIFGraphicControlExtension.h"
#include "gifencoder/TLZWEncoder.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

struct Clip {
  int Width = 0;
  int Height = 0;
  std::vector<Bytes> Frames;  // rgb24 each
};

// Prints the reason and ends the process with status 1.
[[noreturn]] void Fail(const std::string& Why) {
  std::fprintf(stderr, "gif-bench: %s\n", Why.c_str());
  std::exit(1);
}

std::string Quote(const std::string& Text) { return "'" + Text + "'"; }

// Reads the whole file as bytes; a missing file gives an empty vector, which SplitFrames turns
// into no frames.
Bytes ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Clip SplitFrames(const Bytes& Raw, int Width, int Height) {
  Clip clip{Width, Height, {}};
  const std::size_t size = static_cast<std::size_t>(Width) * Height * 3;
  // Cuts only whole frames, so a trailing remainder shorter than one frame is dropped: 36864 bytes
  // per 128 x 96 frame means 2 * 36864 + 100 bytes give 2 frames.
  for (std::size_t at = 0; at + size <= Raw.size(); at += size)
    clip.Frames.emplace_back(Raw.begin() + static_cast<long>(at), Raw.begin() + static_cast<long>(at + size));
  return clip;
}

void RunCommand(const std::string& Command) {
  // Runs through the shell, and any non-zero status ends the program.
  if (std::system(Command.c_str()) != 0) Fail("command failed: " + Command);
}

// Renders frames of an ffmpeg test source as raw rgb24 into Path.
Clip MakeClip(const std::string& Dir, const std::string& Source, int Width, int Height, int Count) {
  // The file name carries source and size, and AnimationAgainstFfmpeg rebuilds this same name to
  // hand the 128 x 96 file back to ffmpeg as raw input.
  const std::string path = Dir + "/" + Source + "_" + std::to_string(Width) + "x" + std::to_string(Height) + ".rgb";
  RunCommand("ffmpeg -v error -y -f lavfi -i " + Source + "=size=" + std::to_string(Width) + "x" + std::to_string(Height) +
             ":rate=25 -frames:v " + std::to_string(Count) + " -f rawvideo -pix_fmt rgb24 " + Quote(path));
  Clip clip = SplitFrames(ReadFile(path), Width, Height);
  // Fails on any count other than Count, so later code can index frames 0 to Count - 1.
  if (static_cast<int>(clip.Frames.size()) != Count) Fail("ffmpeg gave too few frames for " + Source);
  return clip;
}

// Converts rgb24 to a 24-bit bitmap whose rows store each pixel with red and blue swapped, blue
// byte first.
gif::Bitmap ToBitmap(const Bytes& Rgb, int Width, int Height) {
  gif::Bitmap bitmap(Width, Height, 24);
  for (int y = 0; y < Height; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    const std::uint8_t* in = Rgb.data() + static_cast<std::size_t>(y) * Width * 3;
    for (int x = 0; x < Width; ++x) {
      row[3 * x] = in[3 * x + 2];
      row[3 * x + 1] = in[3 * x + 1];
      row[3 * x + 2] = in[3 * x];
    }
  }
  return bitmap;
}

// Best of Repeats runs of Work, in seconds.
double BestSeconds(int Repeats, const std::function<void()>& Work) {
  // Starts far above any real duration, so the first run always sets it.
  double best = 1e30;
  for (int i = 0; i < Repeats; ++i) {
    const auto start = Clock::now();
    Work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// ---- (a) LZW on identical indices ----

struct IndexSet {
  std::string Name;
  int Width, Height;
  std::vector<Bytes> Frames;
};

// Reduces each rendered frame to 8-bit indices with the same settings as the pipeline in (b), then
// copies them row by row into a packed Width * Height buffer, the layout both encoders are given.
IndexSet NaturalIndices(const Clip& Clip) {
  IndexSet set{"natural (mandelbrot, 256 colours)", Clip.Width, Clip.Height, {}};
  gif::NearestColorSearch search;
  for (const Bytes& rgb : Clip.Frames) {
    const gif::Bitmap reduced = gif::ReducePicture(ToBitmap(rgb, Clip.Width, Clip.Height), gif::rmQuantizeWindows,
                                                   gif::dmFloydSteinberg, nullptr, 8, &search);
    Bytes indices(static_cast<std::size_t>(Clip.Width) * Clip.Height);
    for (int y = 0; y < Clip.Height; ++y)
      std::copy(reduced.Row(y), reduced.Row(y) + Clip.Width, indices.begin() + static_cast<long>(y) * Clip.Width);
    set.Frames.push_back(std::move(indices));
  }
  return set;
}

IndexSet CartoonIndices(int Width, int Height, int Count) {
  // Flat shapes of a few colours moving over a flat background.
  IndexSet set{"flat (cartoon-like shapes)", Width, Height, {}};
  // A fixed seed and a 32-bit linear congruential step, which wraps modulo 2^32, give the same
  // shapes on every run, so both encoders and every run see identical frames.
  std::uint32_t seed = 12345;
  auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
  struct Shape {
    int X, Y, R, Colour, Dx, Dy;
    bool Round;
  };
  std::vector<Shape> shapes;
  for (int i = 0; i < 12; ++i)
    shapes.push_back(Shape{int(next() % Width), int(next() % Height), 8 + int(next() % 40), 1 + int(next() % 15),
                           int(next() % 5) - 2, int(next() % 5) - 2, next() % 2 == 0});
  for (int f = 0; f < Count; ++f) {
    Bytes indices(static_cast<std::size_t>(Width) * Height, 0);
    for (const Shape& s : shapes) {
      // Shapes move in straight lines, and after 40 frames a step of 2 has carried one 80 pixels.
      // The loop bounds clip whatever leaves the frame, and later shapes paint over earlier ones.
      const int cx = s.X + s.Dx * f, cy = s.Y + s.Dy * f;
      for (int y = std::max(0, cy - s.R); y < std::min(Height, cy + s.R); ++y)
        for (int x = std::max(0, cx - s.R); x < std::min(Width, cx + s.R); ++x)
          if (!s.Round || (x - cx) * (x - cx) + (y - cy) * (y - cy) < s.R * s.R)
            indices[static_cast<std::size_t>(y) * Width + x] = static_cast<std::uint8_t>(s.Colour);
    }
    set.Frames.push_back(std::move(indices));
  }
  return set;
}

// Encodes each frame on its own with a fresh encoder and returns the sum of the bytes each leaves
// in the cleared sink; timing callers ignore the result.
std::size_t OurLzw(const IndexSet& Set) {
  gif::MemorySink sink;
  std::size_t total = 0;
  for (const Bytes& frame : Set.Frames) {
    sink.Clear();
    gif::TLZWEncoder encoder;
    encoder.Compress(sink, 8, Set.Width, Set.Height, false, frame.data(), 256);
    total += sink.Bytes().size();
  }
  return total;
}

struct GiflibOutput {
  Bytes Data;
};

// giflib's output callback appends to the GiflibOutput held in UserData and reports every byte as
// written.
int WriteToMemory(GifFileType* File, const GifByteType* Buffer, int Count) {
  auto* out = static_cast<GiflibOutput*>(File->UserData);
  out->Data.insert(out->Data.end(), Buffer, Buffer + Count);
  return Count;
}

// Image data bytes giflib writes for the frames (descriptors excluded).
std::size_t GiflibLzw(const IndexSet& Set) {
  GiflibOutput out;
  int error = 0;
  // Writes go through WriteToMemory into out, so no file is touched and byte counts come from
  // out.Data.
  GifFileType* file = EGifOpen(&out, WriteToMemory, &error);
  if (file == nullptr) Fail("EGifOpen failed");
  std::vector<GifColorType> colours(256);
  // The grey ramp only makes a valid 256-entry map; the colours do not affect the compressed
  // indices.
  for (int i = 0; i < 256; ++i) colours[std::size_t(i)] = GifColorType{GifByteType(i), GifByteType(i), GifByteType(i)};
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  // The header and screen descriptor are written before the loop, so the per-frame byte counts
  // below contain none of them.
  if (EGifPutScreenDesc(file, Set.Width, Set.Height, 8, 0, map) != GIF_OK) Fail("EGifPutScreenDesc failed");
  std::size_t total = 0;
  Bytes line;
  for (const Bytes& frame : Set.Frames) {
    const std::size_t before = out.Data.size();
    if (EGifPutImageDesc(file, 0, 0, Set.Width, Set.Height, false, nullptr) != GIF_OK) Fail("EGifPutImageDesc failed");
    // This copy falls inside whatever timing wraps this call.
    line = frame;  // EGifPutLine takes a non-const line
    if (EGifPutLine(file, line.data(), Set.Width * Set.Height) != GIF_OK) Fail("EGifPutLine failed");
    // Bytes written for this frame minus the 10-byte image descriptor, so a frame for which 5010
    // bytes were written counts as 5000.
    total += out.Data.size() - before - 10;
  }
  EGifCloseFile(file, &error);
  GifFreeMapObject(map);
  return total;
}

struct LzwFigures {
  double OursSeconds, GiflibSeconds;
  double OursCpuSeconds, GiflibCpuSeconds;
  std::size_t OursBytes, GiflibBytes;
};

// CPU time of Work on this thread, in seconds: on a machine shared with
// other busy programs it counts only the time the work itself ran.
double CpuSeconds(const std::function<void()>& Work) {
  const auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  };
  const double start = now();
  Work();
  return now() - start;
}

// One pass over a set takes a few milliseconds, so a passing interruption
// weighs heavily in any single pass: the best of many passes is the figure.
constexpr int kLzwRounds = 25;

LzwFigures CompareLzw(const IndexSet& Set) {
  LzwFigures f{};
  // Sizes are taken once, outside any timing, and the timed passes below only repeat the work.
  f.OursBytes = OurLzw(Set);
  f.GiflibBytes = GiflibLzw(Set);
  // Alternate the two so that load from elsewhere hits both alike.
  f.OursSeconds = f.GiflibSeconds = f.OursCpuSeconds = f.GiflibCpuSeconds = 1e30;
  for (int round = 0; round < kLzwRounds; ++round) {
    // Each round runs one pass of each encoder. The wall time is measured around the CPU
    // measurement, so it also includes the two clock reads.
    f.OursSeconds = std::min(f.OursSeconds, BestSeconds(1, [&] {
      f.OursCpuSeconds = std::min(f.OursCpuSeconds, CpuSeconds([&] { OurLzw(Set); }));
    }));
    f.GiflibSeconds = std::min(f.GiflibSeconds, BestSeconds(1, [&] {
      f.GiflibCpuSeconds = std::min(f.GiflibCpuSeconds, CpuSeconds([&] { GiflibLzw(Set); }));
    }));
  }
  // Each pixel is one index byte, so pixels per second divided by 1e6 is MB/s: 320 x 240 x 40 =
  // 3072000 pixels in 0.01 s gives 307.2 MB/s.
  const double pixels = double(Set.Width) * Set.Height * double(Set.Frames.size());
  std::printf("  %-36s ours   %7.1f MB/s  %9zu bytes  (CPU time: %7.1f MB/s)\n", Set.Name.c_str(),
              pixels / f.OursSeconds / 1e6, f.OursBytes, pixels / f.OursCpuSeconds / 1e6);
  // The size difference is relative to giflib, so 1010 bytes against 1000 prints +1.00 %.
  std::printf("  %-36s giflib %7.1f MB/s  %9zu bytes  (CPU time: %7.1f MB/s)  ours %+.2f %% bytes\n", "",
              pixels / f.GiflibSeconds / 1e6, f.GiflibBytes, pixels / f.GiflibCpuSeconds / 1e6,
              100.0 * (double(f.OursBytes) - double(f.GiflibBytes)) / double(f.GiflibBytes));
  // A value above 1 means our encoder took less time.
  std::printf("  %-36s ours %.2f x giflib's speed (CPU time: %.2f x)\n", "", f.GiflibSeconds / f.OursSeconds,
              f.GiflibCpuSeconds / f.OursCpuSeconds);
  return f;
}

// ---- (b) frame pipeline ----

double PipelineMsPerFrame(const Clip& Clip) {
  // Bitmaps are made before timing, so the conversion from rgb24 is not counted.
  std::vector<gif::Bitmap> bitmaps;
  for (const Bytes& rgb : Clip.Frames) bitmaps.push_back(ToBitmap(rgb, Clip.Width, Clip.Height));
  gif::NearestColorSearch search;
  gif::MemorySink sink;
  // Takes the best of three passes over all frames, and each frame gets a fresh encoder and a
  // cleared sink, as in OurLzw.
  const double seconds = BestSeconds(3, [&] {
    for (const gif::Bitmap& bitmap : bitmaps) {
      const gif::Bitmap reduced =
          gif::ReducePicture(bitmap, gif::rmQuantizeWindows, gif::dmFloydSteinberg, nullptr, 8, &search);
      sink.Clear();
      gif::TLZWEncoder encoder;
      encoder.Compress(sink, 8, reduced.Width(), reduced.Height(), false, reduced.Row(0), 256);
    }
  });
  // For example, 0.3 s for 100 frames gives 3 ms per frame.
  return seconds * 1000.0 / double(bitmaps.size());
}

// ---- (c) animation against ffmpeg ----

void SaveAnimation(const Clip& Clip, const std::string& Path) {
  gif::TGIFDocument document;
  document.SetColorReduction(gif::rmQuantizeWindows);
  document.SetDitherMode(gif::dmFloydSteinberg);
  document.SetCompression(gif::gcLZW);
  for (const Bytes& rgb : Clip.Frames) {
    const int k = document.Add(ToBitmap(rgb, Clip.Width, Clip.Height));
    gif::TGIFSubImage& frame = document.Images()[k];
    // The loop extension goes on the first frame only, while every frame gets a control extension
    // with the same delay.
    if (k == 0) frame.Extensions().Add(std::make_unique<gif::TGIFAppExtNSLoop>(frame));
    auto control = std::make_unique<gif::TGIFGraphicControlExtension>(frame);
    control->SetDelay(10);
    frame.Extensions().Add(std::move(control));
  }
  document.SaveToFile(Path);
}

// Frames of our GIF as rgb24, decoded by giflib.
std::vector<Bytes> DecodeOurs(const std::string& Path) {
  int error = 0;
  GifFileType* file = DGifOpenFileName(Path.c_str(), &error);
  if (file == nullptr || DGifSlurp(file) != GIF_OK) Fail("giflib cannot read " + Path);
  std::vector<Bytes> frames;
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    // A frame's own colour map takes precedence; otherwise the screen's global map is used.
    const ColorMapObject* map = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : file->SColorMap;
    const std::size_t n = static_cast<std::size_t>(image.ImageDesc.Width) * image.ImageDesc.Height;
    Bytes rgb(n * 3);
    for (std::size_t p = 0; p < n; ++p) {
      // Each raster byte is a colour index, expanded back to rgb24 so Psnr can compare it with the
      // source.
      const GifColorType& c = map->Colors[image.RasterBits[p]];
      rgb[3 * p] = c.Red;
      rgb[3 * p + 1] = c.Green;
      rgb[3 * p + 2] = c.Blue;
    }
    frames.push_back(std::move(rgb));
  }
  DGifCloseFile(file, &error);
  return frames;
}

std::vector<Bytes> DecodeWithFfmpeg(const std::string& Gif, const std::string& Raw, const Clip& Clip) {
  // ffmpeg writes the raw decode to Raw, which is then cut into frames of the source clip's size.
  RunCommand("ffmpeg -v error -y -i " + Quote(Gif) + " -f rawvideo -pix_fmt rgb24 " + Quote(Raw));
  return SplitFrames(ReadFile(Raw), Clip.Width, Clip.Height).Frames;
}

double Psnr(const Clip& Source, const std::vector<Bytes>& Decoded) {
  // Compares only the frames both sides have, and returns 0 when there are none.
  const std::size_t frames = std::min(Source.Frames.size(), Decoded.size());
  if (frames == 0) return 0;
  double squared = 0;
  std::size_t samples = 0;
  for (std::size_t f = 0; f < frames; ++f)
    for (std::size_t i = 0; i < Source.Frames[f].size(); ++i) {
      const double d = double(Source.Frames[f][i]) - double(Decoded[f][i]);
      squared += d * d;
      ++samples;
    }
  const double mse = squared / double(samples);
  // The mean squared error covers every byte of every compared frame. Identical data has no finite
  // PSNR and reports 99. An MSE of 100 gives 10 log10(65025 / 100), about 28.13 dB.
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

double CommandSeconds(const std::string& Command) {
  // Takes the best of three runs, each of which includes ffmpeg's own start-up.
  return BestSeconds(3, [&] { RunCommand(Command); });
}

// A 100-frame 128 x 96 animation written by our document and by the ffmpeg
// command with a palette per frame; times and PSNR side by side, and the
// PSNR of ffmpeg with one global palette.
void AnimationAgainstFfmpeg(const std::string& Dir, const std::string& Name, const Clip& Frames) {
  std::printf("(c) 100-frame 128 x 96 animation (%s): reduce, dither, encode, save\n", Name.c_str());
  const std::string ours = Dir + "/ours.gif";
  const double oursSeconds = BestSeconds(3, [&] { SaveAnimation(Frames, ours); });
  // This is the file MakeClip wrote for the same Dir, Name and size, so the clip must have been
  // made with those before this call.
  const std::string input = Dir + "/" + Name + "_128x96.rgb";
  // Size and rate are given by hand because raw video carries no header saying how to cut it into
  // frames.
  const std::string rawInput = "-f rawvideo -pix_fmt rgb24 -s 128x96 -r 10 -i " + Quote(input);
  const std::string perFrame = Dir + "/ffmpeg_per_frame.gif";
  // palettegen in single mode builds a palette from each frame alone, and paletteuse with new=1
  // switches to each new palette.
  const std::string perFrameFilter =
      "\"split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1:dither=floyd_steinberg\"";
  const double ffmpegSeconds =
      CommandSeconds("ffmpeg -v error -y " + rawInput + " -filter_complex " + perFrameFilter + " " + Quote(perFrame));
  // The same command on one frame measures what ffmpeg spends starting up.
  const double ffmpegStartSeconds = CommandSeconds("ffmpeg -v error -y " + rawInput + " -frames:v 1 -filter_complex " +
                                                   perFrameFilter + " " + Quote(Dir + "/one.gif"));
  const std::string global = Dir + "/ffmpeg_global.gif";
  // This run is untimed, and only its PSNR is reported.
  RunCommand("ffmpeg -v error -y " + rawInput +
             " -filter_complex \"split[a][b];[a]palettegen[p];[b][p]paletteuse=dither=floyd_steinberg\" " + Quote(global));

  // The per-frame figures assume the 100 frames that main passes in.
  const double oursMs = oursSeconds * 1000.0 / 100.0;
  const double ffmpegMs = ffmpegSeconds * 1000.0 / 100.0;
  // Start-up is taken as the cost of the one-frame run, and the rest is spread over the other 99
  // frames, clamped at zero. A 2.0 s total with 0.5 s for one frame gives 1.5 s / 99, about 15.15
  // ms.
  const double ffmpegNetMs = std::max(0.0, ffmpegSeconds - ffmpegStartSeconds) * 1000.0 / 99.0;
  std::printf("  ours                               %6.2f ms per frame  %8ju bytes\n", oursMs,
              std::uintmax_t(std::filesystem::file_size(ours)));
  std::printf("  ffmpeg, palette per frame          %6.2f ms per frame  %8ju bytes  (%.2f ms without start-up)\n",
              ffmpegMs, std::uintmax_t(std::filesystem::file_size(perFrame)), ffmpegNetMs);
  std::printf("  speed-up against ffmpeg            %6.2f x  (%.2f x against its start-up-free figure)\n",
              ffmpegMs / oursMs, ffmpegNetMs / oursMs);
  // Each decode writes its own raw file, so the order in which these arguments are evaluated does
  // not matter.
  std::printf("  PSNR against the source frames: ours %.2f dB, ffmpeg per-frame palette %.2f dB, "
              "ffmpeg global palette %.2f dB\n\n",
              Psnr(Frames, DecodeOurs(ours)), Psnr(Frames, DecodeWithFfmpeg(perFrame, Dir + "/pf.rgb", Frames)),
              Psnr(Frames, DecodeWithFfmpeg(global, Dir + "/gl.rgb", Frames)));
}

// ---- (d) assembly on one thread and on all cores ----

void AddControlBlocks(gif::TGIFDocument& Document, int Index) {
  // Adds the same blocks as SaveAnimation: a loop extension on frame 0 only and a control
  // extension with the same delay on every frame.
  gif::TGIFSubImage& frame = Document.Images()[Index];
  if (Index == 0) frame.Extensions().Add(std::make_unique<gif::TGIFAppExtNSLoop>(frame));
  auto control = std::make_unique<gif::TGIFGraphicControlExtension>(frame);
  control->SetDelay(10);
  frame.Extensions().Add(std::move(control));
}

void SetUpAssembly(gif::TGIFDocument& Document) {
  Document.SetColorReduction(gif::rmQuantizeWindows);
  Document.SetDitherMode(gif::dmFloydSteinberg);
  Document.SetCompression(gif::gcLZW);
}

// The frames forward then back, as the GIF program's alternation adds them;
// each picture is made on the assembling thread, as the program composes it.
std::vector<std::size_t> AssemblyOrder(const Clip& Frames) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < Frames.Frames.size(); ++i) order.push_back(i);
  // Counting down with i-- > 0 visits size - 1 down to 0 without the unsigned index wrapping, so
  // 150 frames give 300 entries.
  for (std::size_t i = Frames.Frames.size(); i-- > 0;) order.push_back(i);
  return order;
}

Bytes AssembleOnOneThread(const Clip& Frames) {
  gif::TGIFDocument document;
  SetUpAssembly(document);
  for (const std::size_t i : AssemblyOrder(Frames))
    AddControlBlocks(document, document.Add(ToBitmap(Frames.Frames[i], Frames.Width, Frames.Height)));
  gif::MemorySink sink;
  document.SaveToStream(sink);
  return sink.Bytes();
}

Bytes AssembleOnWorkers(const Clip& Frames, int Workers) {
  gif::TGIFDocument document;
  SetUpAssembly(document);
  // Settings are read after SetUpAssembly, so the pool prepares frames with the reduction, dither
  // and compression just set.
  gif::FramePreparationPool pool(gif::FrameSettingsOf(document), Workers);
  // Takes one prepared frame from the pool and adds it to the document with the same blocks as the
  // serial path.
  const auto takeOne = [&] { AddControlBlocks(document, document.Add(pool.TakeNext())); };
  // After each submit, frames are taken back while four per worker are waiting (32 with 8
  // workers), which caps the backlog. The loop after this one drains the rest.
  for (const std::size_t i : AssemblyOrder(Frames)) {
    pool.Submit(ToBitmap(Frames.Frames[i], Frames.Width, Frames.Height));
    while (pool.Waiting() >= 4 * Workers) takeOne();
  }
  while (pool.Waiting() > 0) takeOne();
  gif::MemorySink sink;
  document.SaveToStream(sink);
  return sink.Bytes();
}

// Alternated, so that a slow spell of the machine meets both alike; the best
// round of each is the figure.
constexpr int kAssemblyRounds = 5;

double AssemblyOnAllCores(const std::string& Dir) {
  const Clip frames = MakeClip(Dir, "mandelbrot", 320, 240, 150);
  const int workers = gif::DefaultWorkerCount();
  std::printf("(d) 300-frame 320 x 240 assembly (rmQuantizeWindows + dmFloydSteinberg + LZW, saved), %d cores\n",
              workers);
  // These untimed runs produce the bytes that are compared, and the timed rounds discard their
  // output.
  const Bytes serial = AssembleOnOneThread(frames);
  const Bytes parallel = AssembleOnWorkers(frames, workers);
  double serialSeconds = 1e30, parallelSeconds = 1e30;
  for (int round = 0; round < kAssemblyRounds; ++round) {
    serialSeconds = std::min(serialSeconds, BestSeconds(1, [&] { AssembleOnOneThread(frames); }));
    parallelSeconds = std::min(parallelSeconds, BestSeconds(1, [&] { AssembleOnWorkers(frames, workers); }));
  }
  std::printf("  one thread        %8.1f ms  %9zu bytes\n", serialSeconds * 1000.0, serial.size());
  std::printf("  %d worker(s)       %8.1f ms  %9zu bytes  (files %s)\n\n", workers, parallelSeconds * 1000.0,
              parallel.size(), serial == parallel ? "byte-identical" : "DIFFER");
  // A mismatch ends the program after printing, so a ratio is only reported for equal files.
  if (serial != parallel) Fail("the parallel assembly wrote other bytes than the serial one");
  // A value below 1 means the workers were faster: 400 ms against 1600 ms gives 0.25.
  return parallelSeconds / serialSeconds;
}

}  // namespace

int main() {
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable buffer; pattern.data()
  // is writable, and dir copies the result.
  std::string pattern = (std::filesystem::temp_directory_path() / "gif-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary folder");
  const std::string dir = pattern;

  std::printf("gif-bench (frames rendered by the ffmpeg command at run time)\n\n");

  // (a)
  std::printf("(a) LZW throughput on identical 320 x 240 index frames, depth 8 (MB/s of pixels)\n");
  // This writes the 320 x 240 mandelbrot raw file, which (b) writes again at the same path.
  const Clip natural = MakeClip(dir, "mandelbrot", 320, 240, 40);
  const IndexSet naturalSet = NaturalIndices(natural);
  const IndexSet cartoonSet = CartoonIndices(320, 240, 40);
  const LzwFigures a1 = CompareLzw(naturalSet);
  const LzwFigures a2 = CompareLzw(cartoonSet);
  // Sums the best times over both sets, so the set that takes longer weighs more than it would in
  // an average of the two per-set ratios.
  const double ratio = (a1.GiflibSeconds + a2.GiflibSeconds) / (a1.OursSeconds + a2.OursSeconds);
  const double sizeDelta = 100.0 * (double(a1.OursBytes + a2.OursBytes) - double(a1.GiflibBytes + a2.GiflibBytes)) /
                           double(a1.GiflibBytes + a2.GiflibBytes);
  std::printf("  both sets: ours %.2f x giflib's speed, output %+.2f %% bytes\n\n", ratio, sizeDelta);

  // (b)
  std::printf("(b) frame pipeline: rmQuantizeWindows + dmFloydSteinberg + LZW (ms per frame)\n");
  // small and testsrc are reused by (c), whose ffmpeg runs read the 128 x 96 raw files written
  // here.
  const Clip small = MakeClip(dir, "mandelbrot", 128, 96, 100);
  const Clip testsrc = MakeClip(dir, "testsrc2", 128, 96, 100);
  std::printf("  128 x 96  mandelbrot %.2f ms   testsrc2 %.2f ms\n", PipelineMsPerFrame(small), PipelineMsPerFrame(testsrc));
  const Clip large = MakeClip(dir, "mandelbrot", 320, 240, 40);
  std::printf("  320 x 240 mandelbrot %.2f ms\n\n", PipelineMsPerFrame(large));

  // (c)
  AnimationAgainstFfmpeg(dir, "mandelbrot", small);
  AnimationAgainstFfmpeg(dir, "testsrc2", testsrc);

  // (d)
  const double parallelRatio = AssemblyOnAllCores(dir);

  // All generated files are removed before the two final lines, which keep the format named at the
  // top of the file.
  std::filesystem::remove_all(dir);
  std::printf("ratio lzw_vs_giflib=%.2f\n", ratio);
  std::printf("ratio parallel_vs_serial=%.2f\n", parallelRatio);
  return 0;
}
