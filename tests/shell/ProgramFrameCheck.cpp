/*
 * Shows a program window and then closes it, checking each visible part against the given facts.
 * VerifyStartAndClose builds the forms, waits until the window is exposed, and compares the
 * caption, caption buttons, menu titles, client size and status label. It then clicks Close and
 * checks the window is hidden, the last log line, the stored userid and that no modal dialog
 * opened.
 */
#include "ProgramFrameCheck.h"

#include "shell/CaptionBar.h"
#include "shell/ProgramStart.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

void VerifyStartAndClose(shell::ProgramWindow& window, ShellHarness& harness, const ProgramFrameFacts& facts)
{
    // The forms are built before showing, so the exposed window already holds the children looked
    // up by name below.
    shell::CreateForms(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.Caption()->findChild<QLabel*>(QStringLiteral("CaptionLabel"))->text(), facts.caption);
    // Each button's object name doubles as the failure message.
    for (const char* button : {"SupportButton", "MinimizeButton", "CloseButton"}) {
        QVERIFY2(window.Caption()->findChild<QPushButton*>(QLatin1String(button))->isVisible(), button);
    }
    QStringList menus;
    // Titles are gathered in menu order, so a reordered menu fails the comparison.
    for (const QAction* action : window.MainMenu()->actions()) {
        menus << action->text();
    }
    QCOMPARE(menus, facts.menuTitles);
    QCOMPARE(window.ClientArea()->size(), QSize(639, 429));

    auto* label = window.findChild<QLabel*>(QStringLiteral("LabelStatus"));
    QVERIFY(label);
    QCOMPARE(label->text(), facts.status);
    QCOMPARE(label->isVisible(), facts.statusShown);
    // At its place, at least as wide as designed (a window may widen it so
    // that longer texts read whole).
    QCOMPARE(label->geometry().topLeft(), QPoint(296, 389));
    QCOMPARE(label->height(), 21);
    QVERIFY2(label->width() >= 97, qPrintable(QString::number(label->width())));
    QVERIFY(window.GettingStartedPanel()->isVisible());
    QVERIFY(!window.GettingStartedImage()->pixmap().isNull());
    QVERIFY(harness.dialogs.Messages().empty());

    // The frameless window is closed through its caption's own Close button.
    QTest::mouseClick(window.Caption()->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);

    QVERIFY(!window.isVisible());
    // The close line must be the very last line logged, behind the time prefix.
    QCOMPARE(window.Log().Lines().back(), kTimePrefix + facts.closeLine);
    QCOMPARE(StoredValue(QStringLiteral("userid")).toInt(), window.userid());
    QVERIFY(harness.dialogs.Modals().empty());
}
