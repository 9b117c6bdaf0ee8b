#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace shell {

// Turns SIGTERM and SIGINT into a close of the main window on the
// user-interface thread, so a program asked to end runs its close sequence.
// The handler only writes a byte into a pipe (all a signal handler may
// safely do); the pipe's reader closes the window. One per process.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QWidget& window);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

private:
    void Arrived();

    QWidget& window_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace shell
