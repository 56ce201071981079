/*
 * Tests the job list editor against a real document. It covers which row setup selects, an empty
 * document up to New, live edits to the job objects, the byte limits of the label and notes, row
 * check boxes, hidden overtime values, rate and notes being normalised on selection, and Save
 * against Cancel. Most tests build the three-job sample and drive the editor inside runEditor's
 * first modal step. They close it with PushButton1 (Save) or PushButton2 (Cancel), then reopen the
 * file to see what reached disk.
 */
#include "JobWindowsFixture.h"

namespace {

TEST_F(JobWindowsTest, SetupSelectsTheGivenJobElseTheFirst)
{
    makeSample();
    // The third job is disabled first, so its row's check box is the unchecked one at row 2.
    gamma->Disabled = true;
    ASSERT_TRUE(gamma->DoCommit());
    struct Case {
        const char* name;
        qint64 id;
        int row;
    };
    // An ID of -1 and an ID no job has both fall back to row 0; the third job's ID selects row 2.
    for (const Case& c : {Case{"none", -1, 0}, Case{"unknown ID", 4711, 0},
                          Case{"third job", gamma->ID(), 2}}) {
        SCOPED_TRACE(c.name);
        // What the person sees once the editor is shown and active.
        runEditor(makeEditor(c.id), [&](JobListWindow& e) {
            NSListBox& list = e.JobList();
            ASSERT_EQ(list.ListCount(), 3);
            EXPECT_EQ(list.Cell(0, 0), "Acme");
            EXPECT_EQ(list.Cell(2, 0), "Gamma");
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(list.CellType(r, 0), fw::ListBox::kTypeCheckbox);
            // Checked = enabled.
            EXPECT_TRUE(list.CellCheck(0, 0));
            EXPECT_FALSE(list.CellCheck(2, 0));
            EXPECT_EQ(list.ListIndex(), c.row);
            // The selected job is the list data's item at the selected row, and the label field
            // shows that row's text.
            ASSERT_EQ(e.SelectedJob(), e.JobListData()->Item[size_t(c.row)]);
            EXPECT_EQ(e.EditJobLabel().Text(), list.Cell(c.row, 0));
            EXPECT_TRUE(e.OptionPanel().Enabled());
            EXPECT_TRUE(e.RemoveJobBtn().Enabled());
            // Cancel closes this editor, so the next case can open a new one.
            e.PushButton2().Push();
        });
    }
    // The first job's values are shown as the fields show them.
    runEditor(makeEditor(acme->ID()), [](JobListWindow& e) {
        saveRender("JobListWindow", e);
        EXPECT_EQ(e.EditJobNote().Text(), "First client");
        // The 12.5 rate set in makeSample is shown through the money formatter as "$12.50".
        EXPECT_EQ(e.EditPayRate().Text(), "$12.50");
        e.PushButton2().Push();
    });
}

TEST_F(JobWindowsTest, AnEmptyDocumentHasNoJobUntilNew)
{
    fx.doc = fx.createAndOpen();
    auto editor = makeEditor();
    runEditor(editor, [](JobListWindow& e) {
        EXPECT_EQ(e.JobList().ListCount(), 0);
        EXPECT_EQ(e.SelectedJob(), nullptr);
        EXPECT_FALSE(e.OptionPanel().Enabled());
        EXPECT_FALSE(e.RemoveJobBtn().Enabled());
        EXPECT_EQ(e.EditJobLabel().Text(), "");
        EXPECT_EQ(e.EditPayRate().Text(), "");
        saveRender("JobListWindow-empty", e);
        // Calling the action directly with no selection must leave the empty list alone.
        e.RemoveJobBtn_Action(); // nothing to delete

        // New adds and selects "Untitled Job" with its label selected: 8 + 1 + 3 = 12 characters,
        // hence SelLength 12, and typing replaces it.
        e.AddJobBtn().Push();
        ASSERT_EQ(e.JobList().ListCount(), 1);
        EXPECT_EQ(e.JobList().ListIndex(), 0);
        ASSERT_NE(e.SelectedJob(), nullptr);
        EXPECT_EQ(e.JobList().Cell(0, 0), "Untitled Job");
        EXPECT_TRUE(e.JobList().CellCheck(0, 0));
        EXPECT_TRUE(e.OptionPanel().Enabled());
        EXPECT_EQ(e.Focus(), &e.EditJobLabel());
        EXPECT_EQ(e.EditJobLabel().SelLength(), 12);
        // Typing replaces the selected label.
        hrvtest::type("Delta");
        EXPECT_EQ(e.JobList().Cell(0, 0), "Delta");
        e.PushButton2().Push();
    });
    EXPECT_FALSE(editor->IsOpen());
    // New was written at once; Cancel brought back the job as made.
    fx.doc = fx.reopen(fx.doc);
    auto jobs = fx.doc->GetJobList();
    ASSERT_EQ(jobs->Item.size(), 1u);
    const HRVJob& made = *jobs->Item[0];
    EXPECT_EQ(made.Label, "Untitled Job");
    EXPECT_FLOAT_EQ(made.OvertimeExceed, 40);
    EXPECT_FLOAT_EQ(made.OvertimeMultiplier, 1.5f);
    EXPECT_FALSE(made.OvertimeHourlyUnit);
    EXPECT_EQ(made.FirstDayOfWeek, 2);
    EXPECT_FALSE(made.Disabled);
    EXPECT_EQ(made.LastRate, 0);
}

TEST_F(JobWindowsTest, TypingWritesIntoTheLiveJobAtOnce)
{
    makeSample();
    auto editor = makeEditor();
    runEditor(editor, [this](JobListWindow& e) {
        clickAndSelectAll(e.EditJobLabel());
        hrvtest::type("Acme Ltd");
        EXPECT_EQ(e.JobList().Cell(0, 0), "Acme Ltd");
        EXPECT_EQ(acme->Label, "Acme Ltd");

        clickAndSelectAll(e.EditJobNote());
        // 260 characters typed, but the notes field keeps 250, and the job's Description receives
        // the same 250.
        hrvtest::type(QString(260, QChar('n')));
        EXPECT_EQ(e.EditJobNote().Text().size(), 250);
        EXPECT_EQ(acme->Description, QString(250, QChar('n')));

        // A rate typed and saved without leaving the field is formatted first.
        clickAndSelectAll(e.EditPayRate());
        hrvtest::type("17.125");
        EXPECT_EQ(e.EditPayRate().Text(), "17.125");
        // Save while the rate field still has focus formats it first: 17.125 rounds to "$17.13",
        // and 17.13 is what is stored.
        e.PushButton1().Push();
        EXPECT_EQ(e.EditPayRate().Text(), "$17.13");
    });
    EXPECT_FALSE(editor->IsOpen());
    fx.doc = fx.reopen(fx.doc);
    const HRVJobPtr stored = fx.doc->GetJobList()->jobByIDMatch(acme->ID());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Label, "Acme Ltd");
    EXPECT_EQ(stored->Description, QString(250, QChar('n')));
    EXPECT_DOUBLE_EQ(stored->LastRate, 17.13);
}

