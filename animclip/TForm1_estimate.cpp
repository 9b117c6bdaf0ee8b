// The estimate of the GIF's size while recording: a worker makes some of
// the recorded frames into GIF frames as the assembly will, and the caption
// shows what the whole GIF is expected to take, refined as the recording
// goes on. The end of the recording hands its last figures to the assembly,
// which may start fitting a size limit from them.
#include "animclip/TForm1.h"

#include "animclip/output/FrameDelay.h"
#include "animclip/output/GifSizeEstimator.h"
#include "animclip/output/RecordingBudget.h"
#include "animclip/output/SizeLimit.h"
#include "shell/CaptionBar.h"

#include <QLabel>
#include <QSpinBox>

namespace animclip {

void TForm1::StartEstimate()
{
    Estimator_.reset();
    const qint64 clip_ms = static_cast<qint64>(state_.ClipEnd) - state_.ClipStart;
    const long long frames = ExpectedFrames(clip_ms, FrameInterval_ms(bsSkinSpinEdit1_->value()));
    try {
        Estimator_ = std::make_unique<GifSizeEstimator>(state_.Recording, CurrentOutputOptions(), frames);
    } catch (const std::system_error&) {
        // No thread to be had: the recording goes on without an estimate.
    }
}

void TForm1::ShowEstimate()
{
    if (!Estimator_) {
        return;
    }
    const auto estimate = Estimator_->Current(static_cast<long long>(RecordedBitmaps_.size()), false);
    if (!estimate) {
        return;
    }
    EstimateText_ = QStringLiteral("GIF \u2248 %1\u2013%2 MB")
                        .arg(MegabytesText(estimate->low_bytes), MegabytesText(estimate->high_bytes));
    SetCaptionText(windowTitle() + QStringLiteral("   ") + EstimateText_);
}

std::optional<long long> TForm1::EndEstimate()
{
    std::optional<long long> bytes;
    if (Estimator_) {
        if (const auto estimate = Estimator_->Current(static_cast<long long>(RecordedBitmaps_.size()), true)) {
            bytes = estimate->middle_bytes;
        }
        Estimator_.reset();
    }
    if (!EstimateText_.isEmpty()) {
        EstimateText_.clear();
        SetCaptionText(windowTitle());
    }
    return bytes;
}

void TForm1::SetCaptionText(const QString& text)
{
    if (auto* label = Caption() ? Caption()->findChild<QLabel*>(QStringLiteral("CaptionLabel")) : nullptr) {
        label->setText(text);
    }
}

} // namespace animclip
