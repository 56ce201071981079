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
#include <QLineEdit>
#include <QPixmap>
#include <QTabBar>
#include <QWidget>
#include <QWindow>
#include <QtTest/QtTest>

#include <gtest/gtest.h>

#include <algorithm>

// The print options window on the desktop: shown as the print command shows
// it, loaded by its own activation, driven by clicks and keys.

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
    void TearDown() override
    {
        if (w && w->IsOpen())
            w->Close();
    }

    // A new record, as each print command makes it.
    std::shared_ptr<HRVPrintOptions> newOptions() const
    {
        auto o = std::make_shared<HRVPrintOptions>();
        o->JobList = doc->GetJobList();
        o->JobID = -1;
        o->ReportTitle = "Untitled Report";
        return o;
    }
    // A new window on a new record, shown and active: its activation has
    // loaded the record.
    void fresh()
    {
        if (w && w->IsOpen())
            w->Close();
        options = newOptions();
        w = fw::New<PrintOptionsWindow>();
        w->PrintOptions = options;
        hrvtest::waitActive(*w);
    }

    // A click on the page's tab.
    void showPage(int page)
    {
        auto* tabs = w->PrintMode().Widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        hrvtest::click(tabs, tabs->tabRect(page).center());
        ASSERT_EQ(w->PrintMode().Value(), page);
    }
    // A click in the field, its text selected and typed over.
    static void typeInto(ICEditField& field, const QString& text)
    {
        hrvtest::click(field);
        hrvtest::key(Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            hrvtest::key(Qt::Key_Backspace);
        else
            hrvtest::type(text);
    }
    void chooseJob(qint64 id)
    {
        const std::vector<qint64>& ids = w->JobListMenu().IDList();
        const auto at = std::find(ids.begin(), ids.end(), id);
        ASSERT_NE(at, ids.end());
        hrvtest::chooseRow(w->JobListMenu().Combo(), int(at - ids.begin()));
    }
    // Opens the preset menu with a click, as a person does (its rows come in
    // as it opens), and clicks the preset's row.
    void choosePreset(const QString& name)
    {
        fw::PopupMenu& menu = w->RangePresetMenu();
        QComboBox* combo = menu.Combo();
        QAbstractItemView* view = combo->view();
        hrvtest::click(combo);
        ASSERT_TRUE(hrvtest::waitOpen(view));
        int row = -1;
        for (int i = 0; i < menu.ListCount(); ++i)
            if (menu.List(i) == name)
                row = i;
        ASSERT_GE(row, 0) << "no preset " << name.toStdString();
        const QModelIndex index =
            view->model()->index(row, combo->modelColumn(), view->rootIndex());
        view->scrollTo(index);
        hrvtest::click(view->viewport(), view->visualRect(index).center());
        ASSERT_TRUE(hrvtest::waitFor([&] { return !view->isVisible(); }));
    }
    // Another window comes to the front, as when the person switches to
    // another program; `whileAway` runs meanwhile. Then the person brings
    // the options window back: the window manager is asked to make it
    // active, as a click on it or on its task bar entry does.
    void switchAwayAndBack(const std::function<void()>& whileAway = {})
    {
        SCOPED_TRACE("switching away and back");
        auto other = fw::New<fw::Window>(hrvtest::windowRecord(200, 100));
        hrvtest::waitActive(*other);
        ASSERT_TRUE(hrvtest::waitFor([&] { return !w->IsActive(); }));
        if (whileAway)
            whileAway();
        w->Frame()->activateWindow();
        hrvtest::waitActive(*w);
        other->Close();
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

// The point of the calendar window's cell for that day of the month it shows.
QPoint dayCell(CalSelectWindow& picker, int month, int day)
{
    picker.Frame()->grab(); // the hit test uses the last painting's cells
    ICCalendarControl& cal = picker.SelDate();
    for (int y = 0; y < cal.Height(); ++y)
        for (int x = 0; x < cal.Width(); ++x)
            if (const fw::DatePtr d = cal.findDateForCellAtPoint(x, y);
                d && d->Month() == month && d->Day() == day)
                return QPoint(x + 3, y + 3);
    ADD_FAILURE() << "no cell for " << month << "/" << day;
    return QPoint(-1, -1);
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
    EXPECT_FALSE(w->EditRangeFrom().Widget()->isVisible()) << "on page Range";
    EXPECT_EQ(w->DefaultButton(), &w->DefaultBtn());
    EXPECT_EQ(w->CancelButton(), &w->CancelBtn());
    EXPECT_TRUE(w->IsEventImplemented("Activate"));
    EXPECT_FALSE(w->IsEventImplemented("Open"));

    // Page "Range" shows the preset menu, the date fields and their buttons.
    showPage(1);
    EXPECT_TRUE(w->EditRangeFrom().Widget()->isVisible());
    EXPECT_TRUE(w->RangePresetMenu().Widget()->isVisible());
    EXPECT_EQ(w->EditRangeFrom().Left(), 182);
    EXPECT_EQ(w->BevelButton2().Top(), 233);
    const QString keep = qEnvironmentVariable("HRV_SAVE_RENDERS");
    if (!keep.isEmpty())
        w->Content()->grab().save(QDir(keep).filePath("PrintOptionsWindow-Range.png"));
}

// The main window's way: a new window, its record set, ShowModal. The first
// activation loads the job, the export choice and the title.
TEST_F(PrintOptionsWindowTest, ShownModallyItLoadsTheRecordOnItsFirstActivation)
{
    w->Close();
    options->JobID = job2->ID();
    options->Export = true;
    options->ReportTitle = "Hours for March";
    hrvtest::ScriptedModals modals;
    // The title's selection as Activate leaves it: Qt drops the selection
    // of a field that does not hold the keyboard (the default button does)
    // a moment later, so the step may come too late to see it.
    QString selectedOnActivation;
    modals.steps.push_back([&](fw::Window& shown) {
        auto& win = static_cast<PrintOptionsWindow&>(shown);
        EXPECT_EQ(win.JobListMenu().ListCount(), 3);
        EXPECT_EQ(win.JobListMenu().GetSelectedID(), job2->ID());
        // Refilling the menu empties it first; that is no choice of the
        // person's and leaves the record's job alone.
        EXPECT_EQ(options->JobID, job2->ID());
        EXPECT_TRUE(win.ExportOption().Value());
        EXPECT_EQ(win.DefaultBtn().Caption(), "Export...");
        EXPECT_EQ(win.EditTitle().Text(), "Hours for March");
        EXPECT_EQ(selectedOnActivation, "Hours for March");

        typeInto(win.EditTitle(), "Weekly");
        hrvtest::key(Qt::Key_Return);
    });
    auto dialog = fw::New<PrintOptionsWindow>();
    dialog->PrintOptions = options;
    auto* title = qobject_cast<QLineEdit*>(dialog->EditTitle().Widget());
    ASSERT_NE(title, nullptr);
    QObject::connect(title, &QLineEdit::selectionChanged, title, [&] {
        if (selectedOnActivation.isEmpty())
            selectedOnActivation = title->selectedText();
    });
    dialog->ShowModal();
    EXPECT_EQ(modals.titles, QStringList{"Print Options"});
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(options->AbortPrint);
    EXPECT_EQ(options->ReportTitle, "Weekly");
    EXPECT_EQ(options->JobID, job2->ID());
    EXPECT_TRUE(options->Export);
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
        showPage(1);
        typeInto(w->EditRangeFrom(), c.from);
        typeInto(w->EditRangeTo(), c.to);
        if (c.page != 1)
            showPage(c.page);
        hrvtest::click(w->DefaultBtn());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
            EXPECT_FALSE(w->IsOpen());
            EXPECT_FALSE(options->AbortPrint);
            if (c.page == 0) {
                EXPECT_EQ(options->RangeFrom, nullptr);
                EXPECT_EQ(options->RangeTo, nullptr);
            } else {
                ASSERT_NE(options->RangeTo, nullptr);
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
    showPage(1);
    typeInto(w->EditRangeFrom(), shortDate(2024, 3, 1));
    typeInto(w->EditRangeTo(), shortDate(2024, 3, 9));
    EXPECT_EQ(options->RangeTo, nullptr) << "not before the field loses the focus";
    hrvtest::key(Qt::Key_Return); // the caret still in the to field
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    EXPECT_FALSE(w->IsOpen());
    ASSERT_NE(options->RangeTo, nullptr);
    EXPECT_EQ(options->RangeTo->SQLDate(), "2024-03-09");
}

// Typed dates carry no time of day; the record's own dates can.
TEST_F(PrintOptionsWindowTest, SameDayWithALaterFromTimeIsAccepted)
{
    hrvtest::RecordedMessages messages;
    showPage(1);
    options->RangeFrom = std::make_shared<fw::Date>(2024, 3, 1, 17, 0, 0);
    options->RangeTo = std::make_shared<fw::Date>(2024, 3, 1, 9, 0, 0);
    hrvtest::click(w->DefaultBtn());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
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
    showPage(1);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.preset + " on " + c.now.SQLDate()).toStdString());
        fx.clock.Set(c.now.TotalSeconds());
        choosePreset(c.preset);
        EXPECT_EQ(w->EditRangeFrom().Text(), c.from.ShortDate());
        EXPECT_EQ(w->EditRangeTo().Text(), c.to.ShortDate());
        ASSERT_NE(options->RangeFrom, nullptr);
        ASSERT_NE(options->RangeTo, nullptr);
        EXPECT_EQ(options->RangeFrom->SQLDate(), c.from.SQLDate());
        EXPECT_EQ(options->RangeTo->SQLDate(), c.to.SQLDate());
        EXPECT_NE(w->Focus(), &w->EditRangeTo()) << "the to field has given up the focus";
        EXPECT_EQ(w->RangePresetMenu().ListCount(), 1);
        EXPECT_EQ(w->RangePresetMenu().Text(), "Choose preset...");
    }

    // The rows offered as the menu opens; Esc closes it without a choice.
    const QStringList before = {w->EditRangeFrom().Text(), w->EditRangeTo().Text()};
    fw::PopupMenu& menu = w->RangePresetMenu();
    QAbstractItemView* view = menu.Combo()->view();
    hrvtest::click(menu.Combo());
    ASSERT_TRUE(hrvtest::waitOpen(view));
    QStringList rows;
    for (int i = 0; i < menu.ListCount(); ++i)
        rows << (menu.IsSeparator(i) ? QString("-") : menu.List(i));
    EXPECT_EQ(rows, QStringList({"Yesterday", "Last Month", "Last Year", "-", "Today",
                                 "This Month", "This Year"}));
    hrvtest::key(Qt::Key_Escape);
    ASSERT_TRUE(hrvtest::waitFor([&] { return !view->isVisible(); }));
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(QStringList({w->EditRangeFrom().Text(), w->EditRangeTo().Text()}), before);
}

