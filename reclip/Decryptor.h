#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace reclip {

// Formats.dat keeps its text with every byte inverted (stored byte = 255 -
// text byte), so the profiles are not plain text on disk.
class DecryptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Inverts every byte; the same operation turns text into the stored form
// and back.
QByteArray InvertBytes(const QByteArray& bytes);

// The text of decoded bytes: a UTF-8 or UTF-16 byte order mark selects that
// encoding (and is dropped), otherwise the system's 8-bit code page applies.
QString DecodeText(const QByteArray& bytes);

// Splits text into lines ending with CR LF, CR or LF. A line break at the
// very end closes the last line and starts no empty one.
QStringList SplitLines(const QString& text);

// Reads the file at `path`, inverts every byte and splits the text into
// lines. A missing, unreadable or empty file throws DecryptError.
QStringList ReadInvertedFile(const QString& path);

} // namespace reclip
