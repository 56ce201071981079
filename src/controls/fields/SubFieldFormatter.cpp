/*
 * Shared part selection for fields edited one part at a time, built on the SubField helpers.
 * GotFocus, MouseDown, Tab and SelectAll set mSubFieldSelection, and each redraws through
 * DrawParts. KeyDown counts every key into mKeystrokesInField before handing it to PartKeyDown,
 * which uses the count to tell a part's first key from later ones.
 */
#include "controls/fields/SubFieldFormatter.h"

#include "controls/fields/ICEditFormatField.h"
#include "controls/fields/SubFieldFormatting.h"

void SubFieldFormatter::Open()
{
    SubField::UseArrowCursor(owner());
    DrawParts();
}

void SubFieldFormatter::Close()
{
    SubField::UseDefaultCursor(owner());
}

void SubFieldFormatter::DoEnableMenuItems()
{
    SubField::EnableMenus();
}

void SubFieldFormatter::GotFocus()
{
    // A part is picked only when none is chosen, so a part chosen by a click before focus arrived
    // is kept.
    if (mSubFieldSelection == 0) {
        mSubFieldSelection = SubField::ShiftDown() ? PartCount() : 1;
        mKeystrokesInField = 0;
    }
    DrawParts();
}

void SubFieldFormatter::LostFocus()
{
    mSubFieldSelection = 0;
}

bool SubFieldFormatter::MouseDown(std::int64_t x, std::int64_t)
{
    ICEditFormatField& field = owner();
    const std::int64_t part = PartAt(SubField::ClickedPosition(field, x));
    if (part != mSubFieldSelection)
        mKeystrokesInField = 0;
    mSubFieldSelection = part;
    if (field.hasFocus())
        DrawParts();
    else
        field.SetFocus();
    return true;
}

bool SubFieldFormatter::SelectAll()
{
    mSubFieldSelection = 0;
    DrawParts();
    return true;
}

bool SubFieldFormatter::KeyDown(const QString& key)
{
    // Counting comes before anything else, so PartKeyDown sees 1 on the first key in a part.
    ++mKeystrokesInField;
    if (key.isEmpty())
        return true;
    const QChar c = key.at(0);
    if (c == QChar(SubField::kEnter))
        return false;
    if (c == QChar(SubField::kTab)) {
        mKeystrokesInField = 0;
        // Tab leaves the field from the whole value or past either end.
        const bool shift = SubField::ShiftDown();
        // With three parts, Tab from part 3, Shift-Tab from part 1, or either from part 0 return
        // false and let focus leave. Tab from part 1 moves to 2.
        if (mSubFieldSelection == 0 || (shift && mSubFieldSelection == 1)
            || (!shift && mSubFieldSelection == PartCount()))
            return false;
        mSubFieldSelection += shift ? -1 : 1;
        DrawParts();
        return true;
    }
    return PartKeyDown(key);
}
