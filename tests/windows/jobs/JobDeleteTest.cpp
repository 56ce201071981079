/*
 * Tests deleting a job from the job list editor through its delete window, and that Cancel in the
 * delete window leaves the file as it was. Each case builds its own document and records the file
 * offsets of the target's job and entry frames before anything changes. It then queues two modal
 * steps. The editor's step pushes Delete. That opens the delete window, which the second step
 * answers with Delete Job. Control then comes back to the editor's step, which checks the freed
 * frames and the updated list and cancels. Last, the file is reopened to confirm the job and its
 * entries are gone while the note, the timer and the other job's entry stay.
 */
#include "JobWindowsFixture.h"

namespace {

// Where each block's frame lies, taken before anything is deleted.
struct Frames {
    // File offset of the target job's frame.
    qint64 job;
    // Offsets of the target's entry frames, in the order they were added; empty when the case has
    // no entries.
    std::vector<qint64> entries;
};

TEST_F(JobWindowsTest, DeleteFreesTheJobAndEveryEntryOfIt)
{
    struct Case {
        const char* name;
        bool withEntries;
        bool uncheckFirst;  // disabled in the editor just before
        bool onlyJob;       // the document holds this job alone
    };
    // "only job" drops the other job, so after the delete the editor has no row left to select and
    // disables its option panel.
    for (const Case& c : {Case{"job with entries", true, false, false},
                          Case{"job unchecked just before", true, true, false},
                          Case{"job without entries", false, false, false},
                          Case{"only job", true, false, true}}) {
        SCOPED_TRACE(c.name);
        // A fresh document per case, so one case's deletions never show up in the next case's
        // file.
        hrvtest::DocFixture local;
        local.doc = local.createAndOpen();
        HRVJobPtr other;
        HRVTimeCardPtr otherEntry;
        // The other job is added before the target, so once the target is gone it is row 0 and
        // becomes the editor's selection.
        if (!c.onlyJob) {
            other = local.addJob("Other");
            otherEntry = local.addEntry(other->ID(), hrvtest::at(2024, 3, 5, 9),
                                        hrvtest::at(2024, 3, 5, 11));
        }
        const HRVJobPtr target = local.addJob("Target");
        // The note is committed as its own block and attached to the first entry; its frame must
        // still read NOTE after that entry is freed.
        std::shared_ptr<HRVNoteBlock> aNote = local.doc->NewNote();
        aNote->Text = "kept";
        ASSERT_TRUE(aNote->DoCommit());
        std::vector<HRVTimeCardPtr> targetEntries;
        std::shared_ptr<HRVTimerBlock> runningTimer;
        if (c.withEntries) {
            targetEntries.push_back(local.addEntry(target->ID(), hrvtest::at(2024, 3, 1, 9),
                                                   hrvtest::at(2024, 3, 1, 17)));
            targetEntries.push_back(local.addEntry(target->ID(), hrvtest::at(2024, 3, 2, 9),
                                                   hrvtest::at(2024, 3, 2, 12)));
            targetEntries[0]->Note = aNote->ID();
            ASSERT_TRUE(targetEntries[0]->DoCommit());
            // The timer points at the target job; its frame must still read TMR_ afterwards, and
            // the reopened document must still have a timer.
            runningTimer = local.doc->NewTCTimer();
            ASSERT_NE(runningTimer, nullptr);
            runningTimer->Job = target->ID();
            ASSERT_TRUE(runningTimer->DoCommit());
        }
        // Captured before the editor runs. -1 marks a block this case lacks: frameTypeAt returns
        // an empty string for negative offsets, and the checks below skip those blocks.
        Frames frames{target->Pointer, {}};
        for (const auto& entry : targetEntries)
            frames.entries.push_back(entry->Pointer);
        const qint64 timerAt = runningTimer ? runningTimer->Pointer : -1;
        const qint64 noteAt = aNote->Pointer;
        const qint64 otherAt = otherEntry ? otherEntry->Pointer : -1;

        auto editor = fw::New<JobListWindow>();
        editor->setup(local.doc->GetJobList(), target->ID());
        std::shared_ptr<JobDeleteWindow> seen;
        // This step runs when the editor shows. Everything is captured by reference, so it sees
        // the seen pointer that the second step fills in during the Push below.
        modals.steps.push_back([&](fw::Window& w) {
            auto& e = dynamic_cast<JobListWindow&>(w);
            ASSERT_EQ(e.SelectedJob(), target);
            const int row = e.JobList().ListIndex();
            // Disabling the job first checks that a disabled job is still deleted.
            if (c.uncheckFirst) {
                clickRowBox(e.JobList(), row);
                ASSERT_TRUE(target->Disabled);
            }
            // Push shows the delete window modally inside this call, and the second step answers
            // it, so the job is already deleted when Push returns.
            e.RemoveJobBtn().Push();
            EXPECT_TRUE(target->isDeleted());
            ASSERT_NE(seen, nullptr);
            // After deleting, the delete window no longer holds the job.
            EXPECT_EQ(seen->theJob, nullptr);
            // On disk when the dialog has closed.
            for (qint64 at : frames.entries)
                EXPECT_EQ(frameTypeAt(local, at), "FREE");
            EXPECT_EQ(frameTypeAt(local, frames.job), "FREE");
            // The editor lists the jobs left and selects the first.
            EXPECT_EQ(e.JobList().ListCount(), c.onlyJob ? 0 : 1);
            EXPECT_EQ(e.JobListData()->jobByIDMatch(target->ID()), nullptr);
            EXPECT_EQ(e.SelectedJob(), c.onlyJob ? nullptr : other);
            EXPECT_EQ(e.OptionPanel().Enabled(), !c.onlyJob);
            e.PushButton2().Push();
        });
        modals.steps.push_back([&](fw::Window& w) {
            // The shared pointer keeps the delete window object alive after it closes, so the
            // editor's step can still read its theJob.
            seen = std::dynamic_pointer_cast<JobDeleteWindow>(w.shared_from_this());
            ASSERT_NE(seen, nullptr);
            EXPECT_EQ(seen->theJob, target);
            seen->PushButton1().Push();
        });
        // Blocks until the editor closes; the assertion below confirms both queued steps ran.
        editor->ShowModalWithin(standIn.get());
        ASSERT_TRUE(modals.steps.empty());

        // The editor's Cancel brought nothing back.
        for (qint64 at : frames.entries)
            EXPECT_EQ(frameTypeAt(local, at), "FREE");
        EXPECT_EQ(frameTypeAt(local, frames.job), "FREE");
        EXPECT_EQ(frameTypeAt(local, noteAt), "NOTE");
        if (timerAt >= 0) {
            EXPECT_EQ(frameTypeAt(local, timerAt), "TMR_");
        }
        if (otherAt >= 0) {
            EXPECT_EQ(frameTypeAt(local, otherAt), "TIME");
        }
        // Reopening reads the blocks back from disk, so the checks below see what was written, not
        // the objects in memory.
        local.doc = local.reopen(local.doc);
        EXPECT_EQ(local.doc->GetJobList()->jobByIDMatch(target->ID()), nullptr);
        auto all = local.allEntries();
        for (qint64 i = 0; i < all->Count(); ++i)
            EXPECT_NE(all->Item(i)->Job, target->ID()) << "an entry of the deleted job is left";
        // Only the other job's one entry may remain; with no other job, none.
        EXPECT_EQ(all->Count(), otherEntry ? 1 : 0);
        if (runningTimer) {
            EXPECT_NE(local.doc->GetTCTimer(), nullptr);
        }
    }
}

// Takes a byte snapshot of the whole file, then presses Delete in the editor and Cancel
// (PushButton2) in the delete window. Any write would change the snapshot, and the first job and
// its list row must stay as they were.
TEST_F(JobWindowsTest, CancelInTheDeleteWindowChangesNothing)
{
    makeSample();
    const QByteArray before = hrvtest::readFile(fx.path());
    auto editor = makeEditor();
    runEditor(editor,
              [this](JobListWindow& e) {
                  e.RemoveJobBtn().Push();
                  EXPECT_FALSE(acme->isDeleted());
                  EXPECT_EQ(e.JobList().ListCount(), 3);
                  EXPECT_EQ(e.SelectedJob(), acme);
                  e.PushButton2().Push();
              },
              {pressInDeleteWindow("PushButton2")});
    EXPECT_EQ(hrvtest::readFile(fx.path()), before);
    // The sample's three entries are still there.
    EXPECT_EQ(fx.allEntries()->Count(), 3);
}

} // namespace
