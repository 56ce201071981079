#pragma once

#include "controls/fields/ICEditFieldFormatter.h"

// Makes a formatted field an editor of an amount of money. Typing is free;
// Enter (on a text not yet formatted), leaving the field and setting a value
// rewrite the text as "$12.50", a negative amount as "($12.50)". The value is
// a double.
//
// The text is read one way for formatting and for the value alike: "$" and
// "," are dropped, a text in parentheses is negative, otherwise the leading
// number counts. So "($7.50)" stays -7.50 and "1,250.00" reads as 1250.
// An amount that cannot be shown to the cent (not finite, or 10^13 or more
// once rounded to cents) reads as no number, 0, so what is shown is what
// is stored.
class ICEditCurrencyFormatter : public ICEditFieldFormatter {
public:
    ICEditCurrencyFormatter() = default;

    static constexpr const char* kMask = "\\$#0.00;\\(\\$#0.00\\);\\$#0.00";

    // The amount a text stands for, as described above.
    static double ReadAmount(const QString& text);

    // True while the text is the formatter's own formatted text.
    bool IsFormatted() const { return mFormatted; }

protected:
    QVariant GetValue() override;
    bool KeyDown(const QString& key) override;
    void LostFocus() override;
    void Open() override;
    bool SetValue(const QVariant& value) override;
    void TextChange() override;

private:
    void FormatSelf();

    bool mChangedSelf = false;
    bool mFormatted = false;
};
