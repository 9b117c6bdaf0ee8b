#pragma once

#include <QAbstractSpinBox>

#include <limits>

namespace cropeditor {

// A whole-number spin edit that holds a real value.
//
// The field shows its value rounded to the nearest integer, ties to the even
// neighbour (638.37 shows as 638, 62.5 as 62). A value the program sets keeps
// its fraction until the user types over it or steps it. Typed and stepped
// values are whole numbers.
//
// Every change announces itself through changed(), synchronously: a program
// write always does, even when it writes the value the field already holds,
// so that a flag raised before the write is always consumed by that write's
// own change event and never swallows the user's next edit. A user edit does
// whenever the text reads as a number.
//
// With a range, every value set or typed is clamped into it, and a typed
// number outside it is replaced by the bound at once.
class CropField : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit CropField(QWidget* parent = nullptr);

    double value() const { return value_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }

    // A program write: see above.
    void setValue(double value);

    // Narrows the accepted values; the current value is clamped without a
    // change event (the caller is about to write its own values).
    void setRange(double minimum, double maximum);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

signals:
    void changed();

protected:
    StepEnabled stepEnabled() const override;

private:
    void userTextEdited(const QString& text);
    void showValue();
    double clamped(double value) const;

    double value_ = 0;
    // Unranged, the field holds what an integer spin edit can.
    double minimum_ = std::numeric_limits<int>::min();
    double maximum_ = std::numeric_limits<int>::max();
};

} // namespace cropeditor
