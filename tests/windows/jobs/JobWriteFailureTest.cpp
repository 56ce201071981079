// Writes that fail (the store has told the user why): nothing is shown as
// saved, created or deleted that is not on disk.

#include "JobWindowsFixture.h"

#include <cerrno>

namespace {

TEST_F(JobWindowsTest, NewListsNoJobWhoseWriteFailed)
{
    makeSample();
    auto editor = makeEditor(beta->ID());
    runEditor(editor, [this](JobListWindow& e) {
        fw::IOFaults::FailWrite(1);
        e.AddJobBtn().Push();
        EXPECT_FALSE(fx.messages.texts.isEmpty());
        EXPECT_EQ(e.JobList().ListCount(), 3);
        EXPECT_EQ(e.JobListData()->Item.size(), 3u);
        EXPECT_EQ(e.SelectedJob(), beta);
        e.PushButton2().Push();
    });
    fx.doc = fx.reopen(fx.doc);
    EXPECT_EQ(fx.doc->GetJobList()->Item.size(), 3u);
}

TEST_F(JobWindowsTest, SaveStaysOpenUntilEveryJobIsWritten)
{
    makeSample();
    auto editor = makeEditor();
    runEditor(editor, [this](JobListWindow& e) {
        e.EditJobLabel().SetText("Acme typed");
        clickRow(e.JobList(), 1);
        ASSERT_EQ(e.JobList().ListIndex(), 1);
        e.EditJobLabel().SetText("Beta typed");
        fw::IOFaults::FailWrite(1); // the first job's commit
        e.PushButton1().Push();
        EXPECT_FALSE(fx.messages.texts.isEmpty());
        ASSERT_TRUE(e.IsOpen()) << "a failed Save must not close as if saved";
        EXPECT_EQ(e.JobList().Cell(0, 0), "Acme typed") << "the values as typed stay";
        EXPECT_EQ(acme->Label, "Acme typed");
        EXPECT_TRUE(acme->isChanged());
        // Cancel now puts back what is on disk.
        e.PushButton2().Push();
        EXPECT_FALSE(e.IsOpen());
    });
    EXPECT_EQ(acme->Label, "Acme");
    EXPECT_EQ(beta->Label, "Beta typed");
    fx.doc = fx.reopen(fx.doc);
    auto jobs = fx.doc->GetJobList();
    EXPECT_EQ(jobs->jobByIDMatch(acme->ID())->Label, "Acme");
    EXPECT_EQ(jobs->jobByIDMatch(beta->ID())->Label, "Beta typed");
}

TEST_F(JobWindowsTest, SaveAgainAfterAFailureWritesAndCloses)
{
    makeSample();
    auto editor = makeEditor();
    runEditor(editor, [](JobListWindow& e) {
        e.EditJobLabel().SetText("");
        fw::IOFaults::FailWrite(1);
        e.PushButton1().Push();
        ASSERT_TRUE(e.IsOpen());
        // The row and the field show the label the job now holds.
        EXPECT_EQ(e.JobList().Cell(0, 0), e.SelectedJob()->Label);
        EXPECT_EQ(e.EditJobLabel().Text(), e.SelectedJob()->Label);
        e.PushButton1().Push();
        EXPECT_FALSE(e.IsOpen());
    });
    fx.doc = fx.reopen(fx.doc);
    EXPECT_EQ(fx.doc->GetJobList()->jobByIDMatch(acme->ID())->Label,
              QString("Untitled %1").arg(acme->ID()));
}

// A write that cannot be undone stops every later commit: Save stops at
// that job, with the one message that says so, rather than one refusal
// more for each job after it.
TEST_F(JobWindowsTest, SaveStopsAtAWriteThatCannotBeUndoneWithOneMessage)
{
    makeSample();
    auto editor = makeEditor();
    runEditor(editor, [this](JobListWindow& e) {
        // The first job's frame is synced (2); both syncs of its undo fail.
        fw::IOFaults::FailSync(2, EIO, 3);
        hrvtest::click(e.PushButton1()); // Save
        fw::IOFaults::Reset();
        ASSERT_EQ(fx.messages.texts.size(), 1) << fx.messages.texts.join('|').toStdString();
        EXPECT_TRUE(fx.messages.texts[0].startsWith("Horavel could not write to the file "));
        EXPECT_TRUE(e.IsOpen());
    });
}

// A job is deleted only once all its entries are: at the first entry whose
// deletion fails, the delete window stops and closes, and the job stays
// with its remaining entries, in the file and in the editor.
TEST_F(JobWindowsTest, DeleteStopsAtTheFirstEntryThatCannotBeFreed)
{
    makeSample();
    // How many writes one deletion takes, from an entry of another job.
    const HRVTimeCardPtr spare =
        fx.addEntry(gamma->ID(), hrvtest::at(2024, 3, 9, 9), hrvtest::at(2024, 3, 9, 10));
    const int writesBefore = fw::IOFaults::WritesSeen();
    ASSERT_TRUE(spare->Delete());
    const int perDeletion = fw::IOFaults::WritesSeen() - writesBefore;
    ASSERT_GT(perDeletion, 0);

    const qint64 jobAt = acme->Pointer, firstAt = acme1->Pointer, secondAt = acme2->Pointer;
    auto editor = makeEditor();
    runEditor(editor,
              [&](JobListWindow& e) {
                  fw::IOFaults::FailWrite(perDeletion + 1); // the second entry's
                  e.RemoveJobBtn().Push();
                  EXPECT_FALSE(fx.messages.texts.isEmpty());
                  EXPECT_FALSE(acme->isDeleted());
                  EXPECT_EQ(e.JobList().ListCount(), 3);
                  EXPECT_EQ(e.SelectedJob(), acme);
                  EXPECT_EQ(frameTypeAt(fx, firstAt), "FREE");
                  EXPECT_EQ(frameTypeAt(fx, secondAt), "TIME");
                  EXPECT_EQ(frameTypeAt(fx, jobAt), "JOB_");
                  e.PushButton2().Push();
              },
              {pressInDeleteWindow("PushButton1")});
    fx.doc = fx.reopen(fx.doc);
    EXPECT_NE(fx.doc->GetJobList()->jobByIDMatch(acme->ID()), nullptr);
}

} // namespace
