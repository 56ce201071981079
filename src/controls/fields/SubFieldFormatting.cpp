/*
 * Helpers that let a part-edited field write its text and selection, find the character under a
 * click, read Shift, and set its cursor and menus. Everything goes through ICEditFormatField or
 * framework calls.
 */
#include "controls/fields/SubFieldFormatting.h"

#include "controls/fields/ICEditFormatField.h"
#include "fw/ui/Application.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/Services.h"

namespace SubField {

bool IsDigitKey(const QString& key, std::int64_t& digit)
{
    // Only the first character is read: "7x" gives 7.
    if (key.isEmpty())
        return false;
    const char16_t c = key.at(0).unicode();
    if (c < u'0' || c > u'9')
        return false;
    digit = c - u'0';
    return true;
}

void UseArrowCursor(ICEditFormatField& field)
{
    field.SetMouseCursor(Qt::ArrowCursor);
}

void UseDefaultCursor(ICEditFormatField& field)
{
    field.SetMouseCursor(std::nullopt);
}

void EnableMenus()
{
    // Menu items that are not found are skipped.
    if (fw::MenuItem* selectAll = fw::FindMenuItem(QStringLiteral("EditSelectAll")))
        selectAll->SetEnabled(true);
    if (fw::MenuItem* clear = fw::FindMenuItem(QStringLiteral("EditClear")))
        clear->SetEnabled(false);
}

void Draw(ICEditFormatField& field, const QString& text, int selStart, int selLength)
{
    field.SetText(text);
    // Without focus nothing is selected, so no part shows highlighted.
    if (field.hasFocus()) {
        field.SetSelStart(selStart);
        field.SetSelLength(selLength);
    } else {
        field.SetSelStart(0);
        field.SetSelLength(0);
    }
}

int ClickedPosition(ICEditFormatField& field, std::int64_t x)
{
    return field.CharPosAtXY(static_cast<int>(x), field.Height() / 2);
}

bool ShiftDown()
{
    return fw::ShiftKey();
}

} // namespace SubField
