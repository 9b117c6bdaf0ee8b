/*
 * Wraps one libavfilter graph as a chain segment. Create builds a buffer source named "in" and a
 * buffersink named "out", parses the filter text in between, configures the graph and then reads
 * the negotiated output format off the sink. Push feeds frames, or nullptr for the end of the
 * stream, into the source, and Pull takes finished frames from the sink. Errors from any step
 * become one-line messages that name the filter text. The source and sink contexts live inside
 * graph_, so they stay valid exactly as long as the segment.
 */
#include "media/filters/GraphSegment.h"

#include "media/filters/FfmpegError.h"
#include "media/filters/PlanarYuv8.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

// The buffer source gets its parameters as a structure, not as an option
// text, so no number is ever formatted for it.
AVFilterContext* CreateSource(AVFilterGraph& graph, const VideoFrameFormat& input, int& result)
{
    // From here on the context belongs to the graph, so the early returns below leave nothing of
    // it to free.
    AVFilterContext* const source =
        avfilter_graph_alloc_filter(&graph, avfilter_get_by_name("buffer"), "in");
    if (source == nullptr) {
        result = AVERROR(ENOMEM);
        return nullptr;
    }
    // The parameter block only carries the values; it is freed right after
    // av_buffersrc_parameters_set, whatever that returned.
    AVBufferSrcParameters* parameters = av_buffersrc_parameters_alloc();
    if (parameters == nullptr) {
        result = AVERROR(ENOMEM);
        return nullptr;
    }
    parameters->format = input.pixelFormat;
    parameters->width = input.width;
    parameters->height = input.height;
    parameters->time_base = input.timeBase;
    parameters->sample_aspect_ratio = input.sampleAspectRatio;
    parameters->frame_rate = input.frameRate;
    result = av_buffersrc_parameters_set(source, parameters);
    av_free(parameters);
    if (result < 0)
        return nullptr;
    // No option text is given: the parameters set above are all the source gets.
    result = avfilter_init_str(source, nullptr);
    return result < 0 ? nullptr : source;
}

// Links "in" (the source) and "out" (the sink) to the open ends of `filters`.
int ParseInto(AVFilterGraph& graph, const std::string& filters, AVFilterContext* source,
              AVFilterContext* sink)
{
    // "outputs" holds the source's open output, which the text's first filter reads from, and
    // "inputs" holds the sink's open input, which the last filter writes into.
    FilterInOutPtr outputs(avfilter_inout_alloc());
    FilterInOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs)
        return AVERROR(ENOMEM);
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    // If a name could not be duplicated, both lists are still held by FilterInOutPtr and are
    // released on return.
    if (outputs->name == nullptr || inputs->name == nullptr)
        return AVERROR(ENOMEM);

    // The parse call may consume or rewrite the lists, so they are released into plain pointers.
    // Whatever is left afterwards is freed below on success and failure alike.
    AVFilterInOut* openInputs = inputs.release();
    AVFilterInOut* openOutputs = outputs.release();
    const int result =
        avfilter_graph_parse_ptr(&graph, filters.c_str(), &openInputs, &openOutputs, nullptr);
    avfilter_inout_free(&openInputs);
    avfilter_inout_free(&openOutputs);
    return result;
}

bool IsRgb(AVPixelFormat format)
{
    const AVPixFmtDescriptor* const desc = av_pix_fmt_desc_get(format);
    return desc != nullptr && (desc->flags & AV_PIX_FMT_FLAG_RGB) != 0;
}

// The sink does not report the range; it follows from the formats: the "j"
// forms are full range, a change between RGB and YUV leaves it to the frames,
// anything else keeps the input's.
AVColorRange RangeAfter(const VideoFrameFormat& input, AVPixelFormat output)
{
    // Examples: yuv420p in and yuvj420p out gives full range; limited yuv420p in and rgb24 out
    // gives unspecified; yuv420p in and yuv444p out keeps the input's range.
    if (IsFullRangeForm(output))
        return AVCOL_RANGE_JPEG;
    if (IsRgb(output) != IsRgb(input.pixelFormat))
        return AVCOL_RANGE_UNSPECIFIED;
    return input.colorRange;
}

} // namespace

