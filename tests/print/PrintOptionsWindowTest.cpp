#include "print/PrintOptionsWindow.h"
#include "windows/entry/CalSelectWindow.h"

#include "CoreTestServices.h"
#include "DocFixture.h"
#include "GuiTestSupport.h"
#include "UiTestServices.h"

#include "fw/core/Date.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <QtTest/QtTest>

#include <gtest/gtest.h>

namespace {

class PrintOptionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = fx.createAndOpen();
        fx.doc = doc;
        job1 = fx.addJob("Acme");
        job2 = fx.addJob("Globex");
        fresh();
    }
    // A new record and window, as each print command makes them.
    void fresh()
    {
        if (w && w->IsOpen())
            w->Close();
        options = std::make_shared<HRVPrintOptions>();
        options->JobList = doc->GetJobList();
        options->JobID = -1;
        options->ReportTitle = "Untitled Report";
        w = fw::New<PrintOptionsWindow>();
        w->PrintOptions = options;
        w->Event_Activate();
    }
    void TearDown() override
    {
        if (w && w->IsOpen())
            w->Close();
    }
    // Typing into a field: it has the focus and its text changes.
    void type(ICEditField& field, const QString& text)
    {
        field.SetFocus();
        field.SetText(text);
    }
    void choosePreset(const QString& name)
    {
        fw::PopupMenu& menu = w->RangePresetMenu();
        ASSERT_FALSE(menu.MouseDown(0, 0));
        for (int i = 0; i < menu.ListCount(); ++i)
            if (menu.List(i) == name)
                menu.SetListIndex(i);
    }

    hrvtest::DocFixture fx;
    HRVDocumentPtr doc;
    HRVJobPtr job1, job2;
    std::shared_ptr<HRVPrintOptions> options;
    std::shared_ptr<PrintOptionsWindow> w;
};

QString shortDate(int y, int m, int d)
{
    return fw::Date(y, m, d).ShortDate();
}

} // namespace

TEST_F(PrintOptionsWindowTest, OpensOnPageAllWithTheRecordLoaded)
{
    EXPECT_EQ(w->Title(), "Print Options");
    EXPECT_EQ(w->Width(), 450);
    EXPECT_EQ(w->Height(), 325);
    EXPECT_FALSE(w->HasCloseBox());
    EXPECT_FALSE(w->Resizable());
    EXPECT_EQ(w->PrintMode().Value(), 0);
    EXPECT_EQ(w->JobListMenu().ListCount(), 3);
    EXPECT_EQ(w->JobListMenu().GetSelectedID(), -1);
    EXPECT_EQ(w->EditTitle().Text(), "Untitled Report");
    EXPECT_EQ(w->DefaultBtn().Caption(), "Print...");
    EXPECT_EQ(w->RangePresetMenu().ListCount(), 1);
    EXPECT_EQ(w->RangePresetMenu().Text(), "Choose preset...");
    EXPECT_TRUE(w->EditRangeFrom().Text().isEmpty());
    EXPECT_EQ(w->DefaultButton(), &w->DefaultBtn());
    EXPECT_EQ(w->CancelButton(), &w->CancelBtn());
    EXPECT_TRUE(w->IsEventImplemented("Activate"));
    EXPECT_FALSE(w->IsEventImplemented("Open"));

    // Page "Range" shows the preset menu, the date fields and their buttons.
    w->PrintMode().SetValue(1);
    EXPECT_TRUE(w->EditRangeFrom().Visible());
    EXPECT_EQ(w->EditRangeFrom().Left(), 182);
    EXPECT_EQ(w->BevelButton2().Top(), 233);
    const QString keep = qEnvironmentVariable("HRV_SAVE_RENDERS");
    if (!keep.isEmpty())
        w->Content()->grab().save(QDir(keep).filePath("PrintOptionsWindow-Range.png"));
}

