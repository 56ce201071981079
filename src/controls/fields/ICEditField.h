#pragma once

#include "fw/ui/TextField.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace fw {
class MenuItem;
}

// The program's single-line text field: a fixed contextual edit menu
// ("Cut", "Copy", "Paste", "Clear All", "Select All"), its own Edit > Select
// All, a keyboard-focus flag and an optional filter that reports only real
// changes of the text.
//
// It takes over the text field's focus, key, mouse, text-change and
// menu-enabling events and raises its own instead. Each of its events goes
// to a subclass that overrides the matching Edit* method or, where none
// does, to the handler the window bound (KeyDown, GotFocus, LostFocus,
// MouseDown, TextChange, DoEnableMenuItems, DoSelectAll).
class ICEditField : public fw::TextField {
public:
    ICEditField();
    ~ICEditField() override;

    // Raises DoSelectAll; unless that answers true, selects the whole text.
    void SelectAll() override;
    bool hasFocus() const { return mHasFocus; }
    // The Edit menu's Select All: as SelectAll; the command counts as handled.
    virtual bool _EditSelectAll_Action();

    // When true, TextChange is raised only when the text differs from the
    // text after the last raised TextChange.
    bool UseTrueTextChange = false;

    // Events the window binds, beside those of fw::Control and fw::TextField.
    std::function<void()> DoEnableMenuItems;
    std::function<bool()> DoSelectAll;

    // Framework events of the text field, handled here.
    bool OnConstructContextualMenu(fw::MenuItem& base, int x, int y) override;
    bool OnContextualMenuAction(fw::MenuItem& item) override;
    void OnEnableMenuItems() override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    bool OnKeyDown(const QString& key) override;
    bool OnMouseDown(int x, int y) override;
    void OnTextChange() override;

    bool ApplySetting(const QString& key, const QVariant& value) override;

protected:
    // The field's own events.
    virtual void EditDoEnableMenuItems();
    virtual bool EditDoSelectAll();
    virtual void EditGotFocus();
    virtual bool EditKeyDown(const QString& key);
    virtual void EditLostFocus();
    virtual bool EditMouseDown(std::int64_t x, std::int64_t y);
    virtual void EditTextChange();

    // Subclasses may set the focus flag themselves.
    void setHasFocusFlag(bool on) { mHasFocus = on; }

private:
    bool mHasFocus = false;
    QString mTrueTextChangeBuffer;
};
