#pragma once

namespace animclip {

// The output settings the assembly reads from the window's controls; the
// defaults are those controls' design values.
struct OutputOptions {
    bool Alternation = false;        // spSkinCheckRadioBox3: frames again in reverse
    bool LoopAnimation = true;       // bsSkinCheckRadioBox1 " Loop GIF Animation"
    bool TransparentOutside = true;  // spSkinCheckRadioBox2 "Transparent outside of frame"
    bool GrayscalePalette = false;   // spSkinCheckRadioBox1 "256 shade grayscale palette"
    int DitheringIndex = 1;          // spSkinComboBox1 "Dithering:", item 1 "Floyd Steinberg"
    int FrameRate_fps = 10;          // bsSkinSpinEdit1
};

} // namespace animclip
