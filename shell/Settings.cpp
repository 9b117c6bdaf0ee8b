/*
 * Loads and stores the per-user settings of both programs in one native QSettings store.
 * ReadSettings fills a SettingsValues and the start folders of the open and save dialogs;
 * WriteSettings puts them back. Both open the store through OpenSettings, so they share its scope
 * and names, and the key constants tie each written value to the one read back. The ProgramStyle
 * decides which keys apply: the profile index only where keepsProfileIndex is set, and the GIF
 * limit only for Animclip.
 */
#include "shell/Settings.h"

#include "shell/FileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <optional>

namespace shell {
namespace {

constexpr auto kUserId = "userid";
constexpr auto kOutputPath = "OutputPath";
constexpr auto kOpenDialogPath = "OpenDialogPath";
constexpr auto kRecentProfile = "recentprofileind";
constexpr auto kGifSizeLimit = "GifSizeLimit";

// bounded() excludes its bound, so this count is passed rather than the largest id.
constexpr qint32 kUserIdCount = 10000000;

QSettings OpenSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavrelin"),
                     QStringLiteral("Vantorel"));
}

// toInt sets ok to false when the stored value does not convert, so a broken value can be told
// apart from a stored 0.
std::optional<qint32> ReadInteger(const QSettings& settings, const char* name)
{
    bool ok = false;
    const qint32 value = settings.value(QLatin1String(name)).toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

// Forward slashes let the QFileInfo checks behave alike on every platform; a missing key gives an
// empty string.
QString ReadFolder(const QSettings& settings, const char* name)
{
    return QDir::fromNativeSeparators(settings.value(QLatin1String(name)).toString());
}

bool IsDirectory(const QString& path)
{
    // An empty path counts as no directory, so an unset folder falls back the same way as one that
    // no longer exists.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The folder of a file name, with a trailing separator.
QString FolderWithSeparator(const QString& fileName)
{
    // For "C:/clips/a.gif", path() gives "C:/clips" and this returns "C:\clips\" on Windows; a
    // bare "a.gif" gives "." and so "./" or ".\".
    QString folder = QFileInfo(fileName).path();
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return QDir::toNativeSeparators(folder);
}

} // namespace

qint32 NewUserId()
{
    return static_cast<qint32>(QRandomGenerator::global()->bounded(kUserIdCount));
}

bool ReadSettings(const ProgramStyle& style, SettingsValues& values, FileDialog& dlgOpen, FileDialog& dlgSave,
                  const std::function<QString()>& documentsFolder)
{
    const QSettings settings = OpenSettings();
    if (settings.status() != QSettings::NoError) {
        return false;
    }
    // Returning here also skips the documentsFolder fallback, so both dialogs keep the start
    // folders the caller gave them.
    if (settings.allKeys().isEmpty()) {
        return true; // first run: the defaults stay
    }
    // A key is read only when present; an absent one keeps the caller's value, and an unreadable
    // one returns false with the later keys left unread.
    if (settings.contains(QLatin1String(kUserId))) {
        const auto userid = ReadInteger(settings, kUserId);
        if (!userid) {
            return false;
        }
        values.userid = *userid;
    }
    if (settings.contains(QLatin1String(kOutputPath))) {
        dlgSave.InitialDir = ReadFolder(settings, kOutputPath);
    }
    // This fallback runs whether or not OutputPath was stored, so an absent or stale output folder
    // becomes documentsFolder().
    if (!IsDirectory(dlgSave.InitialDir)) {
        dlgSave.InitialDir = documentsFolder();
    }
    if (style.keepsProfileIndex) {
        // The index is reset before the lookup, so a missing key yields 0 rather than the caller's
        // value.
        values.recentprofileind = 0;
        if (settings.contains(QLatin1String(kRecentProfile))) {
            const auto index = ReadInteger(settings, kRecentProfile);
            if (!index) {
                return false;
            }
            values.recentprofileind = *index;
        }
    }
    // Unlike the save dialog, the open dialog falls back only when a folder was stored.
    if (settings.contains(QLatin1String(kOpenDialogPath))) {
        dlgOpen.InitialDir = ReadFolder(settings, kOpenDialogPath);
        if (!IsDirectory(dlgOpen.InitialDir)) {
            dlgOpen.InitialDir = documentsFolder();
        }
    }
    if (style.program == Program::Animclip && settings.contains(QLatin1String(kGifSizeLimit))) {
        const auto limit = ReadInteger(settings, kGifSizeLimit);
        if (!limit) {
            return false;
        }
        // A negative stored limit clamps to 0, meaning no limit: -5 gives 0, while 2000000 stays
        // 2000000.
        values.GifSizeLimit = *limit > 0 ? *limit : 0;
    }
    return true;
}

bool WriteSettings(const ProgramStyle& style, SettingsValues& values, const FileDialog& dlgOpen,
                   const FileDialog& dlgSave)
{
    if (values.userid == 0) {
        values.userid = NewUserId();
    }
    QSettings settings = OpenSettings();
    if (settings.status() != QSettings::NoError) {
        return true; // the store cannot be opened: nothing is written
    }
    settings.setValue(QLatin1String(kUserId), values.userid);
    // An empty FileName means nothing was saved, so the stored OutputPath is kept.
    if (!dlgSave.FileName.isEmpty()) {
        settings.setValue(QLatin1String(kOutputPath), FolderWithSeparator(dlgSave.FileName));
    }
    if (style.keepsProfileIndex) {
        settings.setValue(QLatin1String(kRecentProfile), values.recentprofileind);
    }
    // With several files chosen, the folder of the first one is stored.
    if (!dlgOpen.Files.isEmpty()) {
        settings.setValue(QLatin1String(kOpenDialogPath),
                          QDir::toNativeSeparators(QFileInfo(dlgOpen.Files.first()).path()));
    }
    // No limit leaves no value behind, so a store never given one stays as it was.
    if (style.program == Program::Animclip) {
        if (values.GifSizeLimit > 0) {
            settings.setValue(QLatin1String(kGifSizeLimit), values.GifSizeLimit);
        } else {
            settings.remove(QLatin1String(kGifSizeLimit));
        }
    }
    // sync() flushes the writes and updates status(), so the result reflects the write and not
    // only the open.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace shell
