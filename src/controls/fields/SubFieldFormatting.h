#pragma once

#include <QString>
#include <cstdint>

class ICEditFormatField;

// Pieces shared by the formatters that edit a fixed text in parts (date,
// time of day, time length).
namespace SubField {

// Key characters as fields report them.
constexpr char16_t kEnter = 3;
constexpr char16_t kTab = 9;

// True when the key's first character is "0" to "9"; digit receives it.
bool IsDigitKey(const QString& key, std::int64_t& digit);

// The pointer over a part-edited field is the arrow, not the text cursor;
// Close gives the field its own cursor back.
void UseArrowCursor(ICEditFormatField& field);
void UseDefaultCursor(ICEditFormatField& field);

// While such a field has the focus, Select All is on and Clear is off.
void EnableMenus();

// Writes text, then the selection: the given range while the field has the
// focus, nothing selected otherwise.
void Draw(ICEditFormatField& field, const QString& text, int selStart, int selLength);

// The character position under a click at x, taken at half the field's
// height whatever the click's own y.
int ClickedPosition(ICEditFormatField& field, std::int64_t x);

// The Shift key's state at this moment.
bool ShiftDown();

} // namespace SubField
