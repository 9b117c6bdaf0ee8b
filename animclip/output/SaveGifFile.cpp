/*
 * Writes files all-or-nothing through QSaveFile. ReplaceFileContents writes into a temporary file
 * and commits it over the target. SaveGifFile first encodes the whole document into memory and
 * then hands those bytes to ReplaceFileContents. Every file-system failure becomes a
 * std::runtime_error naming the native path and Qt's reason.
 */
#include "animclip/output/SaveGifFile.h"

#include "gifencoder/MemorySink.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

namespace animclip {
namespace {

[[noreturn]] void Fail(const QString& path, const QString& reason)
{
    throw std::runtime_error((QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason).toStdString());
}

} // namespace

void ReplaceFileContents(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(path, file.errorString());
    }
    // The reason is read before cancelling; cancelWriting keeps the temporary file from ever
    // replacing the target.
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(path, reason);
    }
    if (!file.commit()) {
        Fail(path, file.errorString());
    }
}

void SaveGifFile(gif::TGIFDocument& document, const QString& path)
{
    // The whole file is encoded first: an encoder failure then never
    // reaches the file system.
    gif::MemorySink encoded;
    document.SaveToStream(encoded);
    const auto& bytes = encoded.Bytes();
    // fromRawData wraps the encoder's buffer without copying it, so `encoded` must stay alive
    // until the write ends, as it does inside this function.
    ReplaceFileContents(path, QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size())));
}

} // namespace animclip
