#pragma once

#include "reclip/TFormat.h"

#include <QString>
#include <QStringList>

namespace reclip {

// The value of one attribute of a profile line: `key` is searched as a
// plain substring followed by '="' (first occurrence from the start of the
// line), and the value runs from there to the next '"'. A missing key or a
// value without its closing quote gives an empty text.
QString AttributeValue(const QString& line, const QString& key);

// Fills `profile` from one profile line. Keys are plain substrings, so the
// "name" attribute must stand before "video_codec_name" and
// "audio_codec_name", and the frame rate is looked up as " frame_rate" so
// that "keep_ori_frame_rate" does not match it.
void ParseProfileLine(const QString& line, TFormat& profile);

// The profiles of the decoded file's lines: every line from index 3 up to
// count - 3 inclusive; the three leading and two trailing lines never are.
QStringList ProfileLinesOf(const QStringList& fileLines);

} // namespace reclip
