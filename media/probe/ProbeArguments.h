#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace media {

// The command line of media-probe:
//   media-probe FILE [--seek MS] [--grab OUT.png] [--filters TEXT] [--play SECONDS]
struct ProbeArguments {
    QString file;
    std::optional<qint64> seek_ms;
    QString grabPath;
    QString filters;
    std::optional<double> play_s;

    // nullopt with `error` set when the line is not understood.
    static std::optional<ProbeArguments> Parse(const QStringList& arguments, QString& error);
};

} // namespace media
