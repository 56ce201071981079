#pragma once

#include <functional>

namespace fw {

// Asks the program to quit. The default handler queues a quit of the
// running QCoreApplication, so it also works before the event loop starts.
// The application object or a test may install its own handler; an empty
// function restores the default.
void RequestQuit();
void SetQuitHandler(std::function<void()> handler);

} // namespace fw
