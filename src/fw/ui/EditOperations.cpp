/*
 * Binds the six Edit menu item names to a text control's operations as menu handlers, each
 * reporting the command as handled.
 */
#include "fw/ui/EditOperations.h"

#include "fw/ui/MenuHandlers.h"

#include <QString>

namespace fw {

void AddEditMenuHandlers(MenuHandlers& handlers, const EditOperations& ops)
{
    const std::pair<const char*, std::function<void()>> items[] = {
        {"EditCut", ops.cut},         {"EditCopy", ops.copy},
        {"EditPaste", ops.paste},     {"EditClear", ops.clear},
        {"EditSelectAll", ops.selectAll}, {"EditUndo", ops.undo},
    };
    for (const auto& [name, op] : items) {
        // op is captured by value, so the handler outlives ops.
        handlers.AddMenuHandler(QString::fromLatin1(name), [op] {
            op();
            return true;
        });
    }
}

} // namespace fw
