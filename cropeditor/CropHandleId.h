#pragma once

#include <QPoint>

#include <array>

namespace cropeditor {

// The eight handles of the crop frame, clockwise from the top-left corner.
enum class CropHandleId {
    LeftTop,
    TopMiddle,
    RightTop,
    RightMiddle,
    RightBottom,
    BottomMiddle,
    LeftBottom,
    LeftMiddle,
};

inline constexpr int kHandleCount = 8;
inline constexpr std::array<CropHandleId, kHandleCount> kAllHandles = {
    CropHandleId::LeftTop,     CropHandleId::TopMiddle,    CropHandleId::RightTop,
    CropHandleId::RightMiddle, CropHandleId::RightBottom,  CropHandleId::BottomMiddle,
    CropHandleId::LeftBottom,  CropHandleId::LeftMiddle,
};

// A handle is 8 x 9 pixels; its point (the corner of the crop it stands
// for) is 4 pixels right of and below its place.
inline constexpr int kHandleWidth_px = 8;
inline constexpr int kHandleHeight_px = 9;
inline constexpr int kHandlePointOffset_px = 4;

// The places (left, top) of all eight handles, indexed by CropHandleId.
class HandlePlaces {
public:
    QPoint& operator[](CropHandleId id) { return places_[static_cast<int>(id)]; }
    const QPoint& operator[](CropHandleId id) const { return places_[static_cast<int>(id)]; }

private:
    std::array<QPoint, kHandleCount> places_{};
};

// The control name of each handle, as the windows and their logs know it.
const char* HandleName(CropHandleId id);

// Middle handles move along one axis only.
bool MovesHorizontally(CropHandleId id);
bool MovesVertically(CropHandleId id);

} // namespace cropeditor
