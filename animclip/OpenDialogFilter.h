#pragma once

#include <QString>

namespace animclip {

// The open dialog's filter: all supported video formats first, then any
// file, then each format on its own.
QString OpenDialogFilter();

} // namespace animclip
