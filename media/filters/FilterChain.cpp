/*
 * Create checks the input and output formats and parses the filter text into items. It feeds each
 * item to a ChainBuilder in text order and wraps the finished segments in a SegmentedFilterChain.
 * Each failing step leaves its own reason in `error`, and Create returns nullptr.
 */
#include "media/filters/FilterChain.h"

#include "media/filters/ChainBuilder.h"
#include "media/filters/FilterText.h"
#include "media/filters/SegmentedFilterChain.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

// These checks catch the defaults of VideoFrameFormat that were never set: size 0 and
// AV_PIX_FMT_NONE, which has no descriptor. The default time base of 1/1 passes.
bool CheckInput(const VideoFrameFormat& input, std::string& error)
{
    if (input.width <= 0 || input.height <= 0) {
        error = "filter chain: the input frame size is not set";
        return false;
    }
    if (av_pix_fmt_desc_get(input.pixelFormat) == nullptr) {
        error = "filter chain: the input pixel format is not set";
        return false;
    }
    if (input.timeBase.num <= 0 || input.timeBase.den <= 0) {
        error = "filter chain: the input time base is not set";
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<FilterChain> FilterChain::Create(std::string_view filterText,
                                                 const VideoFrameFormat& input,
                                                 AVPixelFormat outputFormat, std::string& error)
{
    // Clearing `error` first means a successful Create leaves it empty.
    error.clear();
    if (!CheckInput(input, error))
        return nullptr;
    // AV_PIX_FMT_NONE means "no conversion", so only other values are looked up.
    if (outputFormat != AV_PIX_FMT_NONE && av_pix_fmt_desc_get(outputFormat) == nullptr) {
        error = "filter chain: unknown output pixel format";
        return nullptr;
    }
    const auto items = ParseFilterText(filterText, error);
    if (!items)
        return nullptr;

    ChainBuilder builder(input);
    for (const FilterItem& item : *items) {
        if (!builder.Add(item, error))
            return nullptr;
    }
    std::vector<std::unique_ptr<ChainSegment>> segments;
    if (!builder.Finish(outputFormat, segments, error))
        return nullptr;
    return std::make_unique<SegmentedFilterChain>(std::move(segments));
}

} // namespace media
