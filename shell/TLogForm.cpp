/*
 * Builds the resizable Events Log window: a read-only text box above a right-aligned OK button in
 * box layouts, so the text area takes any extra size. Fill replaces the whole text from a list of
 * lines, and Text reads it back. OK emits OkClicked before accepting, so receivers run while the
 * dialog is still open.
 */
#include "shell/TLogForm.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

TLogForm::TLogForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LogForm"));
    setWindowTitle(QStringLiteral("Events Log"));
    setSizeGripEnabled(true);

    mmoLog_ = new QPlainTextEdit(this);
    mmoLog_->setObjectName(QStringLiteral("mmoLog"));
    mmoLog_->setReadOnly(true);
    // No wrapping, with both scroll bars always shown, keeps each log entry on one row.
    mmoLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoLog_->setFont(QFont(QStringLiteral("Arial")));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setFixedSize(75, 25);
    connect(ok, &QPushButton::clicked, this, [this] {
        emit OkClicked();
        accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(mmoLog_);
    layout->addLayout(buttons);

    resize(412, 358);
}

void TLogForm::Fill(const QStringList& lines)
{
    mmoLog_->clear();
    // Lines are joined by newlines, so an empty list leaves the box empty.
    mmoLog_->setPlainText(lines.join(u'\n'));
}

QString TLogForm::Text() const
{
    return mmoLog_->toPlainText();
}

} // namespace shell
