/*
 * Turns the four flags into the enabled state of the six Edit menu items, finding each item by
 * name and checking the clipboard's text for Paste.
 */
#include "fw/ui/EditMenuState.h"

#include "fw/ui/Application.h"
#include "fw/ui/MenuItem.h"

#include <QClipboard>
#include <QGuiApplication>

namespace fw {
namespace {

void enableItem(const char* name, bool on)
{
    // A name with no menu item is skipped.
    if (MenuItem* item = FindMenuItem(QString::fromLatin1(name)))
        item->SetEnabled(on);
}

} // namespace

void EditMenuState::EnableItems() const
{
    enableItem("EditCut", selected && writable);
    enableItem("EditCopy", selected);
    enableItem("EditClear", selected && writable);
    const QClipboard* clip = QGuiApplication::clipboard();
    enableItem("EditPaste", writable && clip && !clip->text().isEmpty());
    enableItem("EditSelectAll", hasText);
    enableItem("EditUndo", writable && canUndo);
}

} // namespace fw
