/*
 * Turns Formats.dat into lines of text. ReadInvertedFile reads the whole file, InvertBytes undoes
 * the byte inversion, DecodeText picks the encoding from a byte order mark, and SplitLines cuts
 * the result at any line break. A file that cannot be opened, cannot be read or holds no bytes
 * raises DecryptError rather than giving an empty list.
 */
#include "reclip/Decryptor.h"

#include <QFile>
#include <QStringDecoder>

namespace reclip {

QByteArray InvertBytes(const QByteArray& bytes)
{
    QByteArray inverted(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Example: 65 is stored as 190, and 190 inverts back to 65.
        inverted[i] = static_cast<char>(255 - static_cast<unsigned char>(bytes[i]));
    }
    return inverted;
}

QString DecodeText(const QByteArray& bytes)
{
    const auto starts = [&bytes](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < static_cast<qsizetype>(mark.size())) {
            return false;
        }
        qsizetype i = 0;
        for (const unsigned char b : mark) {
            if (static_cast<unsigned char>(bytes[i++]) != b) {
                return false;
            }
        }
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) {
        return QString::fromUtf8(bytes.mid(3));
    }
    if (starts({0xFF, 0xFE})) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder.decode(bytes.mid(2));
    }
    if (starts({0xFE, 0xFF})) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    // Without a mark the bytes are read in the local 8-bit encoding, so the same file can give
    // different text on systems with different code pages.
    return QString::fromLocal8Bit(bytes);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype lineStart = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines.append(text.mid(lineStart, i - lineStart));
        ++i;
        // CR followed by LF counts as one break: "a\r\nb\n" gives "a" and "b", while "a\n\nb"
        // keeps an empty middle line.
        if (c == u'\r' && i < text.size() && text[i] == u'\n') {
            ++i;
        }
        lineStart = i;
    }
    if (lineStart < text.size()) {
        lines.append(text.mid(lineStart));
    }
    return lines;
}

QStringList ReadInvertedFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DecryptError("cannot open " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    const QByteArray stored = file.readAll();
    // A read error is taken from the device's state, so partial contents are never decoded.
    if (file.error() != QFileDevice::NoError) {
        throw DecryptError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    if (stored.isEmpty()) {
        throw DecryptError(path.toStdString() + " is empty");
    }
    return SplitLines(DecodeText(InvertBytes(stored)));
}

} // namespace reclip
