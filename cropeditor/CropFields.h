#pragma once

#include "cropeditor/CropField.h"

#include <array>

class QFormLayout;

namespace cropeditor {

// The four crop fields, in video pixels. The window owns the widgets.
struct CropFields {
    CropField* edLeft = nullptr;
    CropField* edTop = nullptr;
    CropField* edWidth = nullptr;
    CropField* edHeight = nullptr;

    std::array<CropField*, 4> all() const { return {edLeft, edTop, edWidth, edHeight}; }
};

// Creates the four fields with their labels ("Crop area left:" ...) as rows of
// `form`, named edLeft, edTop, edWidth and edHeight, for a window that does not
// lay them out in its own form file.
CropFields AddCropFieldRows(QFormLayout& form);

} // namespace cropeditor