TEST_F(PrintOptionsWindowTest, OkChecksTheRangeInOrder)
{
    struct Case {
        const char* name;
        int page;
        QString from, to;
        QString message; // empty: the window closes
    };
    const Case cases[] = {
        {"both empty", 1, "", "", "You must enter a valid from date."},
        {"to empty", 1, shortDate(2024, 3, 1), "", "You must enter a valid to date."},
        {"to garbage", 1, shortDate(2024, 3, 1), "garbage", "You must enter a valid to date."},
        {"from garbage", 1, "32/45/x", shortDate(2024, 3, 1), "You must enter a valid from date."},
        {"from after to", 1, shortDate(2024, 3, 2), shortDate(2024, 3, 1),
         "The from date must come before the to date."},
        {"same day", 1, shortDate(2024, 3, 1), shortDate(2024, 3, 1), ""},
        {"in order", 1, shortDate(2024, 2, 1), shortDate(2024, 3, 1), ""},
        {"page All ignores garbage", 0, "garbage", "more", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        hrvtest::RecordedMessages messages;
        w->PrintMode().SetValue(c.page);
        type(w->EditRangeFrom(), c.from);
        type(w->EditRangeTo(), c.to);
        // Return while the cursor is still in the to field.
        w->DefaultBtn_Action();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts.isEmpty());
            EXPECT_FALSE(w->IsOpen());
            EXPECT_FALSE(options->AbortPrint);
            if (c.page == 0) {
                EXPECT_EQ(options->RangeFrom, nullptr);
                EXPECT_EQ(options->RangeTo, nullptr);
            } else {
                ASSERT_NE(options->RangeTo, nullptr) << "stored before the checks";
                EXPECT_EQ(options->RangeTo->ShortDate(), c.to);
            }
        } else {
            EXPECT_EQ(messages.texts, QStringList{c.message});
            EXPECT_TRUE(w->IsOpen());
        }
    }
}

TEST_F(PrintOptionsWindowTest, ReturnInADateFieldStoresTheTypedDateBeforeTheChecks)
{
    hrvtest::RecordedMessages messages;
    w->PrintMode().SetValue(1);
    type(w->EditRangeFrom(), shortDate(2024, 3, 1));
    type(w->EditRangeTo(), shortDate(2024, 3, 9));
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    w->HandleFrameKey(&ret);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(w->IsOpen());
    ASSERT_NE(options->RangeTo, nullptr);
    EXPECT_EQ(options->RangeTo->SQLDate(), "2024-03-09");
}

TEST_F(PrintOptionsWindowTest, SameDayWithALaterFromTimeIsAccepted)
{
    hrvtest::RecordedMessages messages;
    w->PrintMode().SetValue(1);
    options->RangeFrom = std::make_shared<fw::Date>(2024, 3, 1, 17, 0, 0);
    options->RangeTo = std::make_shared<fw::Date>(2024, 3, 1, 9, 0, 0);
    w->DefaultBtn_Action();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(w->IsOpen());
}

