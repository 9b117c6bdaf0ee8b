// The output settings (frame rate, GIF size, alternation), and the GIF size
// a recording may use.
#include "animclip/TForm1.h"

#include "animclip/GifSizeText.h"
#include "shell/Round.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTimer>

namespace animclip {

void TForm1::bsSkinSpinEdit1Change()
{
    LogEvent(QStringLiteral(" ---> Frame Rate is changed (Output Settings)."));
    Timer1_->setInterval(static_cast<int>(shell::Round(1000.0 / bsSkinSpinEdit1_->value())));
}

void TForm1::spSkinComboBox2Change()
{
    // The text is read when a recording starts.
    LogEvent(QStringLiteral(" ---> Avatar Size is changed (Output Settings)."));
}

void TForm1::spSkinCheckRadioBox3Click()
{
    // Read when the GIF is assembled.
    LogEvent(QStringLiteral(" ---> Alternate direct & back animation is changed: ") +
             (spSkinCheckRadioBox3_->isChecked() ? QStringLiteral("-1") : QStringLiteral("0")) +
             QStringLiteral("(Output Settings)."));
}

// --- the GIF size -----------------------------------------------------------

std::optional<int> TForm1::GetGetWidthFromRes(const QString& res)
{
    const GifSide width = GifWidthOfText(res);
    if (width.conversionFailed) {
        ReportError(shell::clm::CLM_GetGetWidthFromRes);
    }
    return width.value;
}

std::optional<int> TForm1::GetGetHeightFromRes(const QString& res)
{
    const GifSide height = GifHeightOfText(res);
    if (height.conversionFailed) {
        ReportError(shell::clm::CLM_GetGetHeightFromRes);
    }
    return height.value;
}

std::optional<QSize> TForm1::GifSizeForRecording()
{
    const QString text = spSkinComboBox2_->currentText();
    // A failed conversion is reported (and the report closes the program):
    // nothing more is read and nothing is recorded.
    const GifSide width = GifWidthOfText(text);
    if (width.conversionFailed) {
        ReportError(shell::clm::CLM_GetGetWidthFromRes);
        return std::nullopt;
    }
    const GifSide height = GifHeightOfText(text);
    if (height.conversionFailed) {
        ReportError(shell::clm::CLM_GetGetHeightFromRes);
        return std::nullopt;
    }
    // No width, or a size no GIF can or should have (a side of zero or
    // below, or so large that the recorded frames would fill the memory).
    if (!width.value || !height.value || !GifSizeAccepted(QSize(*width.value, *height.value))) {
        RefuseWithWarning(GifSizeRefusal(text));
        return std::nullopt;
    }
    return QSize(*width.value, *height.value);
}

} // namespace animclip
