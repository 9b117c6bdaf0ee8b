#pragma once

#include "animclip/output/OutputHost.h"

#include <functional>

namespace shell {
class ProgramWindow;
}

namespace animclip {

// OutputHost over the program's main window: its log, error path, closing
// flag, processing window (TProcForm), dialogs, save dialog dlgSave,
// application-data folder and desktop. The window's frame timer is stopped
// through `disableTimer1`.
class ProgramWindowOutputHost final : public OutputHost {
public:
    ProgramWindowOutputHost(shell::ProgramWindow& window, std::function<void()> disableTimer1);

    void LogEvent(const QString& message) override;
    void LogRaw(const QString& text) override;
    void ReportError(const QString& message, const QString& code) override;
    using OutputHost::ReportError;
    bool Closing() const override;

    void ShowProcessingWindow() override;
    void RefreshProcessingWindow() override;
    void SetGauge(int percent) override;
    void ShowProcessingStep(const QString& text) override;
    void CloseProcessingWindow() override;

    void ShowWarning(const QString& text) override;
    void ShowMessage(const QString& text) override;
    std::optional<QString> AskSaveFileName() override;
    void DisableFrameTimer() override;

    QString ApplicationDataFolder() override;
    void OpenDocument(const QString& path) override;

private:
    shell::ProgramWindow& window_;
    std::function<void()> disableTimer1_;
    // The processing window's own label text, while a step shows instead.
    std::optional<QString> procLabelText_;
};

} // namespace animclip
