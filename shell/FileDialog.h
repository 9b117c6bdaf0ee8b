#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// The state of an open or save dialog between its runs: title, filter in
// the "Description|patterns|Description|patterns" form, the folder it starts
// in and what the user chose last. Dialogs::Execute runs it.
struct FileDialog {
    // Folder: picks an existing folder; FileName holds it.
    enum class Mode { Open, Save, Folder };

    Mode mode = Mode::Open;
    QString Title;
    QString Filter;
    int FilterIndex = 1; // 1-based, as the filter's entries are counted
    QString InitialDir;
    QString FileName; // the chosen file, or empty
    QStringList Files; // every chosen file (one for these dialogs)
};

} // namespace shell
