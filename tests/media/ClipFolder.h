// A temporary folder of clips for one test program; each clip is made once.
#pragma once

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include "MediaClip.h"

class ClipFolder {
public:
    // The path of clip `name` made with `options` (made on first use; an
    // empty path with QFAIL-able `error` when ffmpeg failed).
    QString Clip(const QString& name, const testsupport::ClipOptions& options, QString& error);
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QHash<QString, QString> made_;
};
