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

    // The longest play, and the farthest seek either way.
    static constexpr double kMaxPlay_s = 24 * 3600;
    static constexpr qint64 kMaxSeek_ms = qint64{1000} * 1000 * 1000 * 1000;

    enum class Verdict { Understood, NotUnderstood, OutOfRange };

    // Fills `parsed`; anything else leaves a reason in `error`.
    static Verdict Parse(const QStringList& arguments, ProbeArguments& parsed, QString& error);
};

} // namespace media
