#pragma once

#include "gifencoder/TGIFDocument.h"

#include <QString>

namespace animclip {

// Writes the document as a GIF file at `path`, creating or replacing it.
// The bytes go to a temporary file beside the target, which replaces the
// target only once everything was written, so a failed save leaves an
// earlier file at `path` as it was and no partial file behind.
// Throws (gif::GIFException from the document, std::runtime_error from the
// file system) when the file cannot be written.
void SaveGifFile(gif::TGIFDocument& document, const QString& path);

// Writes `bytes` to `path` the same way: all of them or nothing replaced.
void ReplaceFileContents(const QString& path, const QByteArray& bytes);

} // namespace animclip