// What cannot be stored cannot be typed: the label's slot takes 31 bytes,
// the notes' 254.
TEST_F(JobWindowsTest, LabelAndNotesStopAtTheirStoredSize)
{
    makeSample();
    auto editor = makeEditor();
    runEditor(editor, [](JobListWindow& e) {
        clickAndSelectAll(e.EditJobLabel());
        // The counts show two bytes per é. 15 é take 30 of the label's 31 bytes, so the 16th é is
        // refused, "x" fills the last byte and "y" is refused.
        hrvtest::type(QString(20, QChar(0xE9)));
        EXPECT_EQ(e.EditJobLabel().Text(), QString(15, QChar(0xE9)));
        hrvtest::type("xy");
        EXPECT_EQ(e.EditJobLabel().Text(), QString(15, QChar(0xE9)) + "x");
        EXPECT_EQ(e.JobList().Cell(0, 0), e.EditJobLabel().Text());

        clickAndSelectAll(e.EditJobNote());
        // 127 é take 254 bytes, the notes' byte limit; this binds before the 250-character limit
        // does.
        hrvtest::type(QString(130, QChar(0xE9)));
        EXPECT_EQ(e.EditJobNote().Text(), QString(127, QChar(0xE9)));
        e.PushButton1().Push();
    });
    fx.doc = fx.reopen(fx.doc);
    const HRVJobPtr stored = fx.doc->GetJobList()->jobByIDMatch(acme->ID());
    ASSERT_NE(stored, nullptr);
    // What the editor showed is what is on disk.
    EXPECT_EQ(stored->Label, QString(15, QChar(0xE9)) + "x");
    EXPECT_EQ(stored->Description, QString(127, QChar(0xE9)));
}

