/*
 * Builds the size-limit dialog from a limit in bytes and reads the chosen limit back in bytes. The
 * constructor converts the byte limit to megabytes for the spin box and ties the check box to
 * whether the box is enabled. Limit_bytes converts the box's megabytes back to bytes, or gives 0
 * when no limit is chosen.
 */
#include "animclip/TSizeLimitForm.h"

#include "animclip/output/SizeLimit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace animclip {

TSizeLimitForm::TSizeLimitForm(QWidget* parent, qint32 limit_bytes) : QDialog(parent)
{
    setObjectName(QStringLiteral("SizeLimitForm"));
    setWindowTitle(QStringLiteral("GIF Size Limit"));

    chkNoLimit_ = new QCheckBox(QStringLiteral("No limit"), this);
    chkNoLimit_->setObjectName(QStringLiteral("chkNoLimit"));
    edSizeLimit_ = new QDoubleSpinBox(this);
    edSizeLimit_->setObjectName(QStringLiteral("edSizeLimit"));
    // Numbers as the rest of the window writes them, whatever the region.
    edSizeLimit_->setLocale(QLocale::c());
    edSizeLimit_->setDecimals(2);
    // The range comes from the shared smallest and largest limits, so any value the box can hold
    // is already between them when Limit_bytes converts it.
    edSizeLimit_->setRange(kSmallestSizeLimit_bytes / double(kBytesPerMegabyte),
                           kLargestSizeLimit_bytes / double(kBytesPerMegabyte));
    edSizeLimit_->setSingleStep(0.5);
    edSizeLimit_->setSuffix(QStringLiteral(" MB"));

    // Zero or a negative limit means no limit; the box then shows 2.0 MB as a starting value and
    // is disabled, so unchecking offers a usable number.
    const bool none = limit_bytes <= 0;
    chkNoLimit_->setChecked(none);
    edSizeLimit_->setValue(none ? 2.0 : limit_bytes / double(kBytesPerMegabyte));
    edSizeLimit_->setEnabled(!none);
    // Keeps the box enabled exactly when a limit applies.
    connect(chkNoLimit_, &QCheckBox::toggled, edSizeLimit_, [this](bool checked) {
        edSizeLimit_->setEnabled(!checked);
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Largest GIF file:"), edSizeLimit_);
    form->addRow(QString(), chkNoLimit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

qint32 TSizeLimitForm::Limit_bytes() const
{
    if (chkNoLimit_->isChecked()) {
        return 0;
    }
    // Rounds to the nearest byte; with 1 000 000 bytes per megabyte, 2.50 becomes 2 500 000.
    return static_cast<qint32>(std::lround(edSizeLimit_->value() * kBytesPerMegabyte));
}

} // namespace animclip
