#pragma once

#include "print/HRVPrintOptions.h"

#include "fw/core/Date.h"
#include "fw/ui/BevelButton.h"
#include "fw/ui/CheckBox.h"
#include "fw/ui/Label.h"
#include "fw/ui/PopupMenu.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/TabPanel.h"
#include "fw/ui/Window.h"

#include "controls/fields/ICEditField.h"
#include "controls/lists/JobPopupMenu.h"

#include <QPoint>

#include <functional>
#include <memory>

// The dialog between a print or export command and its output: the job,
// the title, page "All" or a date range (typed, picked from a calendar or
// set by a preset) and print or export. The record is the dialog's state:
// every activation loads the job menu, the check box and the title from it;
// the controls write it as the user works (the job when the user chooses
// one, the title on every change and when it loses the focus, the dates when
// they lose the focus, the export flag when the box changes); OK stores the
// job shown and checks the range, Cancel (or the window system's close) sets
// AbortPrint.
//
//     auto w = fw::New<PrintOptionsWindow>();
//     w->PrintOptions = options;
//     w->ShowModal();
class PrintOptionsWindow : public fw::Window {
public:
    PrintOptionsWindow();

    std::shared_ptr<HRVPrintOptions> PrintOptions;

    // Shows the date picker at a screen position, its top-left corner under
    // the pressed button, with `selection` as its day; a picked day is
    // written into `selection`, Escape leaves it. The date picker by default;
    // tests may put another in its place.
    std::function<void(fw::Date& selection, QPoint topLeft)> PickDate;

    fw::TabPanel& PrintMode() const { return Get<fw::TabPanel>("PrintMode"); }
    fw::Label& StaticText1() const { return Get<fw::Label>("StaticText1"); }
    fw::Label& StaticText2() const { return Get<fw::Label>("StaticText2"); }
    fw::Label& StaticText4() const { return Get<fw::Label>("StaticText4"); }
    fw::Label& StaticText5() const { return Get<fw::Label>("StaticText5"); }
    ICEditField& EditRangeFrom() const { return Get<ICEditField>("EditRangeFrom"); }
    ICEditField& EditRangeTo() const { return Get<ICEditField>("EditRangeTo"); }
    fw::BevelButton& BevelButton1() const { return Get<fw::BevelButton>("BevelButton1"); }
    fw::BevelButton& BevelButton2() const { return Get<fw::BevelButton>("BevelButton2"); }
    fw::PopupMenu& RangePresetMenu() const { return Get<fw::PopupMenu>("RangePresetMenu"); }
    fw::Label& StaticText7() const { return Get<fw::Label>("StaticText7"); }
    fw::PushButton& DefaultBtn() const { return Get<fw::PushButton>("DefaultBtn"); }
    fw::PushButton& CancelBtn() const { return Get<fw::PushButton>("CancelBtn"); }
    fw::Label& StaticText3() const { return Get<fw::Label>("StaticText3"); }
    JobPopupMenu& JobListMenu() const { return Get<JobPopupMenu>("JobListMenu"); }
    fw::Label& StaticText6() const { return Get<fw::Label>("StaticText6"); }
    ICEditField& EditTitle() const { return Get<ICEditField>("EditTitle"); }
    fw::CheckBox& ExportOption() const { return Get<fw::CheckBox>("ExportOption"); }

    void EditRangeFrom_LostFocus();
    void EditRangeTo_LostFocus();
    void BevelButton1_Action();
    void BevelButton2_Action();
    bool RangePresetMenu_MouseDown(int x, int y);
    // Every opening, the keys' too: the preset rows are put in again.
    void RangePresetMenu_AboutToShow();
    void RangePresetMenu_Change();
    void RangePresetMenu_Open();
    void DefaultBtn_Action();
    void CancelBtn_Action();
    void JobListMenu_Change();
    void EditTitle_LostFocus();
    void EditTitle_TextChange();
    void ExportOption_Action();
    void Event_Activate();

    void OnActivate() override { Event_Activate(); }
    // Of the window's events, this class implements Activate only.
    bool IsEventImplemented(const QString& name) const;

private:
    void storeDate(ICEditField& field, fw::DatePtr HRVPrintOptions::*slot);
    void pickDate(ICEditField& field, fw::BevelButton& button);
    void putPresetRows();

    // Set while an activation reloads the job menu.
    bool mLoadingJobs = false;
};
