#pragma once

#include <QString>

#include <span>

namespace shell {

// A video file type the open dialog offers: its description and its
// patterns, "; "-separated as the filter shows them.
struct VideoFileType {
    const char* description;
    const char* patterns;
};

// The open dialog's filter in "Description|patterns" pairs: `allTitle` with
// the patterns of every type (the default), then `extraEntry` when given (a
// whole "|Description|patterns" text), then each type on its own as
// "Description (patterns)".
QString BuildOpenDialogFilter(const QString& allTitle, std::span<const VideoFileType> types,
                              const QString& extraEntry = {});

} // namespace shell
