#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

namespace animclip {

// The small dialog of "GIF Size Limit...": a size in megabytes (1 MB being
// 1 000 000 bytes, the smaller of the two readings, so a GIF that keeps to
// it keeps to either), or no limit at all.
class TSizeLimitForm : public QDialog {
    Q_OBJECT
public:
    // Shows `limit_bytes` (0: no limit).
    TSizeLimitForm(QWidget* parent, qint32 limit_bytes);

    // The limit chosen, in bytes; 0 when "No limit" is checked.
    qint32 Limit_bytes() const;

    QCheckBox* chkNoLimit() const { return chkNoLimit_; }
    QDoubleSpinBox* edSizeLimit() const { return edSizeLimit_; }

private:
    QCheckBox* chkNoLimit_;
    QDoubleSpinBox* edSizeLimit_;
};

} // namespace animclip
