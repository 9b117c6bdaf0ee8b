#pragma once

#include <QString>
#include <QStringList>

namespace reclip {

// Splits a choice list "value$label,value$label" in one pass: a '$' ends
// the current piece as a value, a ',' ends it as a label, and the last
// piece ends as a label. Returns the values when `valuesWanted`, else the
// labels. An empty list gives no values and one empty label; a trailing ','
// gives an empty last label. A frame-size list ("W*H,W*H") has no '$', so
// its labels are its items.
QStringList DivideOnStrings(const QString& listText, bool valuesWanted);

// The position of `value` among `values`, compared without regard to letter
// case; -1 when it is not there.
int IndexOfChoice(const QStringList& values, const QString& value);

// The frame-size text a profile shows: Width + "*" + Height, or empty when
// both are empty.
QString FrameSizeText(const QString& width, const QString& height);

struct FrameSize {
    QString Width;
    QString Height;
};

// The width (before the first '*') and height (after the last '*') of a
// frame-size text; a part that is not a decimal integer becomes "-1", and a
// text without '*' gives "-1" for both.
FrameSize FrameSizeOf(const QString& text);

// True for an optional sign followed by decimal digits only, within the
// 32-bit range.
bool IsDecimalInteger(const QString& text);

} // namespace reclip
