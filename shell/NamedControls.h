#pragma once

#include <QString>

class QAction;
class QKeySequence;
class QObject;
class QPushButton;
class QRect;
class QWidget;

namespace shell {

// Controls of the program windows carry the object names their handlers and
// tests look them up by.

// A push button with its caption and hint; it takes the keyboard only by Tab,
// so a click leaves the keyboard where it was.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});

// The big "Start" button and the "Stop  " button that takes its place while
// the job it started runs (hidden until then), both at `place`.
struct StartStopButtons {
    QPushButton* start;
    QPushButton* stop;
};
StartStopButtons MakeStartStopButtons(QWidget* parent, const QRect& place, const QString& startHint = {});

// A menu command with its caption.
QAction* MakeAction(QObject* parent, const char* name, const QString& caption);

// Shows `keys` beside the command in its menu. The window's own key handler
// runs the command (so a key typed into a field stays there); the keys act on
// the action only while its open menu has the keyboard.
void ShowKeyInMenu(QAction* action, const QKeySequence& keys);

} // namespace shell
