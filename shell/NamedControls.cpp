/*
 * Factories that create named buttons and menu actions, parented so that Qt deletes them with
 * their parent, and that pair a Start button and a Stop button on one spot.
 */
#include "shell/NamedControls.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QRect>

namespace shell {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

StartStopButtons MakeStartStopButtons(QWidget* parent, const QRect& place, const QString& startHint)
{
    StartStopButtons buttons{MakeButton(parent, "StartConvertButton", QStringLiteral("Start"), startHint),
                             MakeButton(parent, "StopConvertButton", QStringLiteral("Stop  "))};
    QFont big = buttons.start->font();
    big.setBold(true);
    // Both buttons share one rectangle and a bold font, so hiding one and showing the other swaps
    // them in place.
    for (QPushButton* button : {buttons.start, buttons.stop}) {
        button->setGeometry(place);
        button->setFont(big);
    }
    buttons.stop->hide();
    return buttons;
}

QAction* MakeAction(QObject* parent, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    return action;
}

void ShowKeyInMenu(QAction* action, const QKeySequence& keys)
{
    action->setShortcut(keys);
    // WidgetShortcut limits the keys to the widget holding the action, leaving the window's key
    // handler to run the command.
    action->setShortcutContext(Qt::WidgetShortcut);
}

} // namespace shell
