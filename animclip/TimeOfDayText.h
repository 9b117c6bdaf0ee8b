#pragma once

#include <QString>
#include <QTime>

#include <optional>

namespace animclip {

// A time edit's text ("h:mm:ss", blanks where no digit was typed) read as a
// time of day; nothing when it is not one (25:00:00, 00:61:00, 12::00).
std::optional<QTime> TimeOfDayOfText(const QString& text);

} // namespace animclip
