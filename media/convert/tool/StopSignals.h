#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace media {

// SIGINT and SIGTERM as a request to stop: the first one is written into a
// pipe by the handler (nothing else happens inside it) and comes out as
// `Requested` on the thread of the event loop; a second one ends the process
// at once, by the default action of that signal.
class StopSignals : public QObject {
    Q_OBJECT
public:
    StopSignals();
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the pipe or the handlers could not be set up.
    bool Installed() const { return notifier_ != nullptr; }
    // The first signal received, 0 before one came.
    int Received() const { return received_; }

signals:
    void Requested(int signalNumber);

private:
    void ReadPipe();

    std::unique_ptr<QSocketNotifier> notifier_;
    int received_ = 0;
};

} // namespace media
