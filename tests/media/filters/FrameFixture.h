// Frames with known samples for the filter chain tests, and the plain
// reference formulas of the two adjustment filters.
#pragma once

#include "media/filters/FfmpegHandles.h"
#include "media/filters/FilterChain.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace testing {

// Sample of `component` (0 = Y, 1 = U, 2 = V, or R/G/B for packed RGB) at x, y.
using SamplePattern = std::function<uint8_t(int component, int x, int y)>;

// A frame of an 8-bit planar format (or nv12 / rgb24) filled from `pattern`.
// The buffers are padded, so each line is longer than the picture.
media::FramePtr MakeFrame(AVPixelFormat format, int width, int height,
                          const SamplePattern& pattern, int64_t pts = 0);

// The samples of one component as a tight width × height block (chroma at its
// subsampled size), so pictures compare without their padding.
QByteArray ComponentBytes(const AVFrame& frame, int component);

// An independent copy of `frame` with buffers of its own.
media::FramePtr CloneFrame(const AVFrame& frame);

// Writes `bytes` (as ComponentBytes gives them) back into `frame`.
void SetComponentBytes(AVFrame& frame, int component, const QByteArray& bytes);

media::VideoFrameFormat FormatOf(const AVFrame& frame);

// Builds a chain for frames like `frame`; fails the test on error.
std::unique_ptr<media::FilterChain> MakeChain(const std::string& text, const AVFrame& frame,
                                              AVPixelFormat output = AV_PIX_FMT_NONE);

// Pushes one frame through `chain` and pulls the one frame it gives.
media::FramePtr RunOne(media::FilterChain& chain, const AVFrame& frame);

// The equalizer's luma formula, written out from its definition.
uint8_t ReferenceEq(int luma, int brightness, int contrast);

// The hue/saturation formula for one chroma pair; returns {U', V'}.
std::pair<uint8_t, uint8_t> ReferenceHue(int u, int v, int hue, int saturation);

// Applies the reference formulas to every sample of a planar YUV frame.
void ApplyReferenceEq(AVFrame& frame, int brightness, int contrast);
void ApplyReferenceHue(AVFrame& frame, int hue, int saturation);

// Runs the `ffmpeg` command with `arguments`; true when it exits with 0.
bool RunFfmpeg(const QStringList& arguments);

// Decodes every video frame of `path`.
std::vector<media::FramePtr> DecodeVideo(const QString& path);

} // namespace testing
