#pragma once

#include "fw/ui/ComboBox.h"
#include "fw/ui/Label.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/RadioButton.h"
#include "fw/ui/TextField.h"
#include "fw/ui/Window.h"
#include "model/HRVDocument.h"
#include "model/HRVJob.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVTimeCard.h"

// "Quick Entry": one time entry in one step, from a job label, a whole
// number of minutes that end or start now, and a note. The caller makes it
// with fw::New, hands it the document (setDocument) and calls DoQuickEntry,
// which answers the entry once it is written, or null.
//
// A commit that fails (the store has told the user) leaves the window open
// with everything typed; the next Save reuses the job, note and entry that
// the failed one made, so the file never gets two of them.
class QuickEntryWindow : public fw::Window {
public:
    QuickEntryWindow();

    void setDocument(const HRVDocumentPtr& doc) { mDocument = doc; }
    // Fills the fields (job preselected when given), shows the window modally
    // within parent and answers the committed entry, or null when cancelled.
    HRVTimeCardPtr DoQuickEntry(fw::Window* parent, const HRVJobPtr& job);

    bool timeField_KeyDown(const QString& key);
    void actionButton_Action();
    void cancelButton_Action();

    fw::ComboBox& jobField() const { return Get<fw::ComboBox>("jobField"); }
    fw::Label& StaticText1() const { return Get<fw::Label>("StaticText1"); }
    fw::Label& StaticText2() const { return Get<fw::Label>("StaticText2"); }
    fw::ComboBox& timeField() const { return Get<fw::ComboBox>("timeField"); }
    fw::Label& StaticText3() const { return Get<fw::Label>("StaticText3"); }
    fw::PushButton& actionButton() const { return Get<fw::PushButton>("actionButton"); }
    fw::PushButton& cancelButton() const { return Get<fw::PushButton>("cancelButton"); }
    fw::RadioButton& startingNowOption() const { return Get<fw::RadioButton>("startingNowOption"); }
    fw::RadioButton& endingNowOption() const { return Get<fw::RadioButton>("endingNowOption"); }
    fw::TextField& noteField() const { return Get<fw::TextField>("noteField"); }

private:
    HRVDocumentPtr mDocument;
    HRVTimeCardPtr mResult;
    // Made by a Save whose later commit failed; the next Save reuses them.
    HRVJobPtr mMadeJob;
    QString mMadeJobText;
    HRVNoteBlockPtr mMadeNote;
    HRVTimeCardPtr mMadeEntry;
};
