#pragma once

#include "controls/fields/ICEditFieldFormatter.h"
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
class ICEditDateFormatter : public ICEditFieldFormatter {
public:
    ICEditDateFormatter() = default;

    // Writes the text from the three numbers and selects the current part.
    virtual void DrawDate();

    // 0 whole date, 1 month, 2 day, 3 year.
    std::int64_t SubFieldSelection() const { return mSubFieldSelection; }

protected:
    void Close() override;
    void Decrement() override;
    void DoEnableMenuItems() override;
    QVariant GetValue() override;
    void GotFocus() override;
    void Increment() override;
    bool KeyDown(const QString& key) override;
    void LostFocus() override;
    bool MouseDown(std::int64_t x, std::int64_t y) override;
    void Open() override;
    bool SelectAll() override;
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
    std::int64_t mSubFieldSelection = 0;
    std::int64_t mKeystrokesInField = 0;
};