// The change handler's own effect: a row that is no preset (the reset's
// "Choose preset...", anything else) changes nothing. No person can choose
// such a row, so the rows are put in by code.
TEST_F(PrintOptionsWindowTest, ARowThatIsNoPresetChangesNothing)
{
    fw::PopupMenu& menu = w->RangePresetMenu();
    w->EditRangeFrom().SetText("kept");
    menu.DeleteAllRows();
    menu.AddRows({"Choose preset...", "Next Week"});
    menu.SetListIndex(1);
    menu.SetListIndex(0);
    EXPECT_EQ(options->RangeFrom, nullptr);
    EXPECT_EQ(options->RangeTo, nullptr);
    EXPECT_EQ(w->EditRangeFrom().Text(), "kept");
    EXPECT_EQ(menu.ListCount(), 2);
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
    hrvtest::waitActive(*w);
    // Keys go where the window system sends them: to the window that has
    // the keyboard, the menu's own while it is open.
    fw::PopupMenu& menu = w->RangePresetMenu();
    QComboBox* combo = menu.Combo();
    for (int i = 0; i < 20 && QApplication::focusWidget() != combo; ++i)
        hrvtest::key(Qt::Key_Tab);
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
    auto waitShown = [&] { return hrvtest::waitOpen(combo->view()); };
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
        hrvtest::key(o.key, o.modifiers);
        ASSERT_TRUE(waitShown());
        EXPECT_EQ(shownRows(), presets);
        hrvtest::key(Qt::Key_Escape);
        ASSERT_TRUE(waitHidden());
        ASSERT_TRUE(w->IsOpen());
    }

    // By the mouse, as before.
    const QPoint centre = combo->mapTo(w->Frame(), combo->rect().center());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(waitShown());
    EXPECT_EQ(shownRows(), presets);
    hrvtest::key(Qt::Key_Escape);
    ASSERT_TRUE(waitHidden());
    ASSERT_TRUE(w->IsOpen());

    // Chosen with the keys: down to "This Month", then Return.
    ASSERT_EQ(QApplication::focusWidget(), combo);
    hrvtest::key(Qt::Key_F4);
    ASSERT_TRUE(waitShown());
    for (int i = 0; i < 10 && combo->view()->currentIndex().data().toString() != "This Month"; ++i)
        hrvtest::key(Qt::Key_Down);
    ASSERT_EQ(combo->view()->currentIndex().data().toString(), "This Month");
    hrvtest::key(Qt::Key_Return);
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

