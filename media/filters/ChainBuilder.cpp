/*
 * Groups filter items into segments. Graph filter texts collect in pendingGraph_ until an
 * adjustment arrives or Finish runs; FlushGraph then builds one GraphSegment from all of them and
 * sets current_ to that segment's output format. Adjustments go into the AdjustmentStage at the
 * back of segments_, and a new stage is made whenever the previous item was not an adjustment. All
 * Add calls are expected to come before a single Finish, which moves the segments out.
 */
#include "media/filters/ChainBuilder.h"

#include "media/filters/AdjustmentArguments.h"
#include "media/filters/AdjustmentStage.h"
#include "media/filters/GraphSegment.h"
#include "media/filters/NativeEq.h"
#include "media/filters/NativeHue.h"
#include "media/filters/PlanarYuv8.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

bool IsAdjustment(const FilterItem& item)
{
    return item.name == NativeEq::kName || item.name == NativeHue::kName;
}

// libavfilter names may carry an instance suffix, as in "scale@preview".
bool IsKnownGraphFilter(const std::string& name)
{
    // Example: "scale@preview" is looked up as "scale". Without '@', find gives npos and the whole
    // name is used.
    const std::string filterName = name.substr(0, name.find('@'));
    return avfilter_get_by_name(filterName.c_str()) != nullptr;
}

// Example: {"crop=320:240", "scale=160:120"} becomes "crop=320:240,scale=160:120".
std::string JoinGraph(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty())
            text += ',';
        text += item;
    }
    return text;
}

} // namespace

ChainBuilder::ChainBuilder(const VideoFrameFormat& input) : current_(input) {}

bool ChainBuilder::Add(const FilterItem& item, std::string& error)
{
    if (IsAdjustment(item))
        return AddAdjustment(item, error);
    if (!IsKnownGraphFilter(item.name)) {
        error = "unknown filter \"" + item.name + "\"";
        return false;
    }
    // The whole item text, arguments included, goes to the graph. Clearing the flag makes the next
    // adjustment start a new stage.
    pendingGraph_.push_back(item.text);
    lastIsAdjustment_ = false;
    return true;
}

bool ChainBuilder::AddAdjustment(const FilterItem& item, std::string& error)
{
    // Parsing comes before any change to the builder, so a bad adjustment leaves the pending graph
    // and segments as they were.
    auto arguments = ParseAdjustmentArguments(item.name, item.arguments, error);
    if (!arguments)
        return false;

    // The conversion joins any queued graph filters in the same graph, or makes a graph of its
    // own. FlushGraph then moves current_ to the converted format, and the new stage is built with
    // that format. Example: input rgb24 followed by "nativeeq=10:20" gives a format graph followed
    // by a stage.
    if (!lastIsAdjustment_) {
        if (!IsPlanarYuv8(current_.pixelFormat))
            QueueConversion(PlanarYuv8Target(current_.pixelFormat, current_.colorRange));
        if (!FlushGraph(error))
            return false;
        segments_.push_back(std::make_unique<AdjustmentStage>(current_));
        lastIsAdjustment_ = true;
    }
    // When lastIsAdjustment_ is true, the back segment is the AdjustmentStage made just above or
    // by an earlier adjustment.
    auto& stage = static_cast<AdjustmentStage&>(*segments_.back());
    if (item.name == NativeEq::kName)
        stage.AddFilter(std::make_unique<NativeEq>(*arguments));
    else
        stage.AddFilter(std::make_unique<NativeHue>(*arguments));
    return true;
}

void ChainBuilder::QueueConversion(AVPixelFormat format)
{
    pendingGraph_.push_back(std::string("format=pix_fmts=") + av_get_pix_fmt_name(format));
}

bool ChainBuilder::FlushGraph(std::string& error)
{
    if (pendingGraph_.empty())
        return true;
    // current_ is still the input format of the queued graph, because it only changes after a
    // graph is built.
    auto segment = GraphSegment::Create(JoinGraph(pendingGraph_), current_, error);
    if (!segment)
        return false;
    pendingGraph_.clear();
    current_ = segment->OutputFormat();
    segments_.push_back(std::move(segment));
    return true;
}

bool ChainBuilder::Finish(AVPixelFormat outputFormat,
                          std::vector<std::unique_ptr<ChainSegment>>& segments,
                          std::string& error)
{
    // A graph still open takes the conversion as its last filter; after an
    // adjustment stage (or with no filters at all) it needs one of its own.
    if (outputFormat != AV_PIX_FMT_NONE
        && (!pendingGraph_.empty() || current_.pixelFormat != outputFormat))
        QueueConversion(outputFormat);
    if (!FlushGraph(error))
        return false;
    // Without filters and without a conversion nothing was built, so a pass-through stage keeps
    // the result from being empty.
    if (segments_.empty())
        segments_.push_back(std::make_unique<AdjustmentStage>(current_));
    segments = std::move(segments_);
    return true;
}

} // namespace media
