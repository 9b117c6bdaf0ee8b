#pragma once

#include "shell/CodeLineMarks.h"

#include <QString>

#include <optional>

namespace animclip {

// What the assembly, the preview and Save As need from the main window:
// its log and error path, the processing window with its gauge, messages,
// the save dialog, the frame timer and the desktop. ProgramWindowOutputHost
// provides it over the real window; tests record the calls.
class OutputHost {
public:
    virtual ~OutputHost() = default;

    virtual void LogEvent(const QString& message) = 0;
    virtual void LogRaw(const QString& text) = 0;
    // The window's error path. Confirming the error dialog closes the window,
    // whose close frees the recorded frames and the GIF document: after every
    // report the caller tests Closing() and, when it is set, touches nothing.
    virtual void ReportError(const QString& message, const QString& code) = 0;
    virtual bool Closing() const = 0;

    // Shows the processing window (not modal) and lets window messages
    // through until it is on screen, then repaints it.
    virtual void ShowProcessingWindow() = 0;
    virtual void RefreshProcessingWindow() = 0;
    // Sets the gauge (0 to 100) and repaints it at once, without letting
    // other messages through.
    virtual void SetGauge(int percent) = 0;
    // Shows what the processing window is doing now in place of its label.
    virtual void ShowProcessingStep(const QString& text) = 0;
    // Closes the processing window when it is shown.
    virtual void CloseProcessingWindow() = 0;

    // A warning with an OK button.
    virtual void ShowWarning(const QString& text) = 0;
    // A plain message with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // Runs the save dialog ("Save Avatar", "GIF files|*.gif") with an empty
    // file name; nullopt when the user cancels.
    virtual std::optional<QString> AskSaveFileName() = 0;
    // Stops the frame grab timer.
    virtual void DisableFrameTimer() = 0;

    // The user's application-data folder; empty when the system has none.
    virtual QString ApplicationDataFolder() = 0;
    // Opens a file with its associated program (a page in the browser).
    virtual void OpenDocument(const QString& path) = 0;

    template <class... Values>
    void ReportError(const shell::clm::Mark& mark, const Values&... values)
    {
        ReportError(shell::clm::MessageOf(mark, values...), shell::clm::CodeOf(mark));
    }
};

} // namespace animclip