TEST_F(PrintOptionsWindowTest, CalendarButtonsFillTheirField)
{
    fx.clock.Set(fw::Date(2024, 3, 14, 10).TotalSeconds());
    showPage(1);
    typeInto(w->EditRangeTo(), shortDate(2024, 4, 2));

    hrvtest::ScriptedModals modals;
    // The to field's date: the calendar opens on its month, under the
    // button; a click on a day picks it.
    modals.steps.push_back([&](fw::Window& shown) {
        auto* picker = dynamic_cast<CalSelectWindow*>(&shown);
        ASSERT_NE(picker, nullptr);
        ASSERT_NE(picker->Selection, nullptr);
        EXPECT_EQ(picker->Selection->SQLDate(), "2024-04-02");
        hrvtest::waitPlaced(*picker);
        EXPECT_EQ(QPoint(picker->Left(), picker->Top()),
                  QPoint(w->Left() + 314, w->Top() + 233 + 22));
        hrvtest::click(picker->SelDate().Widget(), dayCell(*picker, 4, 20));
    });
    hrvtest::click(w->BevelButton2());
    ASSERT_EQ(modals.titles.size(), 1);
    hrvtest::waitActive(*w);
    EXPECT_EQ(w->EditRangeTo().Text(), shortDate(2024, 4, 20));
    EXPECT_EQ(w->Focus(), &w->EditRangeTo());
    EXPECT_EQ(options->RangeTo, nullptr) << "not until the field loses the focus";

    // The empty from field: the calendar opens on today; Esc closes it and
    // the field takes today.
    modals.steps.push_back([&](fw::Window& shown) {
        auto& picker = static_cast<CalSelectWindow&>(shown);
        EXPECT_EQ(picker.Selection->SQLDate(), "2024-03-14");
        hrvtest::waitPlaced(picker);
        EXPECT_EQ(QPoint(picker.Left(), picker.Top()),
                  QPoint(w->Left() + 314, w->Top() + 200 + 22));
        hrvtest::key(Qt::Key_Escape);
    });
    hrvtest::click(w->BevelButton1());
    ASSERT_EQ(modals.titles.size(), 2);
    hrvtest::waitActive(*w);
    EXPECT_EQ(w->EditRangeFrom().Text(), shortDate(2024, 3, 14));
    EXPECT_EQ(w->Focus(), &w->EditRangeFrom());
    ASSERT_NE(options->RangeTo, nullptr) << "stored when the focus moved";
    EXPECT_EQ(options->RangeTo->SQLDate(), "2024-04-20");
    EXPECT_EQ(options->RangeFrom, nullptr);

    // A day picked on the from field's month.
    modals.steps.push_back([&](fw::Window& shown) {
        auto& picker = static_cast<CalSelectWindow&>(shown);
        hrvtest::click(picker.SelDate().Widget(), dayCell(picker, 3, 2));
    });
    hrvtest::click(w->BevelButton1());
    ASSERT_EQ(modals.titles.size(), 3);
    hrvtest::waitActive(*w);
    EXPECT_EQ(w->EditRangeFrom().Text(), shortDate(2024, 3, 2));

    hrvtest::RecordedMessages messages;
    hrvtest::click(w->DefaultBtn());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(options->RangeFrom->SQLDate(), "2024-03-02");
    EXPECT_EQ(options->RangeTo->SQLDate(), "2024-04-20");
}

