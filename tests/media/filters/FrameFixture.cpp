/*
 * Builds 8-bit video frames sample by sample, reads them back without padding, passes them through
 * a FilterChain, and computes what the equalizer and hue filters should give using integer
 * formulas. Layout turns the pixel-format descriptor into where one component starts, how far
 * apart its samples are and its subsampled size. MakeFrame, ComponentBytes and SetComponentBytes
 * all walk that layout, so line padding and interleaving never show in compared bytes. Each
 * reference function reads a component with ComponentBytes, maps each sample, and writes it back
 * with SetComponentBytes. RunFfmpeg and DecodeVideo supply real decoded frames made by the ffmpeg
 * command.
 */
#include "FrameFixture.h"

#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace testing {

namespace {

// origin is the component's first sample; lineSize is the byte distance between rows; step is the
// byte distance between neighbouring samples in a row (1 in planar formats, 2 for nv12 chroma, 3
// for rgb24).
struct ComponentLayout {
    uint8_t* origin;
    int lineSize;
    int step;
    int width;
    int height;
};

ComponentLayout Layout(const AVFrame& frame, int component)
{
    const auto* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    const AVComponentDescriptor& comp = desc->comp[component];
    // Only components 1 and 2 of non-RGB formats are subsampled; in rgb24 every component is full
    // size.
    const bool chroma = (desc->flags & AV_PIX_FMT_FLAG_RGB) == 0 && (component == 1 || component == 2);
    const int shiftW = chroma ? desc->log2_chroma_w : 0;
    const int shiftH = chroma ? desc->log2_chroma_h : 0;
    // Sizes round up, so yuv420p at 33×17 has (33+1)>>1 = 17 by (17+1)>>1 = 9 chroma samples,
    // covering the odd last column and row.
    return {frame.data[comp.plane] + comp.offset, frame.linesize[comp.plane], comp.step,
            (frame.width + (1 << shiftW) - 1) >> shiftW, (frame.height + (1 << shiftH) - 1) >> shiftH};
}

// C++ division truncates toward zero; this rounds toward negative infinity, so -3 over 2 gives -2,
// not -1. Only the numerator's sign is checked, so this floors only for a positive denominator;
// every caller here passes 65536.
int64_t FloorDiv(int64_t numerator, int64_t denominator)
{
    int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return quotient;
}

uint8_t ToByte(int64_t value)
{
    // Out-of-range results saturate at 0 or 255 instead of wrapping.
    return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

} // namespace

media::FramePtr MakeFrame(AVPixelFormat format, int width, int height, const SamplePattern& pattern,
                          int64_t pts)
{
    media::FramePtr frame = media::MakeFrame();
    frame->format = format;
    frame->width = width;
    frame->height = height;
    frame->pts = pts;
    // An alignment of 64 makes each line longer than the picture, so tests that compare raw planes
    // would see padding; ComponentBytes skips it. A failed allocation gives a null frame.
    if (av_frame_get_buffer(frame.get(), 64) < 0)
        return nullptr;
    const int components = av_pix_fmt_desc_get(format)->nb_components;
    for (int component = 0; component < components; ++component) {
        const ComponentLayout layout = Layout(*frame, component);
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x)
                layout.origin[y * layout.lineSize + x * layout.step] = pattern(component, x, y);
    }
    return frame;
}

QByteArray ComponentBytes(const AVFrame& frame, int component)
{
    const ComponentLayout layout = Layout(frame, component);
    QByteArray bytes;
    // The result is tight: width × height bytes, row after row, with no padding.
    bytes.reserve(layout.width * layout.height);
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x)
            bytes.append(static_cast<char>(layout.origin[y * layout.lineSize + x * layout.step]));
    return bytes;
}

void SetComponentBytes(AVFrame& frame, int component, const QByteArray& bytes)
{
    const ComponentLayout layout = Layout(frame, component);
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x)
            layout.origin[y * layout.lineSize + x * layout.step] =
                static_cast<uint8_t>(bytes[y * layout.width + x]);
}

media::FramePtr CloneFrame(const AVFrame& frame)
{
    media::FramePtr copy = media::MakeFrame();
    copy->format = frame.format;
    copy->width = frame.width;
    copy->height = frame.height;
    // The copy gets buffers of its own (alignment 0 lets libavutil choose), then the samples, then
    // properties such as pts; writing the reference into it leaves `frame` untouched.
    if (av_frame_get_buffer(copy.get(), 0) < 0 || av_frame_copy(copy.get(), &frame) < 0
        || av_frame_copy_props(copy.get(), &frame) < 0)
        return nullptr;
    return copy;
}

media::VideoFrameFormat FormatOf(const AVFrame& frame)
{
    media::VideoFrameFormat format;
    format.width = frame.width;
    format.height = frame.height;
    format.pixelFormat = static_cast<AVPixelFormat>(frame.format);
    // Time base, aspect ratio and frame rate are fixed at 25 fps with square pixels for every
    // frame; only size, pixel format and colour range come from the frame.
    format.timeBase = {1, 25};
    format.sampleAspectRatio = {1, 1};
    format.frameRate = {25, 1};
    format.colorRange = frame.color_range;
    return format;
}

