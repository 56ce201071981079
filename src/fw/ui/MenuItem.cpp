/*
 * Builds the Qt side of a menu tree only on demand: QtAction and QtMenu create the QAction or
 * QMenu at first request, and the setters push their state into them only once they exist. An item
 * with children appears as its submenu, a leaf as its action. A triggered action goes to
 * Application::DispatchMenu, or, with no application, to the item's own OnAction and then
 * DefaultAction. A menu about to open asks the application to UpdateMenus. While a contextual menu
 * runs, gInPopUp silences both paths, and ChooseFromQMenu finds the chosen leaf by comparing
 * actions.
 */
#include "fw/ui/MenuItem.h"

#include "fw/ui/Application.h"
#include "fw/ui/AppleMenuItem.h"
#include "fw/ui/Guard.h"
#include "fw/ui/QuitMenuItem.h"
#include "fw/ui/Services.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace fw {
namespace {

// While a contextual menu is up, its actions answer the menu, not the
// application's dispatch.
bool gInPopUp = false;

void addToQMenu(QMenu* menu, MenuItem* item)
{
    // The choice is made by the child count at the moment of adding.
    if (item->Count() > 0)
        menu->addMenu(item->QtMenu());
    else
        menu->addAction(item->QtAction());
}

} // namespace

MenuItem::MenuItem(const QString& name, const QString& text) : mName(name), mText(text) {}

MenuItem::~MenuItem()
{
    // Clearing here destroys the children before mMenu, which as the last declared member would
    // otherwise be destroyed first.
    mChildren.clear();
    // A menu widget must not outlive the application object.
    if (mMenu && !QCoreApplication::instance())
        (void)mMenu.release();
}

void MenuItem::SetText(const QString& text)
{
    mText = text;
    updateActionText();
    if (mMenu)
        mMenu->setTitle(text);
}

void MenuItem::SetKeyboardShortcut(const QString& shortcut)
{
    mShortcut = shortcut;
    updateActionText();
}

void MenuItem::SetEnabled(bool on)
{
    mEnabled = on;
    if (mAction)
        mAction->setEnabled(on);
}

void MenuItem::SetVisible(bool on)
{
    mVisible = on;
    if (mAction)
        mAction->setVisible(on);
    if (mMenu)
        mMenu->menuAction()->setVisible(on);
}

void MenuItem::SetChecked(bool on)
{
    mChecked = on;
    applyChecked();
}

void MenuItem::applyChecked()
{
    if (!mAction)
        return;
    // Checkability is only ever switched on, so an item checked once keeps a checkable action
    // after SetChecked(false).
    if (mChecked)
        mAction->setCheckable(true);
    mAction->setChecked(mChecked);
}

void MenuItem::updateActionText()
{
    if (!mAction)
        return;
    // A text of "-" turns the action into a separator, also when SetText sets it later.
    mAction->setSeparator(IsSeparator());
    if (!IsSeparator()) {
        // The shortcut is shown after a tab; fw matches the keys itself.
        mAction->setText(mShortcut.isEmpty() ? mText : mText + QLatin1Char('\t') + mShortcut);
    }
}

MenuItem* MenuItem::Append(std::unique_ptr<MenuItem> item)
{
    MenuItem* raw = item.get();
    raw->mParentItem = this;
    mChildren.push_back(std::move(item));
    // Without a built menu nothing is added now; QtMenu adds every child when it is first built.
    if (mMenu)
        addToQMenu(mMenu.get(), raw);
    return raw;
}

MenuItem* MenuItem::Item(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return mChildren[size_t(index)].get();
}

MenuItem* MenuItem::Child(const QString& name) const
{
    for (const auto& c : mChildren)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

// Unlike ForEach, this item itself is tested first; the search is depth first and the first match
// wins.
MenuItem* MenuItem::FindItem(const QString& name)
{
    if (mName == name)
        return this;
    for (const auto& c : mChildren)
        if (MenuItem* found = c->FindItem(name))
            return found;
    return nullptr;
}

void MenuItem::ForEach(const std::function<void(MenuItem&)>& f)
{
    for (const auto& c : mChildren) {
        // Pre-order: each item is visited before its own children.
        f(*c);
        c->ForEach(f);
    }
}

QAction* MenuItem::QtAction()
{
    // An item with children answers its menu's action, building the QMenu if needed, and never
    // makes mAction.
    if (!mChildren.empty())
        return QtMenu()->menuAction();
    if (!mAction) {
        // Parented to this item, so Qt deletes the action with it; the QPointer then reads null.
        mAction = new QAction(this);
        mAction->setEnabled(mEnabled);
        mAction->setVisible(mVisible);
        applyChecked();
        updateActionText();
        QObject::connect(mAction, &QAction::triggered, this, [this] {
            // A checkable action turns its mark over when triggered; the
            // mark stays what the program set.
            if (mAction->isCheckable())
                mAction->setChecked(mChecked);
            // In a contextual menu the choice comes back from exec in ChooseFromQMenu instead.
            if (gInPopUp)
                return;
            Guarded([this] {
                if (Application* app = Application::Instance())
                    app->DispatchMenu(*this);
                else if (!OnAction())
                    DefaultAction();
            });
        });
    }
    return mAction;
}

QMenu* MenuItem::QtMenu()
{
    if (!mMenu) {
        // No parent widget: the menu is owned by mMenu alone.
        mMenu = std::make_unique<QMenu>(mText);
        mMenu->menuAction()->setVisible(mVisible);
        for (const auto& c : mChildren)
            addToQMenu(mMenu.get(), c.get());
        QObject::connect(mMenu.get(), &QMenu::aboutToShow, this, [this] {
            if (gInPopUp)
                return;
            Guarded([] {
                if (Application* app = Application::Instance())
                    app->UpdateMenus();
            });
        });
    }
    return mMenu.get();
}

MenuItem* MenuItem::PopUp(int globalX, int globalY)
{
    // Every item below this one gets its enable handler before the service shows anything.
    ForEach([](MenuItem& m) { m.OnEnableMenu(); });
    return ContextMenuService::Current().Choose(*this, QPoint(globalX, globalY));
}

// Shows the root's children in a temporary modal QMenu made of the items' own actions and menus.
// It answers nullptr when the menu is dismissed.
MenuItem* ChooseFromQMenu(MenuItem& root, QPoint globalPos)
{
    QMenu menu;
    for (int i = 0; i < root.Count(); ++i)
        addToQMenu(&menu, root.Item(i));
    gInPopUp = true;
    QAction* chosen = menu.exec(globalPos);
    gInPopUp = false;
    if (!chosen)
        return nullptr;
    MenuItem* found = nullptr;
    root.ForEach([&](MenuItem& m) {
        // Only leaves are compared, so QtAction builds no menus for parents, and the first match
        // is kept.
        if (!found && m.Count() == 0 && m.QtAction() == chosen)
            found = &m;
    });
    return found;
}

bool QuitMenuItem::DefaultAction()
{
    if (Application* app = Application::Instance()) {
        app->Quit();
        return true;
    }
    // Without an application nothing quits, and false tells the caller the item went unhandled.
    return false;
}

} // namespace fw