TEST_F(PrintOptionsWindowTest, PresetsFillBothFieldsAndTheRecord)
{
    struct Case {
        fw::Date now;
        QString preset;
        fw::Date from, to;
    };
    const Case cases[] = {
        {fw::Date(2024, 3, 31, 15, 30), "Last Month", fw::Date(2024, 2, 1), fw::Date(2024, 2, 29)},
        {fw::Date(2023, 3, 31, 15, 30), "Last Month", fw::Date(2023, 2, 1), fw::Date(2023, 2, 28)},
        {fw::Date(2024, 1, 31, 8), "This Month", fw::Date(2024, 1, 1), fw::Date(2024, 1, 31)},
        {fw::Date(2024, 3, 1, 8), "Yesterday", fw::Date(2024, 2, 29), fw::Date(2024, 2, 29)},
        {fw::Date(2024, 2, 29, 8), "Last Year", fw::Date(2023, 1, 1), fw::Date(2023, 12, 31)},
        {fw::Date(2024, 2, 29, 8), "This Year", fw::Date(2024, 1, 1), fw::Date(2024, 12, 31)},
        {fw::Date(2024, 12, 31, 23, 59), "This Month", fw::Date(2024, 12, 1), fw::Date(2024, 12, 31)},
        {fw::Date(2024, 1, 1, 1), "Last Month", fw::Date(2023, 12, 1), fw::Date(2023, 12, 31)},
        {fw::Date(2024, 7, 4, 12), "Today", fw::Date(2024, 7, 4), fw::Date(2024, 7, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.preset + " on " + c.now.SQLDate()).toStdString());
        fx.clock.Set(c.now.TotalSeconds());
        w->PrintMode().SetValue(1);
        choosePreset(c.preset);
        EXPECT_EQ(w->EditRangeFrom().Text(), c.from.ShortDate());
        EXPECT_EQ(w->EditRangeTo().Text(), c.to.ShortDate());
        ASSERT_NE(options->RangeFrom, nullptr);
        ASSERT_NE(options->RangeTo, nullptr);
        EXPECT_EQ(options->RangeFrom->SQLDate(), c.from.SQLDate());
        EXPECT_EQ(options->RangeTo->SQLDate(), c.to.SQLDate());
        EXPECT_EQ(w->Focus(), nullptr);
        EXPECT_EQ(w->RangePresetMenu().ListCount(), 1);
        EXPECT_EQ(w->RangePresetMenu().Text(), "Choose preset...");
    }
    // The rows offered, and a row that is no preset changes nothing.
    ASSERT_FALSE(w->RangePresetMenu().MouseDown(0, 0));
    EXPECT_EQ(w->RangePresetMenu().ListCount(), 7);
    EXPECT_TRUE(w->RangePresetMenu().IsSeparator(3));
    options->RangeFrom = nullptr;
    w->EditRangeFrom().SetText("kept");
    fw::PopupMenu& menu = w->RangePresetMenu();
    menu.DeleteAllRows();
    menu.AddRows({"Choose preset...", "Next Week"});
    menu.SetListIndex(1);
    menu.SetListIndex(0);
    EXPECT_EQ(options->RangeFrom, nullptr);
    EXPECT_EQ(w->EditRangeFrom().Text(), "kept");
}

// The preset rows are in place however the menu opens: by each key that
// opens a pop-up menu (the layer raises no MouseDown for keys) as by the
// mouse; a preset chosen with the keys fills both fields and the record.
TEST_F(PrintOptionsWindowTest, PresetRowsShowHoweverTheMenuOpens)
{
    fx.clock.Set(fw::Date(2024, 3, 13, 10).TotalSeconds());
    w->Close();
    w = fw::New<PrintOptionsWindow>();
    w->PrintOptions = options;
    w->PrintMode().SetValue(1); // page "Range"
    w->Show();
    QWindow* handle = w->Frame()->windowHandle();
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(handle));
    // Keys go where the window system sends them: to the window that has
    // the keyboard, the menu's own while it is open.
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QGuiApplication::focusWindow(), key, modifiers);
    };
    fw::PopupMenu& menu = w->RangePresetMenu();
    QComboBox* combo = menu.Combo();
    for (int i = 0; i < 20 && QApplication::focusWidget() != combo; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), combo) << "Tab reaches Presets:";
    ASSERT_EQ(menu.ListCount(), 1);

    const QStringList presets = {"Yesterday", "Last Month", "Last Year", "-", "Today",
                                 "This Month", "This Year"};
    auto shownRows = [&] {
        QStringList rows;
        for (int r = 0; r < combo->count(); ++r)
            rows << (menu.IsSeparator(r) ? QString("-") : combo->itemText(r));
        return rows;
    };
    auto waitShown = [&] { return QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 5000); };
    auto waitHidden = [&] { return QTest::qWaitFor([&] { return !combo->view()->isVisible(); }, 5000); };

    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } openers[] = {{"F4", Qt::Key_F4, Qt::NoModifier},
                   {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
                   {"Space", Qt::Key_Space, Qt::NoModifier}};
    for (const auto& o : openers) {
        SCOPED_TRACE(o.name);
        press(o.key, o.modifiers);
        ASSERT_TRUE(waitShown());
        EXPECT_EQ(shownRows(), presets);
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitHidden());
        ASSERT_TRUE(w->IsOpen());
    }

    // By the mouse, as before.
    const QPoint centre = combo->mapTo(w->Frame(), combo->rect().center());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(waitShown());
    EXPECT_EQ(shownRows(), presets);
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitHidden());
    ASSERT_TRUE(w->IsOpen());

    // Chosen with the keys: down to "This Month", then Return.
    ASSERT_EQ(QApplication::focusWidget(), combo);
    press(Qt::Key_F4);
    ASSERT_TRUE(waitShown());
    for (int i = 0; i < 10 && combo->view()->currentIndex().data().toString() != "This Month"; ++i)
        press(Qt::Key_Down);
    ASSERT_EQ(combo->view()->currentIndex().data().toString(), "This Month");
    press(Qt::Key_Return);
    ASSERT_TRUE(waitHidden());
    ASSERT_TRUE(w->IsOpen());
    EXPECT_EQ(w->EditRangeFrom().Text(), fw::Date(2024, 3, 1).ShortDate());
    EXPECT_EQ(w->EditRangeTo().Text(), fw::Date(2024, 3, 31).ShortDate());
    ASSERT_NE(options->RangeFrom, nullptr);
    ASSERT_NE(options->RangeTo, nullptr);
    EXPECT_EQ(options->RangeFrom->SQLDate(), "2024-03-01");
    EXPECT_EQ(options->RangeTo->SQLDate(), "2024-03-31");
    EXPECT_EQ(menu.ListCount(), 1);
    EXPECT_EQ(menu.Text(), "Choose preset...");
}

