/*
 * Supplies the standard lock folder: the runtime location from QStandardPaths, or the temporary
 * folder.
 */
#include "fw/core/LockFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace fw {
namespace {

class RuntimeLockFolder final : public LockFolder {
public:
    QString Path() override
    {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // An empty runtime location means none is known.
        return runtime.isEmpty() ? QDir::tempPath() : runtime;
    }
};

} // namespace

LockFolder& LockFolder::Standard()
{
    return StandardInstance<RuntimeLockFolder>();
}

} // namespace fw