TEST_F(JobWindowsTest, UncheckingARowDisablesThatJobOnly)
{
    makeSample();
    auto editor = makeEditor();
    runEditor(editor, [this](JobListWindow& e) {
        ASSERT_EQ(e.JobList().ListIndex(), 0);
        // Unchecking row 1's box disables only the second job and leaves the selection on row 0.
        clickRowBox(e.JobList(), 1);
        EXPECT_FALSE(e.JobList().CellCheck(1, 0));
        EXPECT_TRUE(beta->Disabled);
        EXPECT_FALSE(acme->Disabled);
        EXPECT_FALSE(gamma->Disabled);
        EXPECT_EQ(e.JobList().ListIndex(), 0);
        EXPECT_EQ(e.SelectedJob(), acme);
        e.PushButton1().Push();
    });
    fx.doc = fx.reopen(fx.doc);
    auto jobs = fx.doc->GetJobList();
    EXPECT_FALSE(jobs->jobByIDMatch(acme->ID())->Disabled);
    EXPECT_TRUE(jobs->jobByIDMatch(beta->ID())->Disabled);
}

// The overtime unit, threshold, multiplier and first weekday are shown in
// hidden controls only; selecting and saving a job keeps them.
TEST_F(JobWindowsTest, HiddenOvertimeValuesPassThroughUnchanged)
{
    makeSample();
    struct Overtime {
        HRVJobPtr job;
        bool daily;
        float exceed, multiplier;
        qint64 weekday;
    };
    // Each job gets its own values, including a threshold of 0, so a value carried from one job to
    // another by the shared hidden controls would show up after reopening.
    std::vector<Overtime> cases = {{acme, true, 8, 1.75f, 0},
                                   {beta, false, 37, 2.5f, 7},
                                   {gamma, true, 0, 1.33f, 1}};
    for (Overtime& c : cases) {
        c.job->OvertimeHourlyUnit = c.daily;
        c.job->OvertimeExceed = c.exceed;
        c.job->OvertimeMultiplier = c.multiplier;
        c.job->FirstDayOfWeek = c.weekday;
        c.job->CalculateOvertime = true;
        ASSERT_TRUE(c.job->DoCommit());
    }
    auto editor = makeEditor();
    runEditor(editor, [](JobListWindow& e) {
        // Visits every row, the third one twice, so each job's values go out to the hidden
        // controls and back before Save.
        for (int row : {1, 2, 0, 2}) {
            clickRow(e.JobList(), row);
            ASSERT_EQ(e.JobList().ListIndex(), row);
        }
        EXPECT_TRUE(e.CalcOvertimeBox().Value());
        e.PushButton1().Push();
    });
    fx.doc = fx.reopen(fx.doc);
    auto jobs = fx.doc->GetJobList();
    for (const Overtime& c : cases) {
        SCOPED_TRACE(c.job->ID());
        const HRVJobPtr stored = jobs->jobByIDMatch(c.job->ID());
        EXPECT_EQ(stored->OvertimeHourlyUnit, c.daily);
        EXPECT_FLOAT_EQ(stored->OvertimeExceed, c.exceed);
        EXPECT_FLOAT_EQ(stored->OvertimeMultiplier, c.multiplier);
        EXPECT_EQ(stored->FirstDayOfWeek, c.weekday);
        EXPECT_TRUE(stored->CalculateOvertime);
    }
}

