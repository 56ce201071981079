#pragma once

#include "controls/drawn/ICWhiteButton.h"
#include "controls/fields/ICEditField.h"
#include "controls/fields/ICEditFormatField.h"
#include "controls/lists/NSListBox.h"
#include "fw/ui/Canvas.h"
#include "fw/ui/CheckBox.h"
#include "fw/ui/Label.h"
#include "fw/ui/PopupMenu.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/RadioButton.h"
#include "fw/ui/TextArea.h"
#include "fw/ui/TextField.h"
#include "fw/ui/Window.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"

#include <QString>

#include <memory>

// The "Job List" editor, shown modally within the main window:
//
//     auto editor = fw::New<JobListWindow>();
//     editor->setup(document->GetJobList(), -1);
//     editor->ShowModalWithin(mainWindow);
//
// It works on the document's own job objects: every field writes into the
// selected job at once; Save commits every job and closes once all were
// written; Cancel reloads every job from what is on disk. New and a
// confirmed Delete are written when they happen and Cancel undoes neither.
// Each row's check box shows and sets whether its job is enabled.
//
// The overtime unit, threshold, multiplier and first weekday controls lie
// hidden below the window: only UpdateUI sets them, and their handlers
// write the same values back.
class JobListWindow : public fw::Window {
public:
    JobListWindow();

    // Fills the list from jobs and selects the job with that ID, else row 0.
    void setup(std::shared_ptr<HRVJobList> jobs, qint64 jobID);
    // Shows the selected job, or cleared fields without one.
    void UpdateUI();

    // The list being edited and the selected job (nil with no row selected).
    const std::shared_ptr<HRVJobList>& JobListData() const { return mList; }
    const HRVJobPtr& SelectedJob() const { return mSelectedJob; }

    fw::Label& WindowLabel() const { return Get<fw::Label>("WindowLabel"); }
    fw::PushButton& PushButton1() const { return Get<fw::PushButton>("PushButton1"); }
    fw::PushButton& PushButton2() const { return Get<fw::PushButton>("PushButton2"); }
    NSListBox& JobList() const { return Get<NSListBox>("JobList"); }
    ICWhiteButton& AddJobBtn2() const { return Get<ICWhiteButton>("AddJobBtn2"); }
    ICWhiteButton& RemoveJobBtn2() const { return Get<ICWhiteButton>("RemoveJobBtn2"); }
    fw::RadioButton& OTDailyBtn() const { return Get<fw::RadioButton>("OTDailyBtn"); }
    fw::RadioButton& OTWeeklyBtn() const { return Get<fw::RadioButton>("OTWeeklyBtn"); }
    fw::TextField& EditOTExceed() const { return Get<fw::TextField>("EditOTExceed"); }
    fw::Label& StaticText6() const { return Get<fw::Label>("StaticText6"); }
    fw::Label& StaticText2() const { return Get<fw::Label>("StaticText2"); }
    fw::TextField& EditOTMultiplier() const { return Get<fw::TextField>("EditOTMultiplier"); }
    fw::PopupMenu& DayOfWeekMenu() const { return Get<fw::PopupMenu>("DayOfWeekMenu"); }
    fw::Label& StaticText7() const { return Get<fw::Label>("StaticText7"); }
    fw::Canvas& OptionPanel() const { return Get<fw::Canvas>("OptionPanel"); }
    fw::CheckBox& CalcOvertimeBox() const { return Get<fw::CheckBox>("CalcOvertimeBox"); }
    ICEditFormatField& EditPayRate() const { return Get<ICEditFormatField>("EditPayRate"); }
    fw::Label& StaticText5() const { return Get<fw::Label>("StaticText5"); }
    fw::TextArea& EditJobNote() const { return Get<fw::TextArea>("EditJobNote"); }
    fw::Label& StaticText4() const { return Get<fw::Label>("StaticText4"); }
    ICEditField& EditJobLabel() const { return Get<ICEditField>("EditJobLabel"); }
    fw::Label& StaticText3() const { return Get<fw::Label>("StaticText3"); }
    fw::PushButton& AddJobBtn() const { return Get<fw::PushButton>("AddJobBtn"); }
    fw::PushButton& RemoveJobBtn() const { return Get<fw::PushButton>("RemoveJobBtn"); }

    // Handlers, in the order they are bound.
    // Save.
    void PushButton1_Action();
    // Cancel.
    void PushButton2_Action();
    void JobList_Open();
    void JobList_Change();
    void JobList_CellAction(int row, int column);
    void AddJobBtn2_Action() {}
    void RemoveJobBtn2_Action() {}
    void OTDailyBtn_Action();
    void OTWeeklyBtn_Action();
    void EditOTExceed_TextChange();
    void EditOTMultiplier_TextChange();
    void DayOfWeekMenu_Change();
    void CalcOvertimeBox_Action();
    void EditPayRate_TextChanged();
    void EditPayRate_Open();
    void EditJobNote_TextChange();
    // Every key goes on to the notes.
    bool EditJobNote_KeyDown(const QString& key);
    void EditJobLabel_TextChange();
    // New.
    void AddJobBtn_Action();
    // Delete.
    void RemoveJobBtn_Action();

    void EnableScheduleItems() {}

    // What the notes field holds at most.
    static constexpr int kNoteChars = 250;
    static constexpr int kNoteBytes = 254;
    static constexpr int kLabelBytes = 31;

private:
    std::shared_ptr<HRVJobList> mList;
    HRVJobPtr mSelectedJob;
};
