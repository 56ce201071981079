/*
 * Checks the job list editor and the delete window against design tables, then checks behaviour
 * tied to that layout. Each table row gives one control's creation order, parent, bounds, caption,
 * visibility and tab index. The tests also cover window properties, field limits, the editor's tab
 * focus order, the delete window's single open instance and Return pressing its default button.
 * expectPlaced walks a window's controls in creation order beside a table, and captionOf reads
 * whichever text a control's type carries.
 */
#include "JobWindowsFixture.h"

#include "fw/ui/Application.h"
#include "fw/ui/ButtonControl.h"


namespace {

// One table row. An empty parent means the control sits directly in the window, and bounds are in
// window coordinates even for panel children.
struct Placed {
    const char* name;
    const char* parent;
    int left, top, width, height;
    const char* caption;
    bool visible;
    int tabIndex;
};

// Tries the known control types in turn; any other type gives an empty string.
QString captionOf(fw::Control& c)
{
    if (auto* l = dynamic_cast<fw::Label*>(&c))
        return l->Text();
    if (auto* b = dynamic_cast<fw::ButtonControl*>(&c))
        return b->Caption();
    if (auto* w = dynamic_cast<ICWhiteButton*>(&c))
        return w->Caption;
    if (auto* f = dynamic_cast<fw::TextField*>(&c))
        return f->Text();
    if (auto* a = dynamic_cast<fw::TextArea*>(&c))
        return a->Text();
    return QString();
}

void expectPlaced(const fw::Window& w, const std::vector<Placed>& table)
{
    // The count is asserted first, so indexing Controls() by table position never runs past the
    // end and any extra or missing control fails at once.
    ASSERT_EQ(w.ControlCount(), int(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        const Placed& p = table[i];
        SCOPED_TRACE(p.name);
        fw::Control& c = *w.Controls()[i];
        EXPECT_EQ(c.Name(), p.name) << "creation order";
        // A control without a parent is compared as an empty name.
        EXPECT_EQ(c.Parent() ? c.Parent()->Name() : QString(), p.parent);
        EXPECT_EQ(QRect(c.Left(), c.Top(), c.Width(), c.Height()),
                  QRect(p.left, p.top, p.width, p.height));
        EXPECT_EQ(captionOf(c), p.caption);
        EXPECT_EQ(c.Visible(), p.visible);
        EXPECT_EQ(c.TabIndex(), p.tabIndex);
    }
}

TEST_F(JobWindowsTest, EditorMatchesItsTables)
{
    fx.doc = fx.createAndOpen();
    auto editor = fw::New<JobListWindow>();
    EXPECT_EQ(editor->Title(), "Job List");
    // Several rows lie below the 343-pixel height, for example the overtime controls at tops 365
    // to 474 and AddJobBtn2 at 398, so they are out of view even when visible.
    EXPECT_EQ(editor->Width(), 539);
    EXPECT_EQ(editor->Height(), 343);
    EXPECT_EQ(editor->Type(), fw::Window::kSheet);
    EXPECT_FALSE(editor->HasCloseBox());
    EXPECT_FALSE(editor->Resizable());
    // Save is the default button and Cancel the cancel button.
    EXPECT_EQ(editor->DefaultButton(), &editor->PushButton1());
    EXPECT_EQ(editor->CancelButton(), &editor->PushButton2());
    // Panel children in window coordinates; their tab indexes count within the panel.
    expectPlaced(*editor, {
        {"WindowLabel", "", 20, 14, 184, 16, "Select a job and edit the options.", true, 0},
        {"PushButton1", "", 439, 303, 80, 20, "Save", true, 1},
        {"PushButton2", "", 347, 303, 80, 20, "Cancel", true, 2},
        {"JobList", "", 20, 44, 184, 247, "", true, 3},
        {"AddJobBtn2", "", 459, 398, 50, 20, "New", true, 5},
        {"RemoveJobBtn2", "", 508, 398, 50, 20, "Delete", true, 6},
        {"OTDailyBtn", "", 13, 474, 80, 20, "Daily", false, 7},
        {"OTWeeklyBtn", "", 13, 453, 80, 20, "Weekly", false, 8},
        {"EditOTExceed", "", 148, 430, 56, 22, "40", false, 9},
        {"StaticText6", "", -4, 431, 140, 20, "When hours exceed", false, 10},
        {"StaticText2", "", -4, 398, 140, 20, "Pay Rate multiplier:", false, 11},
        {"EditOTMultiplier", "", 148, 397, 56, 22, "1.5", false, 12},
        {"DayOfWeekMenu", "", 148, 365, 80, 20, "", false, 13},
        {"StaticText7", "", -4, 365, 140, 20, "First day of week:", false, 14},
        {"OptionPanel", "", 207, 0, 333, 291, "", true, 22},
        {"CalcOvertimeBox", "OptionPanel", 302, 256, 160, 20, "Calculate Overtime", true, 0},
        {"EditPayRate", "OptionPanel", 427, 224, 92, 22, "", true, 1},
        {"StaticText5", "OptionPanel", 302, 224, 113, 20, "Default Pay Rate:", true, 2},
        {"EditJobNote", "OptionPanel", 302, 78, 217, 134, "", true, 3},
        {"StaticText4", "OptionPanel", 216, 80, 74, 20, "Notes:", true, 4},
        {"EditJobLabel", "OptionPanel", 302, 44, 217, 22, "", true, 5},
        {"StaticText3", "OptionPanel", 216, 45, 74, 20, "Label:", true, 6},
        {"AddJobBtn", "", 20, 303, 70, 20, "New", true, 23},
        {"RemoveJobBtn", "", 102, 303, 70, 20, "Delete", true, 24},
    });
    EXPECT_EQ(editor->WindowLabel().TextFont(), "SmallSystem");
    EXPECT_EQ(editor->StaticText3().TextAlignment(), 3);
    EXPECT_EQ(editor->StaticText4().TextAlignment(), 3);
    // The hidden overtime controls hold their design values until a job is shown.
    EXPECT_FALSE(editor->OTDailyBtn().Value());
    EXPECT_TRUE(editor->OTWeeklyBtn().Value());
    EXPECT_EQ(editor->DayOfWeekMenu().ListCount(), 7);
    EXPECT_EQ(editor->DayOfWeekMenu().List(4), "Thur");
    EXPECT_EQ(editor->DayOfWeekMenu().Text(), "Sun");
    // Limits: what the job's slots can store.
    EXPECT_EQ(editor->EditJobNote().LimitText(), 250);
    EXPECT_EQ(editor->EditJobNote().LimitBytes(), 254);
    EXPECT_EQ(editor->EditJobLabel().LimitBytes(), 31);
    EXPECT_FALSE(editor->EditJobLabel().UseTrueTextChange);
    // Opened: no row, so no job to edit; the pay field formats money.
    EXPECT_FALSE(editor->OptionPanel().Enabled());
    EXPECT_FALSE(editor->EditJobLabel().EnabledInWindow());
    EXPECT_NE(editor->EditPayRate().Formatter(), nullptr);
    EXPECT_TRUE(editor->EditPayRate().UseTrueTextChange);
    // The notes key handler returns false while no job is shown.
    EXPECT_FALSE(editor->EditJobNote_KeyDown("a"));
    // The fields' own Edit menu handlers are in reach while they have the focus.
    EXPECT_TRUE(editor->EditPayRate().HasMenuHandler("EditPaste"));
    EXPECT_TRUE(editor->EditPayRate().HasMenuHandler("EditSelectAll"));
    EXPECT_TRUE(editor->EditJobLabel().HasMenuHandler("EditSelectAll"));
    editor->Close();
}

TEST_F(JobWindowsTest, EditorTabOrderFollowsTabIndexes)
{
    fx.doc = fx.createAndOpen();
    auto editor = makeEditor();
    // The focus chain among the controls that take the keyboard focus.
    const std::vector<fw::Control*> expected = {
        &editor->PushButton1(),     &editor->PushButton2(),  &editor->JobList(),
        &editor->OTDailyBtn(),      &editor->OTWeeklyBtn(),  &editor->EditOTExceed(),
        &editor->EditOTMultiplier(), &editor->DayOfWeekMenu(), &editor->CalcOvertimeBox(),
        &editor->EditPayRate(),     &editor->EditJobNote(),  &editor->EditJobLabel(),
        &editor->AddJobBtn(),       &editor->RemoveJobBtn()};
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]->Name().toStdString());
        // Follows Qt's focus chain from each control, skipping widgets without tab focus. The
        // panel's children come at the panel's slot 22, in their own tab order, before AddJobBtn
        // at 23.
        QWidget* next = expected[i]->Widget()->nextInFocusChain();
        while (next && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(fw::Control::FromWidget(next), expected[i + 1]);
    }
    editor->Close();
}

