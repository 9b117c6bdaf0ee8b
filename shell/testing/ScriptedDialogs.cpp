/*
 * Fakes the program's dialogs by playing back queues in order. ExecModal records each window,
 * shows it and hands it to the next queued Answer, a closure acting on the live window. Execute
 * fills a file dialog from the next queued path. Answers must be queued before the code opens its
 * windows, since they are used strictly in the order windows appear; an empty queue is counted as
 * unanswered instead of blocking.
 */
#include "shell/testing/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

#include <utility>

namespace shell::testing {

ScriptedDialogs::Answer ScriptedDialogs::ClickButton(const QString& caption)
{
    return [caption](QDialog& dialog) {
        const auto buttons = dialog.findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) {
            // Only an exact, visible caption matches; with none, the window stays open and
            // ExecModal then rejects it.
            if (button->text() == caption && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        qWarning("ScriptedDialogs: no visible button \"%s\" in %s", qPrintable(caption),
                 qPrintable(dialog.objectName()));
    };
}

ScriptedDialogs::Answer ScriptedDialogs::Accept()
{
    return [](QDialog& dialog) { dialog.done(QDialog::Accepted); };
}

ScriptedDialogs::Answer ScriptedDialogs::Reject()
{
    return [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
}

ScriptedDialogs::Answer ScriptedDialogs::Inspect(std::function<void(QDialog&)> look, Answer then)
{
    return [look = std::move(look), then = std::move(then)](QDialog& dialog) {
        look(dialog);
        then(dialog);
    };
}

void ScriptedDialogs::QueueAnswer(Answer answer)
{
    answers_.push_back(std::move(answer));
}

void ScriptedDialogs::QueueFile(std::optional<QString> path)
{
    files_.push_back(std::move(path));
}

int ScriptedDialogs::ExecModal(QDialog& dialog)
{
    modals_.push_back({dialog.objectName(), dialog.windowTitle()});
    // Preset so that a window closed without done(), or left unanswered, reports Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (answers_.empty()) {
        ++unanswered_;
    } else {
        // Removed before it runs, so a nested window that this answer opens takes the next answer,
        // not this one again.
        const Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(dialog);
    }
    if (dialog.isVisible()) {
        dialog.done(QDialog::Rejected);
    }
    return dialog.result();
}

void ScriptedDialogs::ShowMessage(QWidget*, const QString& title, const QString& text, MessageKind kind)
{
    messages_.push_back({title, text, kind});
}

bool ScriptedDialogs::Execute(FileDialog& dialog, QWidget*)
{
    // Copied before the path is filled in, so the record keeps the request as the code made it.
    fileDialogs_.push_back(dialog);
    if (files_.empty()) {
        ++unanswered_;
        return false;
    }
    const std::optional<QString> path = std::move(files_.front());
    files_.pop_front();
    if (!path) {
        return false;
    }
    dialog.FileName = *path;
    dialog.Files = QStringList{*path};
    return true;
}

} // namespace shell::testing
