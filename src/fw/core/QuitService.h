#pragma once

#include "fw/core/Service.h"

namespace fw {

// Asks the program to quit. The standard service queues a quit of the
// running QCoreApplication, so it also works before the event loop starts;
// the application object installs its own Quit while it lives.
class QuitService : public Service<QuitService> {
public:
    virtual void Quit() = 0;

    static QuitService& Standard();
};

void RequestQuit();

} // namespace fw
