/*
 * Adapts the interface a formatted field calls into protected virtual events that concrete
 * formatters override. ICEditField_Open binds the field to mOwner, and ICEditField_Close unbinds
 * it. Between the two, owner() gives the events their field; outside that span it throws.
 * ICEditField_KeyDown filters Escape, Return and Enter according to the two flags before a
 * formatter sees them.
 */
#include "controls/fields/ICEditFieldFormatter.h"

#include "fw/core/Exceptions.h"

namespace {
const QChar kEnter(3);
const QChar kReturn(13);
const QChar kEscape(27);
} // namespace

ICEditFormatField& ICEditFieldFormatter::owner() const
{
    if (!mOwner)
        throw fw::NilObjectException();
    return *mOwner;
}

void ICEditFieldFormatter::ICEditField_Close()
{
    // Owner is dropped even when Close throws, so the field and the
    // formatter never keep each other.
    struct Drop {
        ICEditFormatField*& owner;
        ~Drop() { owner = nullptr; }
    } drop{mOwner};
    Close();
}

void ICEditFieldFormatter::ICEditField_Decrement() { Decrement(); }
void ICEditFieldFormatter::ICEditField_DropObject(const fw::DragItem& item) { DropObject(item); }
void ICEditFieldFormatter::ICEditField_EnableMenuItems() { DoEnableMenuItems(); }
QVariant ICEditFieldFormatter::ICEditField_GetValue() { return GetValue(); }
void ICEditFieldFormatter::ICEditField_GotFocus() { GotFocus(); }
void ICEditFieldFormatter::ICEditField_Increment() { Increment(); }

bool ICEditFieldFormatter::ICEditField_KeyDown(const QString& key)
{
    // Returning false hands the key back to the field, and the formatter's KeyDown never sees it.
    if (key == kEscape)
        return false;
    if (key == kReturn && AlwaysAllowReturnKey)
        return false;
    if (key == kEnter && AlwaysAllowEnterKey)
        return false;
    return KeyDown(key);
}

void ICEditFieldFormatter::ICEditField_LostFocus() { LostFocus(); }

bool ICEditFieldFormatter::ICEditField_MouseDown(std::int64_t x, std::int64_t y)
{
    return MouseDown(x, y);
}

void ICEditFieldFormatter::ICEditField_MouseEnter() { MouseEnter(); }
void ICEditFieldFormatter::ICEditField_MouseExit() { MouseExit(); }
void ICEditFieldFormatter::ICEditField_MouseMove(std::int64_t x, std::int64_t y) { MouseMove(x, y); }
void ICEditFieldFormatter::ICEditField_MouseUp(std::int64_t x, std::int64_t y) { MouseUp(x, y); }

void ICEditFieldFormatter::ICEditField_Open(ICEditFormatField* field)
{
    // Set before Open so a concrete Open can clear it again. mOwner is also set before Open, so
    // Open may already call owner().
    AlwaysAllowReturnKey = true;
    mOwner = field;
    Open();
}

void ICEditFieldFormatter::ICEditField_SelChange() { SelChange(); }
bool ICEditFieldFormatter::ICEditField_SelectAll() { return SelectAll(); }
bool ICEditFieldFormatter::ICEditField_SetValue(const QVariant& value) { return SetValue(value); }
void ICEditFieldFormatter::ICEditField_TextChange() { TextChange(); }
