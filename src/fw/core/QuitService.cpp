#include "fw/core/QuitService.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace fw {
namespace {

class QueuedQuit final : public QuitService {
public:
    void Quit() override
    {
        // Queued, so a request made before the event loop runs is not lost.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
};

} // namespace

QuitService& QuitService::Standard()
{
    return StandardInstance<QueuedQuit>();
}

void RequestQuit()
{
    QuitService::Current().Quit();
}

} // namespace fw