// A job the person chooses is the record's at once and stays chosen through
// the activations that follow: the return from the calendar reloads the
// menu from the record.
TEST_F(PrintOptionsWindowTest, AChosenJobStaysChosenUntilTheWindowCloses)
{
    fx.clock.Set(fw::Date(2024, 3, 14, 10).TotalSeconds());
    chooseJob(job2->ID());
    EXPECT_EQ(options->JobID, job2->ID());
    showPage(1);

    hrvtest::ScriptedModals modals;
    modals.steps.push_back([&](fw::Window& shown) {
        auto& picker = dynamic_cast<CalSelectWindow&>(shown);
        hrvtest::click(picker.SelDate().Widget(), dayCell(picker, 3, 5));
    });
    hrvtest::click(w->BevelButton1());
    ASSERT_EQ(modals.titles.size(), 1);
    hrvtest::waitActive(*w);
    EXPECT_EQ(w->EditRangeFrom().Text(), shortDate(2024, 3, 5));
    EXPECT_EQ(w->JobListMenu().GetSelectedID(), job2->ID());
    EXPECT_EQ(w->JobListMenu().Text(), "Globex");
    EXPECT_EQ(options->JobID, job2->ID());

    // "All Jobs" is a choice like any other.
    chooseJob(-1);
    EXPECT_EQ(options->JobID, -1);
    chooseJob(job1->ID());
    EXPECT_EQ(options->JobID, job1->ID());
    typeInto(w->EditRangeTo(), shortDate(2024, 3, 9));
    hrvtest::RecordedMessages messages;
    hrvtest::click(w->DefaultBtn());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(options->JobID, job1->ID());
}

