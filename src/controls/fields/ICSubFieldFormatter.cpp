/*
 * Tracks which part of a part-edited field is selected and how many keys went into it, using the
 * ICSubField helpers for cursor, menus, click position and Shift. A selection of 0 is the whole
 * value, set by SelectAll and LostFocus. Focus chooses a part; a click or Tab moves between parts,
 * and PartKeyDown reads the keystroke count.
 */
#include "controls/fields/ICSubFieldFormatter.h"

#include "controls/fields/ICEditFormatField.h"
#include "controls/fields/ICSubFieldFormatting.h"

void ICSubFieldFormatter::Open()
{
    ICSubField::UseArrowCursor(owner());
    DrawParts();
}

void ICSubFieldFormatter::Close()
{
    ICSubField::UseDefaultCursor(owner());
}

void ICSubFieldFormatter::DoEnableMenuItems()
{
    ICSubField::EnableMenus();
}

void ICSubFieldFormatter::GotFocus()
{
    if (mSubFieldSelection == 0) {
        // Entering with Shift held, as by Shift-Tab, selects the last part; otherwise the first is
        // selected.
        mSubFieldSelection = ICSubField::ShiftDown() ? PartCount() : 1;
        mKeystrokesInField = 0;
    }
    DrawParts();
}

void ICSubFieldFormatter::LostFocus()
{
    mSubFieldSelection = 0;
}

bool ICSubFieldFormatter::MouseDown(std::int64_t x, std::int64_t)
{
    ICEditFormatField& field = owner();
    const std::int64_t part = PartAt(ICSubField::ClickedPosition(field, x));
    // Choosing a different part restarts the keystroke count. GotFocus keeps any nonzero part, so
    // a clicked part survives the field taking focus.
    if (part != mSubFieldSelection)
        mKeystrokesInField = 0;
    mSubFieldSelection = part;
    if (field.hasFocus())
        DrawParts();
    else
        field.SetFocus();
    return true;
}

bool ICSubFieldFormatter::SelectAll()
{
    mSubFieldSelection = 0;
    DrawParts();
    return true;
}

bool ICSubFieldFormatter::KeyDown(const QString& key)
{
    ++mKeystrokesInField;
    if (key.isEmpty())
        return true;
    const QChar c = key.at(0);
    // Enter returns false, so the field handles it itself.
    if (c == QChar(ICSubField::kEnter))
        return false;
    if (c == QChar(ICSubField::kTab)) {
        mKeystrokesInField = 0;
        // Tab leaves the field from the whole value or past either end.
        const bool shift = ICSubField::ShiftDown();
        if (mSubFieldSelection == 0 || (shift && mSubFieldSelection == 1)
            || (!shift && mSubFieldSelection == PartCount()))
            return false;
        mSubFieldSelection += shift ? -1 : 1;
        DrawParts();
        return true;
    }
    return PartKeyDown(key);
}
