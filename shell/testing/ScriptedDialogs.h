#pragma once

#include "shell/Dialogs.h"
#include "shell/FileDialog.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace shell::testing {

// Test double of Dialogs. Windows run with ExecModal are really shown
// (offscreen in tests) and answered by the next queued Answer, which acts on
// the live window, for example by clicking its OK button; the window's result
// code is returned. A window that finds no answer, or is still open after
// its answer, ends as Rejected. File dialogs take the next queued path (or
// a cancel); message boxes are only recorded.
class ScriptedDialogs final : public Dialogs {
public:
    using Answer = std::function<void(QDialog&)>;

    struct ModalRecord {
        QString objectName;
        QString title;
    };
    struct MessageRecord {
        QString title;
        QString text;
        MessageKind kind;
    };

    // Ready-made answers.
    static Answer ClickButton(const QString& caption); // a real mouse click
    static Answer Accept();
    static Answer Reject();
    // Runs `look` on the window (to read it), then `then`.
    static Answer Inspect(std::function<void(QDialog&)> look, Answer then);

    void QueueAnswer(Answer answer);
    void QueueFile(std::optional<QString> path); // nullopt: the user cancels

    int ExecModal(QDialog& dialog) override;
    void ShowMessage(QWidget* parent, const QString& title, const QString& text, MessageKind kind) override;
    bool Execute(FileDialog& dialog, QWidget* parent) override;

    const std::vector<ModalRecord>& Modals() const { return modals_; }
    const std::vector<MessageRecord>& Messages() const { return messages_; }
    const std::vector<FileDialog>& FileDialogsRun() const { return fileDialogs_; }
    int Unanswered() const { return unanswered_; }
    bool AllAnswersUsed() const { return answers_.empty() && files_.empty(); }

private:
    std::deque<Answer> answers_;
    std::deque<std::optional<QString>> files_;
    std::vector<ModalRecord> modals_;
    std::vector<MessageRecord> messages_;
    std::vector<FileDialog> fileDialogs_;
    int unanswered_ = 0;
};

} // namespace shell::testing
