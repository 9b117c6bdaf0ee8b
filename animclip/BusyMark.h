#pragma once

namespace animclip {

// Sets a busy mark (a timer's Tag, StepBusy) for the life of a handler and
// clears it on every way out, after a failure too.
template <class Mark>
class BusyMark {
public:
    BusyMark(Mark& mark, Mark busy, Mark idle) : mark_(mark), idle_(idle) { mark_ = busy; }
    ~BusyMark() { mark_ = idle_; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    Mark& mark_;
    Mark idle_;
};

} // namespace animclip
