/*
 * Implements the dialog operations with real Qt dialogs and message boxes. Execute turns a
 * FileDialog's fields into a QFileDialog and writes the choice back only when the user accepts.
 * QtNameFilters converts the FileDialog filter text, in the form
 * "description|patterns|description|patterns", into Qt name filters, and Execute uses those
 * filters to set and read back the 1-based FilterIndex.
 */
#include "shell/RealDialogs.h"

#include "shell/FileDialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace shell {
namespace {

QMessageBox::Icon IconOf(MessageKind kind)
{
    // Error, and any value not listed, becomes the critical icon.
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        break;
    }
    return QMessageBox::Critical;
}

// "*.mp4; *.m4v;" -> "*.mp4 *.m4v"
QString PatternsOf(const QString& patterns)
{
    QStringList parts = patterns.split(u';', Qt::SkipEmptyParts);
    for (QString& part : parts) {
        part = part.trimmed();
    }
    // Parts that were only spaces become empty after trimming and are removed here.
    parts.removeAll(QString());
    return parts.join(u' ');
}

// A description that already names its patterns in brackets keeps only its
// words; Qt shows the patterns itself.
QString DescriptionOf(const QString& description)
{
    // A single trailing bracket group is removed. For example, "Video files (*.mp4)" becomes
    // "Video files".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString text = description;
    text.remove(trailingPatterns);
    return text.trimmed();
}

} // namespace

QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // Parts are taken in pairs, and a trailing odd part without patterns is dropped. For example,
    // "Videos (*.mp4)|*.mp4;*.m4v" becomes "Videos (*.mp4 *.m4v)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        result.append(DescriptionOf(parts[i]) + QStringLiteral(" (") + PatternsOf(parts[i + 1]) + u')');
    }
    return result;
}

int RealDialogs::ExecModal(QDialog& dialog)
{
    return dialog.exec();
}

void RealDialogs::ShowMessage(QWidget* parent, const QString& title, const QString& text, MessageKind kind)
{
    QMessageBox box(IconOf(kind), title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool RealDialogs::Execute(FileDialog& dialog, QWidget* parent)
{
    QFileDialog window(parent, dialog.Title, dialog.InitialDir);
    const bool saving = dialog.mode == FileDialog::Mode::Save;
    window.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The mode is first set for open or save, and a folder dialog then overrides it below.
    window.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.mode == FileDialog::Mode::Folder) {
        window.setFileMode(QFileDialog::Directory);
        window.setOption(QFileDialog::ShowDirsOnly);
    }
    const QStringList filters = QtNameFilters(dialog.Filter);
    if (!filters.isEmpty()) {
        window.setNameFilters(filters);
        // FilterIndex is 1-based. A value of 0 or one past the end selects the first filter.
        window.selectNameFilter(filters.value(dialog.FilterIndex - 1, filters.first()));
    }
    if (!dialog.FileName.isEmpty()) {
        window.selectFile(dialog.FileName);
    }
    // On cancel, or when nothing is selected, the FileDialog keeps all its previous fields.
    if (window.exec() != QDialog::Accepted || window.selectedFiles().isEmpty()) {
        return false;
    }
    dialog.Files = window.selectedFiles();
    dialog.FileName = dialog.Files.first();
    // If the chosen filter is not found, indexOf gives -1 and the stored index becomes 0.
    dialog.FilterIndex = static_cast<int>(filters.indexOf(window.selectedNameFilter())) + 1;
    return true;
}

} // namespace shell
