#pragma once

#include "controls/fields/ICEditField.h"
#include "controls/fields/ICEditFieldFormatterInterface.h"

#include <QVariant>

#include <functional>
#include <memory>

// The edit field whose text, keys, clicks and value are handled by an
// exchangeable formatter. The field knows no format: it hands the formatter
// every focus, key, mouse, selection, text, drop and menu-enabling event and
// offers the window the formatter's value (get, set, step up, step down).
//
// To the window it raises KeyDown (first, before the formatter sees the
// key), LostFocus and TextChanged (after the formatter), and Open (where the
// window installs the formatter). Edit > Paste is refused with a beep, and
// so is text from any route but typing and the contextual menu (the X11
// selection, drops, input methods, the widget's undo and redo).
class ICEditFormatField : public ICEditField {
public:
    ICEditFormatField();
    ~ICEditFormatField() override;

    // Installs a formatter, closing the one it replaces; nullptr removes it.
    virtual void setFormatter(std::shared_ptr<ICEditFieldFormatterInterface> formatter);
    virtual void clearFormatter();
    virtual std::shared_ptr<ICEditFieldFormatterInterface> Formatter() const { return mFormatter; }

    // The formatter's value; nil (an invalid variant) without one.
    virtual QVariant getValue();
    // True when the formatter took the value; false without one.
    virtual bool setValue(const QVariant& value);
    virtual void Increment();
    virtual void Decrement();

    // The Edit menu's Paste: a beep; the command counts as handled.
    virtual bool _EditPaste_Action();

    // Raised after the formatter has handled a change of the text.
    std::function<void()> TextChanged;

    // Framework events, all handed to the formatter.
    void OnOpen() override;
    void OnClose() override;
    void OnDropObject(const fw::DragItem& item, int action) override;
    void OnMouseEnter() override;
    void OnMouseExit() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnSelChange() override;

protected:
    void EditDoEnableMenuItems() override;
    bool EditDoSelectAll() override;
    void EditGotFocus() override;
    bool EditKeyDown(const QString& key) override;
    void EditLostFocus() override;
    bool EditMouseDown(std::int64_t x, std::int64_t y) override;
    void EditTextChange() override;

private:
    std::shared_ptr<ICEditFieldFormatterInterface> mFormatter;
};
