#pragma once

#include "controls/fields/SubFieldFormatter.h"
#include "fw/core/Date.h"

#include <cstdint>

// Makes a formatted field a date field: "MM/DD/YYYY", edited one part at a
// time (month, day, year, or the whole date). Digits type into the selected
// part, "+"/"=" and "-" step it, "/" and Tab move between the parts, Enter,
// Return and Escape pass, every other key is swallowed. The value is an
// fw::Date at midnight of the day shown.
//
// A typed month or day may be 0 while the user types; once the field loses
// the focus, or its text is changed by anything but its own typing, it shows
// the date its value holds, so text and value agree. A step that would take
// the year outside 0000 to 9999 changes nothing.
class ICEditDateFormatter : public SubFieldFormatter {
public:
    ICEditDateFormatter() = default;

    // Writes the text from the three numbers and selects the current part.
    virtual void DrawDate();

    // Parts: 0 whole date, 1 month, 2 day, 3 year.

protected:
    void Decrement() override;
    void DrawParts() override { DrawDate(); }
    QVariant GetValue() override;
    void GotFocus() override;
    void Increment() override;
    void LostFocus() override;
    void Open() override;
    std::int64_t PartAt(int pos) const override;
    std::int64_t PartCount() const override { return 3; }
    bool PartKeyDown(const QString& key) override;
    bool SetValue(const QVariant& value) override;
    void TextChange() override;

private:
    QString dateText() const;
    // The calendar day the numbers name, normalised; a day that normalises
    // out of 0000..9999 is held at the nearest end of that range.
    fw::Date valueDate() const;
    void takeDate(const fw::Date& date);
    void stepWhole(int days);

    std::int64_t mMonth = 0;
    std::int64_t mDay = 0;
    std::int64_t mYear = 0;
};
