/*
 * Turns a field's typed text into a dollar amount and writes it back through the currency mask.
 * ReadAmount is the one parser used by both GetValue and FormatSelf. FormatSelf runs on Enter
 * while the text is not formatted, on losing the focus and after SetValue. mFormatted records that
 * the text is the formatter's own output, and every TextChange clears it.
 */
#include "controls/fields/ICEditCurrencyFormatter.h"

#include "controls/fields/ICEditFormatField.h"
#include "controls/fields/FieldValue.h"
#include "controls/fields/SubFieldFormatting.h"
#include "fw/core/Format.h"
#include "fw/core/TextFunctions.h"

#include <cmath>

namespace {

// Whole cents from 10^15 on are no longer exact in a double: an amount that
// rounds to 10^13 dollars or more cannot be shown as it is stored.
bool showable(double amount)
{
    return std::isfinite(amount) && std::abs(std::round(amount * 100)) < 1e15;
}

} // namespace

double ICEditCurrencyFormatter::ReadAmount(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('$'));
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    double amount = 0;
    // After "$" and "," are removed, "($1,250.00)" becomes "(1250.00)", and the inner text reads
    // as -1250.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        amount = -fw::Val(t.mid(1, t.size() - 2));
    else
        amount = fw::Val(t);
    return showable(amount) ? amount : 0;
}

void ICEditCurrencyFormatter::Open()
{
    // Lets Enter reach KeyDown; Return still passes to the field, because the base Open set its
    // flag.
    AlwaysAllowEnterKey = false;
}

bool ICEditCurrencyFormatter::KeyDown(const QString& key)
{
    if (key == QChar(SubField::kEnter) && !mFormatted) {
        FormatSelf();
        return true;
    }
    return false;
}

void ICEditCurrencyFormatter::LostFocus()
{
    FormatSelf();
}

void ICEditCurrencyFormatter::TextChange()
{
    if (mChangedSelf)
        mChangedSelf = false;
    mFormatted = false;
}

QVariant ICEditCurrencyFormatter::GetValue()
{
    return QVariant(ReadAmount(owner().Text()));
}

bool ICEditCurrencyFormatter::SetValue(const QVariant& value)
{
    // A numeric value is written through fw::Str and then formatted; anything else is written as
    // its string, and FormatSelf then reads that text through ReadAmount.
    const std::optional<double> number = FieldValue::ToNumber(value);
    owner().SetText(number ? fw::Str(*number) : value.toString());
    FormatSelf();
    return false;
}

void ICEditCurrencyFormatter::FormatSelf()
{
    if (mFormatted)
        return;
    ICEditFormatField& field = owner();
    const QString text = field.Text();
    if (text.isEmpty()) {
        mFormatted = false;
        return;
    }
    const double amount = ReadAmount(text);
    mChangedSelf = true;
    field.SetText(fw::Format(amount, QString::fromLatin1(kMask)));
    // With the focus, the whole result is selected so the next keystroke replaces it; without the
    // focus, the selection collapses to the start.
    if (field.hasFocus()) {
        field.SetSelStart(0);
        field.SetSelLength(static_cast<int>(field.Text().size()));
    } else {
        field.SetSelStart(0);
        field.SetSelLength(0);
    }
    // Set only after SetText, so a TextChange raised by that write does not leave the text marked
    // unformatted.
    mFormatted = true;
}
