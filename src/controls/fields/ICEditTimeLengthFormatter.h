#pragma once

#include "controls/fields/SubFieldFormatter.h"

#include <cstdint>

// Makes a formatted field an editor of a length of time, "HH:MM H:M",
// edited by part (hours, minutes, or the whole value). The value is a
// double number of seconds; seconds below the minute are kept but not shown.
//
// Hours normally run 00 to 99 and wrap there; a length of 100 hours or more
// (only set from outside) keeps counting up instead, the parts' selections
// follow the colon wherever it stands, and a negative length shows as 00:00.
// Text changed from outside its own typing (the contextual Cut, Paste or
// Clear All) is replaced by the length the value holds.
class ICEditTimeLengthFormatter : public SubFieldFormatter {
public:
    ICEditTimeLengthFormatter() = default;

    virtual void DrawTime();

    // When true the whole-value step is one second instead of one minute.
    bool UseSecond = false;

    // Parts: 0 whole value, 1 hours, 2 minutes.

protected:
    void Decrement() override;
    void DrawParts() override { DrawTime(); }
    QVariant GetValue() override;
    void Increment() override;
    void Open() override;
    std::int64_t PartAt(int pos) const override;
    std::int64_t PartCount() const override { return 2; }
    bool PartKeyDown(const QString& key) override;
    bool SetValue(const QVariant& value) override;
    void TextChange() override;

private:
    QString lengthText() const;
    int hoursLength() const;

    std::int64_t mHour = 0;
    std::int64_t mMinute = 0;
    std::int64_t mSecond = 0;
};
