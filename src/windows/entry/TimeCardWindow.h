#pragma once

#include "controls/fields/ICAutoCompleteEditField.h"
#include "controls/fields/ICEditField.h"
#include "controls/fields/ICEditFormatField.h"
#include "controls/lists/SearchableMenu.h"
#include "fw/core/MemoryBlock.h"
#include "fw/ui/Label.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/UpDownArrows.h"
#include "fw/ui/Window.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/HRVNoteList.h"
#include "model/HRVTimeCard.h"
#include "windows/entry/HRVJobBevelButtonMenu.h"

#include <memory>

// The "Edit Time Card" dialog: one time entry in fields, its job chosen
// from the menu or typed. The caller makes it with fw::New, sets Owner and
// CancelClicked, calls editTimeCard and shows it with ShowModalWithin (or
// DoShowWithin). Record stores the fields into the entry and commits what
// changed; Cancel stores nothing. Byte 0 of CancelClicked tells the caller
// which of the two ended it.
//
// A commit that fails (the store has told the user) stops Record: the
// window stays open with everything typed, the blocks whose commit failed
// hold their stored values again, and a job or note made by that press is
// reused by the next one.
class TimeCardWindow : public fw::Window {
public:
    TimeCardWindow();

    // The window that opened the editor; released when it closes.
    fw::Window* Owner = nullptr;
    // The caller's edit result block (6 bytes: 0 cancelled, 1 new job,
    // 2..5 its ID); the editor writes byte 0 only. Released when it closes.
    fw::MemoryBlock CancelClicked;

    // Loads the entry into the fields; once, before the window is shown.
    void editTimeCard(const HRVTimeCardPtr& card);
    // Shows the editor modally within parent; true when it was recorded.
    bool DoShowWithin(fw::Window* parent);

    void BuildJobMenu();
    void LoadNote();
    void setupForJob(const HRVJobPtr& job);
    float getMultiplier() const;

    // Handlers.
    void JobMenu_Changed(const QString& text);
    void EditJob_TextChange();
    bool EditJob_KeyDown(const QString& key);
    void RecordBtn_Action();
    void CancelBtn_Action();

    void OnClose() override;

    // Controls.
    HRVJobBevelButtonMenu& JobMenu() const { return Get<HRVJobBevelButtonMenu>("JobMenu"); }
    ICAutoCompleteEditField& EditJob() const { return Get<ICAutoCompleteEditField>("EditJob"); }
    fw::PushButton& RecordBtn() const { return Get<fw::PushButton>("RecordBtn"); }
    fw::PushButton& CancelBtn() const { return Get<fw::PushButton>("CancelBtn"); }
    ICEditField& EditNote() const { return Get<ICEditField>("EditNote"); }
    SearchableMenu& OTMultiplierMenu() const { return Get<SearchableMenu>("OTMultiplierMenu"); }
    fw::Label& OvertimeRateLabel() const { return Get<fw::Label>("OvertimeRateLabel"); }
    fw::UpDownArrows& OvertimeArrows() const { return Get<fw::UpDownArrows>("OvertimeArrows"); }
    ICEditFormatField& EditOvertime() const { return Get<ICEditFormatField>("EditOvertime"); }
    fw::Label& OvertimeLabel() const { return Get<fw::Label>("OvertimeLabel"); }
    ICEditFormatField& EditUnpaid() const { return Get<ICEditFormatField>("EditUnpaid"); }
    fw::UpDownArrows& LittleArrows4() const { return Get<fw::UpDownArrows>("LittleArrows4"); }
    fw::UpDownArrows& LittleArrows3() const { return Get<fw::UpDownArrows>("LittleArrows3"); }
    ICEditFormatField& EditEnd() const { return Get<ICEditFormatField>("EditEnd"); }
    ICEditFormatField& EditStart() const { return Get<ICEditFormatField>("EditStart"); }
    fw::UpDownArrows& LittleArrows2() const { return Get<fw::UpDownArrows>("LittleArrows2"); }
    fw::UpDownArrows& LittleArrows1() const { return Get<fw::UpDownArrows>("LittleArrows1"); }
    ICEditFormatField& EditDate() const { return Get<ICEditFormatField>("EditDate"); }
    ICEditFormatField& EditPayRate() const { return Get<ICEditFormatField>("EditPayRate"); }
    ICEditFormatField& EditBonus() const { return Get<ICEditFormatField>("EditBonus"); }
    fw::Label& StaticPayExtra(int index) const { return Get<fw::Label>("StaticPayExtra", index); }

private:
    // The entry's fields as Record found them, put back when a commit fails.
    struct CardValues {
        qint64 Job, Note, Unpaid, OTHours, OTMinutes;
        double Start, End, Rate, Bonus;
        float OTMultiplier;
    };
    static CardValues valuesOf(const HRVTimeCard& card);
    static void restore(HRVTimeCard& card, const CardValues& values);
    // A failed commit: the entry back to what it held, Record stops.
    void undoCard(const CardValues& before);
    HRVJobPtr findOrMakeJob(bool& failed);
    bool isNewCard() const;

    HRVTimeCardPtr mCard;
    HRVJobListPtr mJobList;
    HRVNoteListPtr mNoteList;
    HRVJobPtr mSelectedJob;
    bool mResult = false;
    // Made by a Record that then failed; reused by the next press.
    HRVJobPtr mMadeJob;
    QString mMadeJobText;
    HRVNoteBlockPtr mMadeNote;
};
