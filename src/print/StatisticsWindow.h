#pragma once

#include "controls/drawn/ICToolbar.h"
#include "fw/ui/Label.h"
#include "fw/ui/ProgressWheel.h"
#include "fw/ui/TextArea.h"
#include "fw/ui/Window.h"

#include <memory>

// A resizable window with a toolbar of one "Print" item above a read-only
// text area. Nothing computes a report into it yet: the text area keeps its
// welcome text and the item, which has no action, is drawn disabled.
class StatisticsWindow : public fw::Window {
public:
    StatisticsWindow();

    fw::TextArea& StatReportField() const { return Get<fw::TextArea>("StatReportField"); }
    ICToolbar& MainToolbar() const { return Get<ICToolbar>("MainToolbar"); }
    fw::ProgressWheel& ChasingArrows1() const { return Get<fw::ProgressWheel>("ChasingArrows1"); }
    fw::Label& StaticText1() const { return Get<fw::Label>("StaticText1"); }

    void MainToolbar_Open();
};

// The open statistics window, or a new one (shown as it is made).
std::shared_ptr<class StatisticsWindow> StatisticsWindow();
