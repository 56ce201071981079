#pragma once

#include "controls/drawn/ICCalendarControl.h"
#include "fw/core/Date.h"
#include "fw/ui/Window.h"

// A small untitled month calendar that picks a day. The caller points
// Selection at its own date, places the window and shows it modally; a
// click on a day writes that day (date and time of day) into the caller's
// date and closes the window, Esc closes it and leaves the date alone.
class CalSelectWindow : public fw::Window {
public:
    CalSelectWindow();

    // The caller's date, changed in place; set before the window is shown.
    fw::Date* Selection = nullptr;

    ICCalendarControl& SelDate() const { return Get<ICCalendarControl>("SelDate"); }
    void SelDate_Changed();

    void OnActivate() override;
    bool OnKeyDown(const QString& key) override;
};