std::unique_ptr<media::FilterChain> MakeChain(const std::string& text, const AVFrame& frame,
                                              AVPixelFormat output)
{
    std::string error;
    auto chain = media::FilterChain::Create(text, FormatOf(frame), output, error);
    if (!chain)
        QTest::qFail(("chain \"" + text + "\" refused: " + error).c_str(), __FILE__, __LINE__);
    return chain;
}

media::FramePtr RunOne(media::FilterChain& chain, const AVFrame& frame)
{
    std::string error;
    if (!chain.Push(&frame, error)) {
        QTest::qFail(("push failed: " + error).c_str(), __FILE__, __LINE__);
        return nullptr;
    }
    media::FramePtr out = media::MakeFrame();
    // Only one Pull is made after one Push, so a chain that holds the frame back until more input
    // arrives fails here.
    const media::PullResult result = chain.Pull(out.get(), error);
    if (result != media::PullResult::Frame) {
        QTest::qFail(("no frame came out: " + error).c_str(), __FILE__, __LINE__);
        return nullptr;
    }
    return out;
}

uint8_t ReferenceEq(int luma, int brightness, int contrast)
{
    // k is the contrast as 16.16 fixed point: contrast 20 gives 120 × 65536 / 100 = 78643.
    const int64_t k = (contrast + 100) * 65536 / 100;
    const int64_t shifted = FloorDiv(luma * k, 65536);
    // At brightness 0 and contrast 0: k = 65536, shifted = luma, the brightness term is 51100 /
    // 200 = 255, and 255 − 128 − 128 = −1, so every sample drops by one and 0 clamps to 0.
    return ToByte(shifted + (brightness + 100) * 511 / 200 - 128 - k / 512);
}

std::pair<uint8_t, uint8_t> ReferenceHue(int u, int v, int hue, int saturation)
{
    // Hue −100..100 maps to an angle of −π..π; saturation −100, 0 and 100 scale chroma by 0, 1 and
    // 2.
    const double angle = hue * std::numbers::pi / 100.0;
    const double scale = (saturation + 100) / 100.0;
    // floor(x + 0.5) rounds sine and cosine to the nearest 16.16 integer.
    const auto s = static_cast<int64_t>(std::floor(std::sin(angle) * 65536.0 * scale + 0.5));
    const auto c = static_cast<int64_t>(std::floor(std::cos(angle) * 65536.0 * scale + 0.5));
    const int64_t cu = u - 128;
    const int64_t cv = v - 128;
    // 0x808000 is 128 × 65536 + 32768: it puts back the chroma offset of 128 and adds half a unit
    // so the floor division rounds to nearest. At hue 0, saturation 0, c = 65536 and s = 0, so U'
    // = cu + 128 = U exactly.
    return {ToByte(FloorDiv(c * cu - s * cv + 0x808000, 65536)),
            ToByte(FloorDiv(s * cu + c * cv + 0x808000, 65536))};
}

void ApplyReferenceEq(AVFrame& frame, int brightness, int contrast)
{
    QByteArray luma = ComponentBytes(frame, 0);
    for (char& sample : luma)
        sample = static_cast<char>(ReferenceEq(static_cast<uint8_t>(sample), brightness, contrast));
    SetComponentBytes(frame, 0, luma);
}

void ApplyReferenceHue(AVFrame& frame, int hue, int saturation)
{
    QByteArray u = ComponentBytes(frame, 1);
    QByteArray v = ComponentBytes(frame, 2);
    // U and V share one subsampled size, so one index walks both planes.
    for (int i = 0; i < u.size(); ++i) {
        const auto [newU, newV] =
            ReferenceHue(static_cast<uint8_t>(u[i]), static_cast<uint8_t>(v[i]), hue, saturation);
        u[i] = static_cast<char>(newU);
        v[i] = static_cast<char>(newV);
    }
    SetComponentBytes(frame, 1, u);
    SetComponentBytes(frame, 2, v);
}

bool RunFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    // Gives false on a timeout of 60 s, a crash, or a nonzero exit code.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

std::vector<media::FramePtr> DecodeVideo(const QString& path)
{
    std::vector<media::FramePtr> frames;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toLocal8Bit().constData(), nullptr, nullptr) < 0)
        return frames;
    const auto closeInput = [&format] { avformat_close_input(&format); };
    // The best video stream is chosen before stream info is read; other streams' packets are
    // dropped below.
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0 || avformat_find_stream_info(format, nullptr) < 0) {
        closeInput();
        return frames;
    }
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    AVCodecContext* codec = avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id));
    avcodec_parameters_to_context(codec, parameters);
    avcodec_open2(codec, codec->codec, nullptr);

    AVPacket* packet = av_packet_alloc();
    // Takes every frame the decoder has ready; any negative return, whether it needs more input or
    // has reached the end, stops the loop.
    const auto receiveAll = [&] {
        while (true) {
            media::FramePtr frame = media::MakeFrame();
            if (avcodec_receive_frame(codec, frame.get()) < 0)
                break;
            frames.push_back(std::move(frame));
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream)
            avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        receiveAll();
    }
    // A null packet starts draining, so frames the decoder still holds come out before it is
    // freed.
    avcodec_send_packet(codec, nullptr);
    receiveAll();
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    closeInput();
    return frames;
}

} // namespace testing
