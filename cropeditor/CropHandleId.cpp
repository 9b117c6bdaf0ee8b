/*
 * Maps each handle id to its control name and tells which axes each handle follows during a drag.
 */
#include "cropeditor/CropHandleId.h"

namespace cropeditor {

const char* HandleName(CropHandleId id)
{
    switch (id) {
    case CropHandleId::LeftTop: return "szLeftTop";
    case CropHandleId::TopMiddle: return "szTopMiddle";
    case CropHandleId::RightTop: return "szRightTop";
    case CropHandleId::RightMiddle: return "szRightMiddle";
    case CropHandleId::RightBottom: return "szRightBottom";
    case CropHandleId::BottomMiddle: return "szBottomMiddle";
    case CropHandleId::LeftBottom: return "szLeftBottom";
    case CropHandleId::LeftMiddle: return "szLeftMiddle";
    }
    // Reached only for a value outside the eight enumerators; it yields an empty name.
    return "";
}

bool MovesHorizontally(CropHandleId id)
{
    // Corners follow both axes; TopMiddle and BottomMiddle follow only the vertical one.
    return id != CropHandleId::TopMiddle && id != CropHandleId::BottomMiddle;
}

bool MovesVertically(CropHandleId id)
{
    return id != CropHandleId::LeftMiddle && id != CropHandleId::RightMiddle;
}

} // namespace cropeditor
