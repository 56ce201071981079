#pragma once

namespace fw {

// Long loops yield here once per pass. Everything runs on the one UI thread
// and nothing may re-enter an event handler, so it does nothing.
inline void BackgroundTask() {}

} // namespace fw
