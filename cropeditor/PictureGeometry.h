#pragma once

namespace cropeditor {

// Where the video picture lies on the video surface, and how large the video
// is. Kept by the window; all 0 until a video has been opened.
//
// animclip describes the picture rectangle by left, top, width and height;
// reclip by its four edges (DisplayRight and DisplayBottom are edge
// coordinates, not sizes). Each program fills the members it uses.
struct PictureGeometry {
    int VideoWidth = 0;
    int VideoHeight = 0;
    int DisplayLeft = 0;
    int DisplayTop = 0;
    int DisplayWidth = 0;  // animclip
    int DisplayHeight = 0; // animclip
    int DisplayRight = 0;  // reclip
    int DisplayBottom = 0; // reclip
};

} // namespace cropeditor