// A rate with three decimals and notes longer than the field takes: shown
// as the fields hold them, Save stores that, Cancel the stored values.
TEST_F(JobWindowsTest, SelectingAJobTakesTheShownRateAndNotes)
{
    // Each pass uses its own document, so the Save pass cannot change what the Cancel pass reads.
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        hrvtest::DocFixture local;
        local.doc = local.createAndOpen();
        local.addJob("Acme");
        const HRVJobPtr job = local.addJob("Long");
        // 7.125 and 254 characters are beyond what the fields hold. setup shows "$7.13" and 250
        // characters and writes them into the live job before any button is pressed.
        job->LastRate = 7.125;
        job->Description = QString(254, QChar('x'));
        ASSERT_TRUE(job->DoCommit());

        auto editor = fw::New<JobListWindow>();
        editor->setup(local.doc->GetJobList(), job->ID());
        EXPECT_EQ(editor->EditPayRate().Text(), "$7.13");
        EXPECT_EQ(editor->EditJobNote().Text(), QString(250, QChar('x')));
        EXPECT_DOUBLE_EQ(job->LastRate, 7.13);
        EXPECT_EQ(job->Description.size(), 250);
        (save ? editor->PushButton1() : editor->PushButton2()).Push();
        EXPECT_FALSE(editor->IsOpen());

        local.doc = local.reopen(local.doc);
        const HRVJobPtr stored = local.doc->GetJobList()->jobByIDMatch(job->ID());
        // Save stores the shown values, while Cancel puts back the stored 7.125 and 254
        // characters.
        EXPECT_DOUBLE_EQ(stored->LastRate, save ? 7.13 : 7.125);
        EXPECT_EQ(stored->Description.size(), save ? 250 : 254);
    }
}

TEST_F(JobWindowsTest, SaveWritesEveryJobAndCancelPutsThemBack)
{
    makeSample();
    const QByteArray before = hrvtest::readFile(fx.path());
    auto cancelled = makeEditor();
    runEditor(cancelled, [this](JobListWindow& e) {
        // Edits the first job and disables the third through its box. The edits reach the live
        // objects at once, and Cancel must undo them in memory and leave the file's bytes
        // untouched.
        e.EditJobLabel().SetText("Renamed");
        clickRowBox(e.JobList(), 2);
        e.EditPayRate().setValue(99.0);
        e.CalcOvertimeBox().SetValue(true);
        EXPECT_TRUE(gamma->Disabled);
        e.PushButton2().Push();
    });
    EXPECT_EQ(acme->Label, "Acme");
    EXPECT_DOUBLE_EQ(acme->LastRate, 12.5);
    EXPECT_FALSE(acme->CalculateOvertime);
    EXPECT_FALSE(gamma->Disabled);
    EXPECT_EQ(hrvtest::readFile(fx.path()), before) << "Cancel writes nothing";

    auto saved = makeEditor();
    runEditor(saved, [](JobListWindow& e) {
        // The first job's label is emptied before moving to row 1. After Save it is stored as
        // "Untitled " followed by the job's ID.
        e.EditJobLabel().SetText(""); // an empty label is accepted
        clickRow(e.JobList(), 1);
        ASSERT_EQ(e.JobList().ListIndex(), 1);
        e.EditJobLabel().SetText("Beta 2");
        // Row 2's box disables the third job, while the second job, which is being renamed, stays
        // enabled.
        clickRowBox(e.JobList(), 2);
        e.PushButton1().Push();
    });
    fx.doc = fx.reopen(fx.doc);
    auto jobs = fx.doc->GetJobList();
    ASSERT_EQ(jobs->Item.size(), 3u);
    EXPECT_EQ(jobs->Item[0]->Label, QString("Untitled %1").arg(acme->ID()));
    EXPECT_EQ(jobs->Item[1]->Label, "Beta 2");
    EXPECT_TRUE(jobs->Item[2]->Disabled);
    EXPECT_FALSE(jobs->Item[1]->Disabled);
    // The first job's rate was not touched and keeps its 12.5.
    EXPECT_DOUBLE_EQ(jobs->Item[0]->LastRate, 12.5);
}

} // namespace