TEST_F(PrintOptionsWindowTest, CalendarButtonsFillTheFieldFromThePickedDay)
{
    fx.clock.Set(fw::Date(2024, 3, 14, 10).TotalSeconds());
    w->PrintMode().SetValue(1);
    {
        // The date picker, closed without a pick, on an empty field: today.
        hrvtest::ScriptedModals modals;
        modals.steps.push_back([&](fw::Window& shown) {
            auto* picker = dynamic_cast<CalSelectWindow*>(&shown);
            ASSERT_NE(picker, nullptr);
            ASSERT_NE(picker->Selection, nullptr);
            EXPECT_EQ(picker->Selection->SQLDate(), "2024-03-14");
            EXPECT_EQ(QPoint(picker->Left(), picker->Top()),
                      QPoint(w->Left() + w->BevelButton1().Left(),
                             w->Top() + w->BevelButton1().Top() + w->BevelButton1().Height()));
        });
        w->BevelButton1().Action();
        EXPECT_EQ(modals.titles.size(), 1);
        EXPECT_EQ(w->EditRangeFrom().Text(), shortDate(2024, 3, 14));
        EXPECT_EQ(w->Focus(), &w->EditRangeFrom());
    }
    {
        // A day picked in it lands in the field.
        hrvtest::ScriptedModals modals;
        modals.steps.push_back([](fw::Window& shown) {
            auto& picker = static_cast<CalSelectWindow&>(shown);
            *picker.Selection = fw::Date(2024, 3, 2);
            picker.Close();
        });
        w->BevelButton1().Action();
        EXPECT_EQ(w->EditRangeFrom().Text(), shortDate(2024, 3, 2));
    }

    std::vector<std::pair<QString, QPoint>> shown;
    w->PickDate = [&](fw::Date& selection, QPoint where) {
        shown.push_back({selection.SQLDate(), where});
        selection = fw::Date(2024, 5, 20, 13);
    };
    w->EditRangeTo().SetText(shortDate(2024, 4, 2));
    w->BevelButton2().Action();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "2024-04-02") << "opens on the field's date";
    EXPECT_EQ(shown[0].second, QPoint(w->Left() + 314, w->Top() + 233 + 22));
    EXPECT_EQ(w->EditRangeTo().Text(), shortDate(2024, 5, 20));
    EXPECT_EQ(options->RangeFrom->SQLDate(), "2024-03-02") << "stored when the focus moved";
    EXPECT_EQ(options->RangeTo, nullptr) << "not until the field loses the focus";
    w->ClearFocus();
    EXPECT_EQ(options->RangeTo->SQLDate(), "2024-05-20");
}

