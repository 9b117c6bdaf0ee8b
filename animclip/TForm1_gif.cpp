// The GIF document and what is done with it: created with the window, built
// anew from the recorded frames at the end of every recording, shown again
// with Preview, written anywhere with Save As, and released at the close.
#include "animclip/TForm1.h"

#include "animclip/BusyMark.h"
#include "animclip/output/GifAssembly.h"
#include "animclip/output/PreviewResult.h"
#include "animclip/output/ProgramWindowOutputHost.h"
#include "animclip/output/SaveAvatarAs.h"
#include "cropeditor/CropEditor.h"
#include "gifencoder/TGIFDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <exception>

namespace animclip {

// Right after the shell has applied the command line to its menus, before
// the dialogs get their start folders.
void TForm1::CreateProgramObjects()
{
    try {
        FImage_ = std::make_unique<gif::TGIFDocument>();
    } catch (const std::exception&) {
        // The window comes up without a document; Preview and Save As then
        // find no GIF.
        ReportError(shell::clm::CLM_Img);
    }
}

void TForm1::StopConvertButtonClick()
{
    LogEvent(QStringLiteral(" ---> Stop is clicked."));
    StopButtonClick();
    if (Closing()) {
        return;
    }
    Timer1_->stop();
    // The worker's last figures; it ends before the assembly takes the cores.
    const std::optional<long long> estimated_bytes = EndEstimate();
    SetStatus(QStringLiteral("Status: Conversion done"), Qt::black);
    StopConvertButton_->hide();
    cropEditor_->setcropareavisible(true);

    // The processing window lets messages through while it comes up; a Start
    // clicked then must not take the frames away from the assembly.
    const BusyMark assembling(Assembling_, true, false);
    GifAssembly assembly(*OutputHost_, state_.Recording, CurrentOutputOptions());
    assembly.SetSizeLimit(GifSizeLimit());
    assembly.SetEstimatedBytes(estimated_bytes);
    const QString folder = assembly.Run(FImage_, RecordedBitmaps_);
    // A confirmed error report has closed the window: nothing more to keep.
    if (Closing()) {
        return;
    }
    if (!folder.isEmpty()) {
        state_.ResultFolder = folder;
    }
}

OutputOptions TForm1::CurrentOutputOptions() const
{
    OutputOptions options;
    options.Alternation = spSkinCheckRadioBox3_->isChecked();
    options.LoopAnimation = bsSkinCheckRadioBox1_->isChecked();
    options.TransparentOutside = spSkinCheckRadioBox2_->isChecked();
    options.GrayscalePalette = spSkinCheckRadioBox1_->isChecked();
    options.DitheringIndex = spSkinComboBox1_->currentIndex();
    options.FrameRate_fps = bsSkinSpinEdit1_->value();
    return options;
}

void TForm1::PreviewButtonClick()
{
    LogEvent(QStringLiteral(" ---> Preview is clicked"));
    const QString folder = PreviewResult(*OutputHost_, FImage_.get());
    if (!Closing() && !folder.isEmpty()) {
        state_.ResultFolder = folder;
    }
}

void TForm1::SaveButtonClick()
{
    SaveAvatarAs(*OutputHost_, FImage_.get());
}

} // namespace animclip
