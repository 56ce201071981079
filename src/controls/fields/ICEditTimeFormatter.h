#pragma once

#include "controls/fields/SubFieldFormatter.h"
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
class ICEditTimeFormatter : public SubFieldFormatter {
public:
    ICEditTimeFormatter() = default;

    virtual void DrawTime();
    virtual bool isAM() const { return mAM; }

    // Parts: 0 whole value, 1 hour, 2 minute, 3 AM/PM.

protected:
    void Decrement() override;
    void DrawParts() override { DrawTime(); }
    QVariant GetValue() override;
    void Increment() override;
    void Open() override;
    std::int64_t PartAt(int pos) const override;
    std::int64_t PartCount() const override { return 3; }
    bool PartKeyDown(const QString& key) override;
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
};
