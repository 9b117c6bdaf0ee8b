#pragma once

#include <QString>

#include <functional>

namespace reclip {

// The base of a queue result's name: the source's base name, a blank, and
// the trimmed part as start and end times with "-" between every figure
// ("clip 00-00-05-00-00-12" for 5 s to 12 s of clip.mp4).
QString QueueOutputBase(const QString& source, qint64 start_us, qint64 end_us);

// The file in `folder` a queue item writes: the base, then the extension.
// A name that is the source itself, an existing file or entry, or one
// `taken` says is spoken for gets " (2)", " (3)" ... before the extension.
QString QueueOutputFile(const QString& folder, const QString& source, qint64 start_us, qint64 end_us,
                        const QString& extension, const std::function<bool(const QString&)>& taken);

// `path` itself when it is free (no entry there, not the source, not
// taken), else the next free name of the same base as QueueOutputFile makes.
QString FreeOutputFile(const QString& path, const QString& source, const std::function<bool(const QString&)>& taken);

} // namespace reclip
