/*
 * Turns SIGINT and SIGTERM into a Qt signal through a pipe: the handler writes the signal number
 * as one byte, and a notifier on the read end calls ReadPipe on the event loop thread.
 */
#include "media/convert/tool/StopSignals.h"

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace media {

namespace {

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_signalsSeen = 0;

// Async-signal-safe: a byte into the pipe, or the default action.
extern "C" void OnStopSignal(int signalNumber)
{
    if (g_signalsSeen != 0) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    g_signalsSeen = 1;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The write end is non-blocking, so a full pipe drops the byte instead of blocking the
    // handler.
    const ssize_t written = ::write(g_pipe[1], &byte, 1);
    (void)written;
}

} // namespace

StopSignals::StopSignals()
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGINT, &action, nullptr) != 0 || ::sigaction(SIGTERM, &action, nullptr) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &StopSignals::ReadPipe);
}

StopSignals::~StopSignals()
{
    // Handlers go back to the default before the pipe is closed, so none writes into a closed
    // descriptor.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    notifier_.reset();
    for (int& end : g_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void StopSignals::ReadPipe()
{
    unsigned char byte = 0;
    // Drains every byte so the notifier stops firing; only the first byte ever emits Requested.
    while (::read(g_pipe[0], &byte, 1) == 1) {
        if (received_ == 0) {
            received_ = byte;
            emit Requested(byte);
        }
    }
}

} // namespace media
