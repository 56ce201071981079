#pragma once

#include "fw/ui/RaiseEvent.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace fw {

// A menu, menu item or separator ("-"). Each item owns one QAction, which
// every window's QMenuBar shows, so a bar is shared by its items' names.
// Items own their children.
class MenuItem : public QObject {
public:
    explicit MenuItem(const QString& name = QString(), const QString& text = QString());
    ~MenuItem() override;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Name() const { return mName; }
    void SetName(const QString& name) { mName = name; }
    QString Text() const { return mText; }
    void SetText(const QString& text);
    bool IsSeparator() const { return mText == QLatin1String("-"); }
    // "Ctrl+N", "Ctrl+Shift+N"; empty for none.
    QString KeyboardShortcut() const { return mShortcut; }
    void SetKeyboardShortcut(const QString& shortcut);
    bool AutoEnabled() const { return mAutoEnabled; }
    void SetAutoEnabled(bool on) { mAutoEnabled = on; }
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool on);
    bool Visible() const { return mVisible; }
    void SetVisible(bool on);
    // Shown with a check mark. Only code sets it: choosing the item leaves
    // it as it is.
    bool Checked() const { return mChecked; }
    void SetChecked(bool on);

    // Takes ownership; answers the item.
    MenuItem* Append(std::unique_ptr<MenuItem> item);
    template <class T = MenuItem, class... Args>
    T* AppendNew(Args&&... args)
    {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = p.get();
        Append(std::move(p));
        return raw;
    }
    int Count() const { return int(mChildren.size()); }
    MenuItem* Item(int index) const;
    // A direct child by name.
    MenuItem* Child(const QString& name) const;
    // This item or any item below it by name.
    MenuItem* FindItem(const QString& name);
    MenuItem* ParentItem() const { return mParentItem; }
    // Every item below this one, depth first.
    void ForEach(const std::function<void(MenuItem&)>& f);

    QAction* QtAction();
    // The drop-down menu of an item that has children.
    QMenu* QtMenu();

    // Events: the bound handler, or the subclass's override.
    std::function<bool()> Action;
    std::function<void()> EnableMenu;
    virtual bool OnAction() { return RaiseEvent(Action); }
    virtual void OnEnableMenu() { RaiseEvent(EnableMenu); }
    // What the framework does when nothing handled the item.
    virtual bool DefaultAction() { return false; }

    // Shows the item's children as a contextual menu (fw::ContextMenuService);
    // raises EnableMenu on each first. Answers the chosen item or nullptr.
    MenuItem* PopUp(int globalX, int globalY);

private:
    void applyChecked();
    void updateActionText();

    QString mName;
    QString mText;
    QString mShortcut;
    bool mAutoEnabled = true;
    bool mEnabled = true;
    bool mVisible = true;
    bool mChecked = false;
    MenuItem* mParentItem = nullptr;
    std::vector<std::unique_ptr<MenuItem>> mChildren;
    QPointer<QAction> mAction;
    std::unique_ptr<QMenu> mMenu;
};

} // namespace fw
