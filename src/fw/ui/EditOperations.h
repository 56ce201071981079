#pragma once

#include <functional>

namespace fw {

class MenuHandlers;

// What a text control does for the Edit menu's items. Each one acts on the
// control's widget if it has one and is quietly nothing otherwise.
struct EditOperations {
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> clear;
    std::function<void()> selectAll;
    std::function<void()> undo;
};

// Registers the Edit menu's Cut, Copy, Paste, Clear, Select All and Undo on
// a text control: each runs its operation and counts as handled.
void AddEditMenuHandlers(MenuHandlers& handlers, const EditOperations& ops);

} // namespace fw