std::unique_ptr<GraphSegment> GraphSegment::Create(const std::string& filters,
                                                   const VideoFrameFormat& input,
                                                   std::string& error)
{
    // Every failure goes through here, so the error always names the filter text and the step, and
    // a null unique_ptr comes back. The partly built segment is destroyed together with its graph.
    const auto fail = [&](const char* step, int result) {
        error = "filter graph \"" + filters + "\": " + step + ": " + FfmpegErrorText(result);
        return nullptr;
    };

    // The constructor is private, hence new rather than make_unique.
    std::unique_ptr<GraphSegment> segment(new GraphSegment());
    segment->filters_ = filters;
    segment->graph_.reset(avfilter_graph_alloc());
    if (!segment->graph_)
        return fail("allocating the graph", AVERROR(ENOMEM));
    AVFilterGraph& graph = *segment->graph_;

    int result = 0;
    segment->source_ = CreateSource(graph, input, result);
    if (segment->source_ == nullptr)
        return fail("setting up the source", result);
    // The sink gets no options, so it accepts whatever format the filters before it produce.
    result = avfilter_graph_create_filter(&segment->sink_, avfilter_get_by_name("buffersink"),
                                          "out", nullptr, nullptr, &graph);
    if (result < 0)
        return fail("setting up the sink", result);
    result = ParseInto(graph, filters, segment->source_, segment->sink_);
    if (result < 0)
        return fail("parsing", result);
    // Configuring negotiates formats and sizes across all links. Only after it succeeds do the
    // sink getters below report real values.
    result = avfilter_graph_config(&graph, nullptr);
    if (result < 0)
        return fail("configuring", result);

    VideoFrameFormat& output = segment->output_;
    output.width = av_buffersink_get_w(segment->sink_);
    output.height = av_buffersink_get_h(segment->sink_);
    output.pixelFormat = static_cast<AVPixelFormat>(av_buffersink_get_format(segment->sink_));
    output.timeBase = av_buffersink_get_time_base(segment->sink_);
    output.sampleAspectRatio = av_buffersink_get_sample_aspect_ratio(segment->sink_);
    output.frameRate = av_buffersink_get_frame_rate(segment->sink_);
    output.colorRange = RangeAfter(input, output.pixelFormat);
    return segment;
}

bool GraphSegment::Push(const AVFrame* frame, std::string& error)
{
    int result = 0;
    if (frame == nullptr) {
        // A null frame marks the end of the stream at the source. Later Pull calls drain what the
        // filters still hold and then return EndOfStream.
        result = av_buffersrc_add_frame_flags(source_, nullptr, 0);
    } else {
        // The graph takes over a reference of its own; the caller's stays.
        FramePtr reference = MakeFrame();
        // With flags 0 the source takes the references out of `reference`, so FramePtr is left to
        // free only the empty frame.
        result = reference ? av_frame_ref(reference.get(), frame) : AVERROR(ENOMEM);
        if (result >= 0)
            result = av_buffersrc_add_frame_flags(source_, reference.get(), 0);
    }
    if (result < 0) {
        error = "filter graph \"" + filters_ + "\": " + FfmpegErrorText(result);
        return false;
    }
    return true;
}

PullResult GraphSegment::Pull(AVFrame* out, std::string& error)
{
    // `out` is unreferenced first, so on NeedMore, EndOfStream or Failed it comes back empty and
    // never still holds an earlier frame.
    av_frame_unref(out);
    const int result = av_buffersink_get_frame(sink_, out);
    // EAGAIN means the filters need more input before they can produce another frame. EOF comes
    // only after a null frame was pushed and everything was drained.
    if (result == AVERROR(EAGAIN))
        return PullResult::NeedMore;
    if (result == AVERROR_EOF)
        return PullResult::EndOfStream;
    if (result < 0) {
        error = "filter graph \"" + filters_ + "\": " + FfmpegErrorText(result);
        return PullResult::Failed;
    }
    return PullResult::Frame;
}

} // namespace media