TEST_F(PrintOptionsWindowTest, ActivationReloadsExportAndKeepsTheChosenJobAndTypedTitle)
{
    chooseJob(job2->ID());
    typeInto(w->EditTitle(), "March hours");
    // Switching programs raises no LostFocus; the title is kept anyway.
    switchAwayAndBack();
    EXPECT_EQ(w->EditTitle().Text(), "March hours");
    EXPECT_EQ(options->ReportTitle, "March hours");
    EXPECT_EQ(w->JobListMenu().GetSelectedID(), job2->ID());

    hrvtest::click(w->ExportOption());
    EXPECT_EQ(w->DefaultBtn().Caption(), "Export...");
    EXPECT_TRUE(options->Export);
    hrvtest::click(w->ExportOption());
    EXPECT_EQ(w->DefaultBtn().Caption(), "Print...");
    EXPECT_FALSE(options->Export);
    switchAwayAndBack([&] { options->Export = true; });
    EXPECT_TRUE(w->ExportOption().Value());
    EXPECT_EQ(w->DefaultBtn().Caption(), "Export...");

    chooseJob(job1->ID());
    hrvtest::click(w->DefaultBtn());
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(options->JobID, job1->ID());
}

TEST_F(PrintOptionsWindowTest, CancelEscAndTheSystemCloseSetOnlyAbortPrint)
{
    enum Way { CancelButton, EscKey, SystemClose };
    for (Way way : {CancelButton, EscKey, SystemClose}) {
        SCOPED_TRACE(int(way));
        fresh();
        chooseJob(job1->ID());
        typeInto(w->EditTitle(), "Kept title");
        showPage(1);
        typeInto(w->EditRangeFrom(), shortDate(2024, 3, 1));
        hrvtest::click(w->ExportOption());
        if (way == CancelButton)
            hrvtest::click(w->CancelBtn());
        else if (way == EscKey)
            hrvtest::key(Qt::Key_Escape);
        else
            w->Frame()->windowHandle()->close(); // the window system's close request
        EXPECT_FALSE(w->IsOpen());
        EXPECT_TRUE(options->AbortPrint);
        EXPECT_EQ(options->ReportTitle, "Kept title");
        EXPECT_EQ(options->JobID, job1->ID());
        EXPECT_TRUE(options->Export);
        EXPECT_EQ(options->RangeTo, nullptr);
    }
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
    hrvtest::waitActive(*w);
    EXPECT_EQ(w->JobListMenu().ListCount(), 1);
    EXPECT_EQ(w->JobListMenu().GetSelectedID(), only->ID());
    EXPECT_EQ(options->JobID, -1) << "selected by the refill, not by the person";
    hrvtest::click(w->DefaultBtn());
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
