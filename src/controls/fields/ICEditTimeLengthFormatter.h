#pragma once

#include "controls/fields/ICEditFieldFormatter.h"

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
class ICEditTimeLengthFormatter : public ICEditFieldFormatter {
public:
    ICEditTimeLengthFormatter() = default;

    virtual void DrawTime();

    // When true the whole-value step is one second instead of one minute.
    bool UseSecond = false;

    // 0 whole value, 1 hours, 2 minutes.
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
    QString lengthText() const;
    int hoursLength() const;

    std::int64_t mHour = 0;
    std::int64_t mKeystrokesInField = 0;
    std::int64_t mMinute = 0;
    std::int64_t mSecond = 0;
    std::int64_t mSubFieldSelection = 0;
};
