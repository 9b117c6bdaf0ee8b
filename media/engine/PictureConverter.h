#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/engine/DisplayGeometry.h"
#include "media/filters/FfmpegHandles.h"
#include "media/engine/Picture.h"
#include "media/engine/PicturePool.h"
#include "media/filters/FilterChain.h"

namespace media {

// A picture made from a decoded frame, with the frame's time stamp.
struct ConvertedPicture {
    std::shared_ptr<Picture> picture;
    std::int64_t pts = AV_NOPTS_VALUE;    // in `timeBase`
    std::int64_t duration = 0;            // in `timeBase`, 0 when unknown
    AVRational timeBase{1, 1};
};

// Turns decoded frames into pictures to show: the filter text first (in the
// stored geometry), then one scaling pass to square pixels in BGRA, then the
// turn and mirror of the display matrix. The chain is rebuilt when the decoder changes the frame format.
class PictureConverter {
public:
    PictureConverter(std::string filterText, AVRational timeBase, AVRational frameRate,
                     AVRational streamAspect, PictureTurn turn);

    // Prepares for frames like `frame`; false with a reason when the filter
    // text cannot be built over them.
    bool Prepare(const AVFrame* frame, std::string& error);

    // Converts one frame (nullptr: the stream ended, flush the filters) and
    // appends what comes out to `out`.
    bool Convert(const AVFrame* frame, std::vector<ConvertedPicture>& out, std::string& error);

    // Shown size of the pictures; valid after Prepare.
    DisplaySize OutputSize() const { return outputSize_; }

    // Drops what the filters hold (after a seek).
    void Reset();

private:
    bool Matches(const AVFrame* frame) const;
    bool PrepareScaler(const AVFrame* frame, DisplaySize upright, std::string& error);
    bool ToPicture(const AVFrame* frame, AVRational timeBase, std::vector<ConvertedPicture>& out,
                   std::string& error);

    const std::string filterText_;
    const AVRational timeBase_;
    const AVRational frameRate_;
    const AVRational streamAspect_;
    const PictureTurn turn_;

    int inWidth_ = 0;
    int inHeight_ = 0;
    int inFormat_ = AV_PIX_FMT_NONE;
    std::unique_ptr<FilterChain> chain_;
    FramePtr filtered_;
    SwsContextPtr sws_;
    int swsInWidth_ = 0;
    int swsInHeight_ = 0;
    int swsInFormat_ = AV_PIX_FMT_NONE;
    DisplaySize swsOut_;
    int swsColorspace_ = -1;
    int swsRange_ = -1;
    FramePtr target_;
    PicturePool scaledPool_;
    PicturePool turnedPool_;
    DisplaySize outputSize_;
};

} // namespace media
