#pragma once

#include "controls/fields/ICEditFieldFormatter.h"
#include "fw/core/Date.h"

#include <cstdint>
#include <optional>

// Makes a formatted field a time-of-day field on the 12-hour clock,
// "hh:mm AM", edited one part at a time (hour, minute, AM/PM, or the whole
// time). The value is an fw::Date: the time shown, on the calendar date of
// the last date put in (today when none was).
//
// A "0" typed as the second digit of the hour gives the hour 0 (shown "00",
// read like 12), never 20 to 90, so no keystroke moves a time into the next
// day. Text changed from outside its own typing (the contextual Cut, Paste
// or Clear All) is replaced by the time the value holds.
class ICEditTimeFormatter : public ICEditFieldFormatter {
public:
    ICEditTimeFormatter() = default;

    virtual void DrawTime();
    virtual bool isAM() const { return mAM; }

    // 0 whole value, 1 hour, 2 minute, 3 AM/PM.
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
    QString timeText() const;
    void takeTime(const fw::Date& date);
    std::int64_t hour24() const;

    std::int64_t mHour = 0;
    std::int64_t mMinute = 0;
    bool mAM = false;
    std::optional<fw::Date> mCustomDate;
    std::int64_t mSubFieldSelection = 0;
    std::int64_t mKeystrokesInField = 0;
};
