#pragma once

#include "animclip/output/OutputHost.h"
#include "gifencoder/TGIFDocument.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace animclip {

// The page written beside out.gif: six ASCII lines, each ended by CR LF.
QByteArray PreviewPageBytes();

// A failure to write out.html. It is not reported as the GIF's failures
// are: it ends the preview (the processing window stays) and reaches the
// handler that asked for the preview.
class PreviewPageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shows the current GIF: writes it as out.gif with the page out.html into
// the result folder (application data, "Tavrelin/Vantorel"), closes the
// processing window and opens the page in the browser. Without a GIF it
// only warns and closes the processing window. Returns the result folder,
// or an empty text when it stopped before choosing it (no GIF, or the window
// closing after a report). `FImage` may be null.
// Throws PreviewPageError when out.html cannot be written.
QString PreviewResult(OutputHost& host, gif::TGIFDocument* FImage);

} // namespace animclip
