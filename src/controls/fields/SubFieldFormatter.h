#pragma once

#include "controls/fields/ICEditFieldFormatter.h"

#include <cstdint>

// The common ground of the formatters that edit a fixed text one part at a
// time (date, time of day, time length): which part is selected (0 the whole
// value, 1 to PartCount() the parts), how many keys went into it, choosing a
// part by click, Tab or focus, and the pointer and menus while in use.
class SubFieldFormatter : public ICEditFieldFormatter {
public:
    std::int64_t SubFieldSelection() const { return mSubFieldSelection; }

protected:
    // Writes the text and selects the current part.
    virtual void DrawParts() = 0;
    // The part under character position pos.
    virtual std::int64_t PartAt(int pos) const = 0;
    // The number of parts; Shift-Tab into the field selects the last.
    virtual std::int64_t PartCount() const = 0;
    // Every key but Enter and Tab, never empty, after it is counted.
    virtual bool PartKeyDown(const QString& key) = 0;

    // Shows the arrow and draws; a subclass sets its parts first.
    void Open() override;
    void Close() override;
    void DoEnableMenuItems() override;
    void GotFocus() override;
    bool KeyDown(const QString& key) override;
    void LostFocus() override;
    bool MouseDown(std::int64_t x, std::int64_t y) override;
    bool SelectAll() override;

    std::int64_t mSubFieldSelection = 0;
    std::int64_t mKeystrokesInField = 0;
};
