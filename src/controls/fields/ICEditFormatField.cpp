/*
 * Passes every event and value request of an edit field to one exchangeable formatter, held by
 * shared pointer, and raises the field's own events around those calls. setFormatter closes the
 * old formatter before it opens the new one. OnOpen opens a formatter installed earlier, then
 * raises Open, where a window may install one through setFormatter instead. Each forwarder first
 * copies the pointer into a local, so a formatter that replaces itself during its own call stays
 * alive until that call returns.
 */
#include "controls/fields/ICEditFormatField.h"

#include "controls/fields/ICEditFieldFormatter.h"
#include "fw/ui/RaiseEvent.h"
#include "fw/ui/Services.h"

ICEditFormatField::ICEditFormatField()
{
    DeclareEvent("TextChanged", TextChanged);
    SetRefusesOutsideText(true);
    AddMenuHandler(QStringLiteral("EditPaste"), [this] { return _EditPaste_Action(); });
}

ICEditFormatField::~ICEditFormatField()
{
    // A formatter that outlives its field must not keep pointing at it.
    auto* f = dynamic_cast<ICEditFieldFormatter*>(mFormatter.get());
    // Only a formatter whose owner is still this field is closed; one since opened on another
    // field is left alone. Close is wrapped because an exception must not escape a destructor.
    if (f && f->Owner() == this) {
        try {
            f->ICEditField_Close();
        } catch (...) {
        }
    }
}

void ICEditFormatField::setFormatter(std::shared_ptr<ICEditFieldFormatterInterface> formatter)
{
    // A different formatter closes the old one first. The local copy keeps the old one alive
    // through Close, even if Close drops the field's reference.
    if (mFormatter && mFormatter != formatter) {
        const auto old = mFormatter;
        old->ICEditField_Close();
        mFormatter.reset();
    }
    // Installing the formatter already held returns here without reopening it. With nullptr the
    // field stays empty after the close above.
    if (formatter == mFormatter)
        return;
    mFormatter = std::move(formatter);
    if (mFormatter) {
        const auto keep = mFormatter;
        keep->ICEditField_Open(this);
    }
}

void ICEditFormatField::clearFormatter()
{
    setFormatter(nullptr);
}

QVariant ICEditFormatField::getValue()
{
    const auto f = mFormatter;
    return f ? f->ICEditField_GetValue() : QVariant();
}

bool ICEditFormatField::setValue(const QVariant& value)
{
    const auto f = mFormatter;
    return f ? f->ICEditField_SetValue(value) : false;
}

void ICEditFormatField::Increment()
{
    if (const auto f = mFormatter)
        f->ICEditField_Increment();
}

void ICEditFormatField::Decrement()
{
    if (const auto f = mFormatter)
        f->ICEditField_Decrement();
}

bool ICEditFormatField::_EditPaste_Action()
{
    fw::Beep();
    return true;
}

void ICEditFormatField::OnOpen()
{
    UseTrueTextChange = true;
    // A formatter installed before the field opened is opened here. One installed by the Open
    // handler below is opened by setFormatter.
    if (const auto f = mFormatter)
        f->ICEditField_Open(this);
    fw::RaiseEvent(Open);
}

void ICEditFormatField::OnClose()
{
    if (const auto f = mFormatter)
        f->ICEditField_Close();
}

void ICEditFormatField::OnDropObject(const fw::DragItem& item, int)
{
    // The drop action is not passed on; the formatter gets only the item.
    if (const auto f = mFormatter)
        f->ICEditField_DropObject(item);
}

void ICEditFormatField::OnMouseEnter()
{
    if (const auto f = mFormatter)
        f->ICEditField_MouseEnter();
}

void ICEditFormatField::OnMouseExit()
{
    if (const auto f = mFormatter)
        f->ICEditField_MouseExit();
}

void ICEditFormatField::OnMouseMove(int x, int y)
{
    if (const auto f = mFormatter)
        f->ICEditField_MouseMove(x, y);
}

void ICEditFormatField::OnMouseUp(int x, int y)
{
    if (const auto f = mFormatter)
        f->ICEditField_MouseUp(x, y);
}

void ICEditFormatField::OnSelChange()
{
    if (const auto f = mFormatter)
        f->ICEditField_SelChange();
}

void ICEditFormatField::EditDoEnableMenuItems()
{
    if (const auto f = mFormatter)
        f->ICEditField_EnableMenuItems();
}

bool ICEditFormatField::EditDoSelectAll()
{
    const auto f = mFormatter;
    return f ? f->ICEditField_SelectAll() : false;
}

void ICEditFormatField::EditGotFocus()
{
    if (const auto f = mFormatter)
        f->ICEditField_GotFocus();
}

bool ICEditFormatField::EditKeyDown(const QString& key)
{
    // The window's KeyDown handler sees each key first; when it returns true the formatter never
    // gets that key.
    if (KeyDown && KeyDown(key))
        return true;
    const auto f = mFormatter;
    return f ? f->ICEditField_KeyDown(key) : false;
}

void ICEditFormatField::EditLostFocus()
{
    // The formatter handles the loss of focus before the window's LostFocus runs, so handlers of
    // that event see the formatter's updated state.
    if (const auto f = mFormatter)
        f->ICEditField_LostFocus();
    fw::RaiseEvent(LostFocus);
}

bool ICEditFormatField::EditMouseDown(std::int64_t x, std::int64_t y)
{
    const auto f = mFormatter;
    return f ? f->ICEditField_MouseDown(x, y) : false;
}

void ICEditFormatField::EditTextChange()
{
    if (const auto f = mFormatter)
        f->ICEditField_TextChange();
    fw::RaiseEvent(TextChanged);
}
