#pragma once

#include "media/ffplayer/EncoderRecords.h"
#include "reclip/TFormat.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace reclip {

// What a conversion job is built from: the selected profile with the
// user's choices stored in it, the picture adjustments, the crop fields,
// the video's frame size and the trimmed part.
struct JobSettings {
    TFormat Profile;
    QString ResultFolder;
    int Brightness = 0;
    int Contrast = 0;
    int Saturation = 0;
    int CropLeft = 0;
    int CropTop = 0;
    int CropWidth = 0;
    int CropHeight = 0;
    int VideoWidth = 0;
    int VideoHeight = 0;
    qint64 TrimStart_us = 0;
    qint64 TrimEnd_us = 0;
};

// A profile value that is not a decimal integer, or another failure while
// filling the options.
class JobOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The crop and pad arithmetic has no result (a zero or negative size).
class FittingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Margins or paddings in pixels: left, top, right, bottom.
struct Edges {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool AnyAboveZero() const { return Left > 0 || Top > 0 || Right > 0 || Bottom > 0; }
    friend bool operator==(const Edges&, const Edges&) = default;
};

// A dot followed by letters and digits only, such as ".mp4".
bool IsFileExtension(const QString& ext);

// A decimal integer; anything else throws JobOptionError.
int StrToInt(const QString& text);

// The frame rate handed to the encoder: thousandths of a frame per second
// rounded to whole frames (ties to even), as text: 29970 gives "30".
QString FrameRateText(int frameRate_thousandths);

// Appends `text` to the filter chain, after a "," when the chain is not
// empty; an empty text adds nothing.
void AddVideoFilter(QString& VideoFilters, const QString& text);

// "crop=W:H:L:T" of the part left inside the margins, or empty without a
// margin above 0.
QString MakeCropFilter(int VideoWidth, int VideoHeight, const Edges& margins);

// "pad=W:H:L:T:black" around a cropped picture of cw x ch, or empty without
// a padding above 0.
QString MakePadFilter(int cw, int ch, const Edges& padding);

// The padding that gives a cropped picture of cw x ch the shape of the
// target tw x th: at the sides when the target is at least as wide, else at
// top and bottom. Throws FittingError when a size makes the shapes
// meaningless.
Edges Fitting(int tw, int th, int cw, int ch);

// Fills the job's option records from `settings` in the job's order. The
// records are expected at their defaults. Throws JobOptionError when a
// profile value is not a number (what was set before stays set) and
// FittingError from the crop and pad step.
void FillJobOptions(const JobSettings& settings, media::TInputOptions& JobInput, media::TOutputOptions& JobOutput);

// The encoder settings of a job as the events log lists them, one line per
// setting: four blanks, the name, " = ", the value (switches "0" or "-1").
QStringList JobLogLines(const media::TOutputOptions& JobOutput);

} // namespace reclip
