// Waiting for what this thread was told to do before now.
#pragma once

namespace testsupport {

// Delivers every event posted to the calling thread before the call: a
// marker is posted behind them and the loop runs until it comes. False when
// it has not come after `timeout_ms`.
bool DeliverPostedEvents(int timeout_ms = 10000);

} // namespace testsupport
