#include "fw/core/QuitService.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace fw {
namespace {

std::function<void()>& handler()
{
    static std::function<void()> h;
    return h;
}

} // namespace

void RequestQuit()
{
    if (handler()) {
        handler()();
        return;
    }
    // Queued, so a request made before the event loop runs is not lost.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void SetQuitHandler(std::function<void()> h)
{
    handler() = std::move(h);
}

} // namespace fw