TEST_F(PrintOptionsWindowTest, ActivationReloadsJobAndExportButKeepsTypedTitle)
{
    w->JobListMenu().SelectByID(job2->ID());
    type(w->EditTitle(), "March hours");
    // Switching applications raises no LostFocus; the title is kept anyway.
    w->Event_Activate();
    EXPECT_EQ(w->EditTitle().Text(), "March hours");
    EXPECT_EQ(options->ReportTitle, "March hours");
    EXPECT_EQ(w->JobListMenu().GetSelectedID(), -1) << "the record's job again";

    w->ExportOption().SetValue(true);
    EXPECT_EQ(w->DefaultBtn().Caption(), "Export...");
    EXPECT_TRUE(options->Export);
    w->ExportOption().SetValue(false);
    EXPECT_EQ(w->DefaultBtn().Caption(), "Print...");
    EXPECT_FALSE(options->Export);
    options->Export = true;
    w->Event_Activate();
    EXPECT_EQ(w->DefaultBtn().Caption(), "Export...");

    w->JobListMenu().SelectByID(job1->ID());
    w->DefaultBtn_Action();
    EXPECT_EQ(options->JobID, job1->ID());
}

TEST_F(PrintOptionsWindowTest, CancelAndTheSystemCloseSetOnlyAbortPrint)
{
    for (int viaSystem : {0, 1}) {
        SCOPED_TRACE(viaSystem);
        fresh();
        w->PrintMode().SetValue(1);
        type(w->EditTitle(), "Kept title");
        type(w->EditRangeFrom(), shortDate(2024, 3, 1));
        w->ExportOption().SetValue(true);
        if (viaSystem)
            w->SystemClose();
        else
            w->CancelBtn().Action();
        EXPECT_FALSE(w->IsOpen());
        EXPECT_TRUE(options->AbortPrint);
        EXPECT_EQ(options->ReportTitle, "Kept title");
        EXPECT_EQ(options->JobID, -1);
        EXPECT_TRUE(options->Export);
        EXPECT_EQ(options->RangeTo, nullptr);
    }
}

TEST_F(PrintOptionsWindowTest, ShownModallyThroughTheRunner)
{
    hrvtest::ScriptedModals modals;
    modals.steps.push_back([](fw::Window& shown) {
        auto& win = static_cast<PrintOptionsWindow&>(shown);
        win.Event_Activate();
        win.EditTitle().SetFocus();
        win.EditTitle().SetText("Weekly");
        win.DefaultBtn().Action();
    });
    auto dialog = fw::New<PrintOptionsWindow>();
    dialog->PrintOptions = options;
    dialog->ShowModal();
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(options->AbortPrint);
    EXPECT_EQ(options->ReportTitle, "Weekly");
    EXPECT_EQ(options->JobID, -1);
}

TEST(PrintOptionsWindowOneJob, SelectsTheOnlyJobWhateverTheRecordSays)
{
    hrvtest::DocFixture fx;
    fx.doc = fx.createAndOpen();
    HRVJobPtr only = fx.addJob("Solo");
    auto options = std::make_shared<HRVPrintOptions>();
    options->JobList = fx.doc->GetJobList();
    options->JobID = -1;
    auto w = fw::New<PrintOptionsWindow>();
    w->PrintOptions = options;
    w->Event_Activate();
    EXPECT_EQ(w->JobListMenu().ListCount(), 1);
    EXPECT_EQ(w->JobListMenu().GetSelectedID(), only->ID());
    w->DefaultBtn_Action();
    EXPECT_EQ(options->JobID, only->ID());
    EXPECT_FALSE(w->IsOpen());
}

TEST(HRVPrintOptions, StartsEmptyButNeverNil)
{
    HRVPrintOptions o;
    ASSERT_NE(o.PrintHeader, nullptr);
    ASSERT_NE(o.PrintItems, nullptr);
    EXPECT_TRUE(o.PrintHeader->empty() && o.PrintItems->empty());
    EXPECT_NE(o.PrintHeader, o.PrintItems);
    EXPECT_EQ(o.RangeFrom, nullptr);
    EXPECT_EQ(o.RangeTo, nullptr);
    EXPECT_EQ(o.JobList, nullptr);
    EXPECT_TRUE(o.ReportTitle.isEmpty());
    EXPECT_EQ(o.JobID, 0);
    EXPECT_FALSE(o.AbortPrint || o.Export || o.PrintVisible);
}
