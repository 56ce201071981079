#pragma once

#include "fw/ui/CheckBox.h"
#include "fw/ui/Label.h"
#include "fw/ui/ProgressBar.h"
#include "fw/ui/ProgressWheel.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/Window.h"
#include "model/HRVJob.h"

#include <memory>

// The confirmation through which the job list editor deletes a job: "Delete
// Job" deletes every time entry of theJob and then the job, each written to
// the data file at once; "Cancel" changes nothing. The caller learns the
// outcome from the job's isDeleted.
//
// The export option and the progress controls are built but hidden and do
// nothing; the window shrinks to 120 high when it opens, so that only the
// warning, the note and the two buttons are in it.
class JobDeleteWindow : public fw::Window {
public:
    // The open delete window, or a new one (already shrunk and shown).
    static std::shared_ptr<JobDeleteWindow> Instance();

    JobDeleteWindow();

    // The job to delete; nil again once it has been deleted.
    HRVJobPtr theJob;

    fw::PushButton& PushButton1() const { return Get<fw::PushButton>("PushButton1"); }
    fw::PushButton& PushButton2() const { return Get<fw::PushButton>("PushButton2"); }
    fw::Label& StaticText1() const { return Get<fw::Label>("StaticText1"); }
    fw::Label& StaticText2() const { return Get<fw::Label>("StaticText2"); }
    fw::CheckBox& CheckBox1() const { return Get<fw::CheckBox>("CheckBox1"); }
    fw::Label& StaticText3() const { return Get<fw::Label>("StaticText3"); }
    fw::PushButton& PushButton3() const { return Get<fw::PushButton>("PushButton3"); }
    fw::ProgressWheel& ChasingArrows1() const { return Get<fw::ProgressWheel>("ChasingArrows1"); }
    fw::ProgressBar& ProgressBar1() const { return Get<fw::ProgressBar>("ProgressBar1"); }
    fw::Label& StaticText4() const { return Get<fw::Label>("StaticText4"); }

    // Delete Job.
    void PushButton1_Action();
    // Cancel.
    void PushButton2_Action();
    void CheckBox1_Action();
    void OnOpen() override;
};
