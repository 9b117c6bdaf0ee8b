#pragma once

#include <QString>

namespace reclip {

// The open dialog's filter: all supported video types first (the default),
// then each type on its own, in "Description|patterns" pairs.
QString OpenDialogFilter();

} // namespace reclip
