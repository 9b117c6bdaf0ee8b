// A temporary folder of test clips, each made on first use.
#pragma once

#include "MediaClip.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ClipShelf {
public:
    // The path of clip `name`; empty with the reason in `error` when ffmpeg failed.
    QString Clip(const QString& name, const ClipOptions& options, QString& error);
    // A file named `name` holding `bytes`.
    QString File(const QString& name, const QByteArray& bytes);
    // A file named like a video that holds a letter instead.
    QString NotAVideo();
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QHash<QString, QString> made_;
};

} // namespace testsupport