TEST_F(JobWindowsTest, DeleteWindowOpensShrunkAndShown)
{
    // The open window is found among the application's windows.
    fw::Application app;
    // An application object is needed so Instance can look among the open windows; a second call
    // returns the same window.
    auto w = JobDeleteWindow::Instance();
    EXPECT_EQ(JobDeleteWindow::Instance(), w) << "one open delete window";
    EXPECT_EQ(w->Title(), "Delete Job Options");
    EXPECT_EQ(w->Width(), 450);
    EXPECT_EQ(w->Height(), 120);
    // Its Open handler's Show waits for ShowModal; made and left alone, it
    // goes on the screen from the event loop, at its shrunk height.
    EXPECT_FALSE(w->Visible());
    ASSERT_TRUE(hrvtest::waitFor([&] { return w->Visible(); }));
    EXPECT_EQ(w->Frame()->height(), 120);
    EXPECT_EQ(w->Type(), fw::Window::kModalDialog);
    EXPECT_FALSE(w->HasCloseBox());
    EXPECT_EQ(w->DefaultButton(), &w->PushButton1());
    // Unlike the editor, this window has no cancel button, and a new window holds no job.
    EXPECT_EQ(w->CancelButton(), nullptr);
    EXPECT_EQ(w->theJob, nullptr);
    saveRender("JobDeleteWindow", *w);
    // Bottom-locked controls kept their distance to the bottom edge.
    expectPlaced(*w, {
        {"PushButton1", "", 328, 80, 102, 20, "Delete Job", true, 0},
        {"PushButton2", "", 227, 80, 89, 20, "Cancel", true, 1},
        {"StaticText1", "", 20, 14, 410, 20, "This will permanently delete the selected job.",
         true, 2},
        {"StaticText2", "", 20, 46, 410, 80,
         "Before the data is removed from the database, you may choose to have it exported in "
         "a tab-delimited format readable by common spreadsheet applications.  Check the options "
         "below if desired and click \"Delete Job\" when ready; or click \"Cancel\" to abort "
         "deletion.",
         false, 3},
        {"CheckBox1", "", 20, 138, 331, 20, "Export data before deleting from database", false, 4},
        {"StaticText3", "", 40, 170, 255, 40, "<select location>", false, 5},
        {"PushButton3", "", 307, 170, 100, 20, "Change", false, 6},
        {"ChasingArrows1", "", 20, 82, 16, 16, "", false, 7},
        {"ProgressBar1", "", 48, 82, 167, 20, "", false, 8},
        {"StaticText4", "", 20, 50, 410, 20, "NOTE: Deleted jobs cannot be restored", true, 9},
    });
    EXPECT_TRUE(w->StaticText1().Bold());
    EXPECT_EQ(w->StaticText4().TextFont(), "SmallSystem");
    EXPECT_FALSE(w->StaticText3().Enabled());
    EXPECT_FALSE(w->PushButton3().Enabled());
    // The hidden export option only switches its location controls.
    w->CheckBox1().SetValue(true);
    EXPECT_TRUE(w->StaticText3().Enabled());
    EXPECT_TRUE(w->PushButton3().Enabled());
    w->Close();
    // After Close, Instance makes a new window, which is closed as well so no window outlives the
    // test.
    EXPECT_NE(JobDeleteWindow::Instance(), w) << "a closed one is not reused";
    JobDeleteWindow::Instance()->Close();
}

TEST_F(JobWindowsTest, ReturnInTheDeleteWindowDeletesTheJob)
{
    makeSample();
    auto w = JobDeleteWindow::Instance();
    w->theJob = gamma;
    // The step runs once ShowModal shows the window. Return presses the default button, Delete
    // Job, which deletes the third job and closes the window.
    modals.steps.push_back([](fw::Window&) { hrvtest::key(Qt::Key_Return); });
    w->ShowModal();
    EXPECT_TRUE(gamma->isDeleted());
    EXPECT_FALSE(w->IsOpen());
}

} // namespace
