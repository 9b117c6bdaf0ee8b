// Records what a player tells: states in order, positions with the time they
// came and whether they came on the user-interface thread.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include "media/engine/MediaInfo.h"
#include "media/engine/PlayerState.h"
#include "media/qt/MediaPlayer.h"

struct PositionEvent {
    qint64 position_us = 0;
    qint64 at_ms = 0;
    bool onUiThread = false;
};

class PlayerEventLog : public QObject {
    Q_OBJECT
public:
    explicit PlayerEventLog(media::MediaPlayer& player);

    QList<media::PlayerState> states;
    QList<PositionEvent> positions;
    QList<media::MediaInfo> opened;
    QStringList failures;
    int pictures = 0;
    bool allOnUiThread = true;

    bool HasState(media::PlayerState state) const { return states.contains(state); }
    // Largest gap between two position events from `from_ms` to `to_ms`.
    qint64 LargestPositionGap_ms(qint64 from_ms, qint64 to_ms) const;
    void Clear();

private:
    void Note();
    QElapsedTimer clock_;
};
