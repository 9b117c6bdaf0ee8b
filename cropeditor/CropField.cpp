/*
 * A spin box that holds a real value_ but shows and accepts only whole numbers. Typed text passes
 * validate first, so Qt refuses keystrokes that cannot lead to a number; each accepted edit then
 * reaches userTextEdited, which parses, clamps and stores it. Program writes go through setValue,
 * and the arrows go through stepBy, which rounds before stepping. All text the field writes comes
 * from showValue, so what is shown is always value_ rounded.
 */
#include "cropeditor/CropField.h"

#include "shell/Round.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace cropeditor {

namespace {

// Accepts only text that reads wholly as a signed integer once spaces are trimmed; "12.5", "1e3",
// "" and numbers beyond long long give no value, so a fraction can never be typed.
std::optional<long long> ParseWhole(const QString& text)
{
    bool ok = false;
    const long long number = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// Empty text or a lone sign is what the user passes through on the way to a number; validate calls
// it Intermediate so that keystroke is kept.
bool IsStartOfNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("-") || trimmed == QLatin1String("+");
}

} // namespace

CropField::CropField(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setKeyboardTracking(true);
    // value_ starts at 0, so the field opens showing "0" rather than blank.
    showValue();
    connect(lineEdit(), &QLineEdit::textEdited, this, &CropField::userTextEdited);
    // An unfinished text ("" or "-") left behind shows the value again.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (!ParseWhole(text()))
            showValue();
    });
}

void CropField::setValue(double value)
{
    // A value without a number (a failed computation) leaves the field as it is.
    if (std::isfinite(value))
        value_ = clamped(value);
    // Runs even for a non-finite value, so the text is restored to the held value.
    showValue();
    emit changed();
}

void CropField::setRange(double minimum, double maximum)
{
    minimum_ = minimum;
    // A maximum below the minimum collapses the range to the minimum alone, e.g. setRange(10, 5)
    // accepts only 10; this also keeps std::clamp's lo <= hi requirement.
    maximum_ = std::max(minimum, maximum);
    const double inRange = clamped(value_);
    if (inRange != value_) {
        value_ = inRange;
        showValue();
    }
}

QValidator::State CropField::validate(QString& input, int& /*pos*/) const
{
    if (IsStartOfNumber(input))
        return QValidator::Intermediate;
    // Any other text either parses whole or is refused, so the key that would make "12a" is
    // rejected.
    return ParseWhole(input) ? QValidator::Acceptable : QValidator::Invalid;
}

void CropField::fixup(QString& input) const
{
    // Unparsable text such as a leftover "-" is replaced by the rounded held value; text that
    // parses is left as typed.
    if (!ParseWhole(input))
        input = QString::number(shell::Round(value_));
}

void CropField::stepBy(int steps)
{
    // Steps from the rounded value, so a program-set 638.37 stepped up once becomes 639, not
    // 639.37.
    const double stepped = clamped(static_cast<double>(shell::Round(value_)) + steps);
    // At a bound the clamp returns the current value, and the step is ignored without changed().
    if (stepped == value_)
        return;
    value_ = stepped;
    showValue();
    lineEdit()->selectAll();
    emit changed();
}

QAbstractSpinBox::StepEnabled CropField::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    // Compares the exact value, so a value sitting on the minimum disables stepping down.
    if (value_ > minimum_)
        enabled |= StepDownEnabled;
    if (value_ < maximum_)
        enabled |= StepUpEnabled;
    return enabled;
}

void CropField::userTextEdited(const QString& text)
{
    const std::optional<long long> typed = ParseWhole(text);
    // Unfinished text changes nothing and emits nothing; the old value stays until editing
    // finishes.
    if (!typed)
        return;
    const double asTyped = static_cast<double>(*typed);
    value_ = clamped(asTyped);
    // A number outside the range, e.g. 5000 with maximum 1920, is rewritten to "1920" at once; a
    // number inside it is not rewritten, so the user's text stays as typed.
    if (value_ != asTyped)
        showValue();
    emit changed();
}

void CropField::showValue()
{
    lineEdit()->setText(QString::number(shell::Round(value_)));
}

double CropField::clamped(double value) const
{
    return std::clamp(value, minimum_, maximum_);
}

} // namespace cropeditor
