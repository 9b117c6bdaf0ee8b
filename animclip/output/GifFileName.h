#pragma once

#include <QString>

namespace animclip {

// The file name Save As writes to: ".gif" is appended unless the name ends
// in a dot and three characters (whatever they are), so "clip" becomes
// "clip.gif" while "pic.png" and "name.abc" stay as chosen. Names of at most
// four characters always get ".gif".
QString WithGifExtension(const QString& fileName);

} // namespace animclip
