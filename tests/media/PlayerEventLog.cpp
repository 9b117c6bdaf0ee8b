/*
 * Subscribes to a media player's signals and appends each one to public lists in the order it
 * arrives. Position events are stamped with the milliseconds since construction and with whether
 * they came on the application's main thread. Every handler first calls Note, which clears
 * allOnUiThread as soon as any signal is handled off that thread. Clear empties the lists and the
 * picture count but leaves that flag and the clock as they are.
 */
#include "PlayerEventLog.h"

#include <QCoreApplication>
#include <QThread>

PlayerEventLog::PlayerEventLog(media::MediaPlayer& player)
{
    // The clock starts here, so every at_ms counts from the log's construction and not from when
    // the file was opened.
    clock_.start();
    connect(&player, &media::MediaPlayer::StateChanged, this, [this](media::PlayerState state) {
        Note();
        states.append(state);
    });
    connect(&player, &media::MediaPlayer::PositionChanged, this, [this](qint64 position_us) {
        Note();
        positions.append(PositionEvent{position_us, clock_.elapsed(),
                                       QThread::currentThread() == QCoreApplication::instance()->thread()});
    });
    connect(&player, &media::MediaPlayer::FileOpened, this, [this](const media::MediaInfo& info) {
        Note();
        opened.append(info);
    });
    connect(&player, &media::MediaPlayer::PictureChanged, this, [this] {
        Note();
        ++pictures;
    });
    connect(&player, &media::MediaPlayer::PlaybackFailed, this, [this](const QString& message) {
        Note();
        failures.append(message);
    });
}

// Once cleared, the flag stays false: no code path sets it back to true, not even Clear.
void PlayerEventLog::Note()
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        allOnUiThread = false;
}

// Skips events outside the window, then measures from from_ms to the first event, between
// neighbouring events, and from the last event to to_ms. For example, from 0 to 300 with events at
// 50, 100 and 250 gives gaps 50, 50, 150 and 50, so the result is 150. With no event in the window
// the result is to_ms - from_ms. The events are expected in arrival order, which the steady clock
// keeps ascending.
qint64 PlayerEventLog::LargestPositionGap_ms(qint64 from_ms, qint64 to_ms) const
{
    qint64 largest = 0;
    qint64 previous = from_ms;
    for (const PositionEvent& event : positions) {
        if (event.at_ms < from_ms || event.at_ms > to_ms)
            continue;
        largest = std::max(largest, event.at_ms - previous);
        previous = event.at_ms;
    }
    return std::max(largest, to_ms - previous);
}

void PlayerEventLog::Clear()
{
    states.clear();
    positions.clear();
    opened.clear();
    failures.clear();
    pictures = 0;
}
