#include "GuiTestSupport.h"
#include "ServerInput.h"
#include "UiTestServices.h"

#include "fw/core/MessageService.h"
#include "fw/core/QuitService.h"
#include "fw/core/ServiceScope.h"
#include "fw/ui/Application.h"
#include "fw/ui/CheckBox.h"
#include "fw/ui/ControlRegistry.h"
#include "fw/ui/DocumentWindow.h"
#include "fw/ui/Label.h"
#include "fw/ui/PagePanel.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/Services.h"
#include "fw/ui/TextField.h"
#include "fw/ui/Window.h"

#include <QApplication>
#include <QScreen>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using fw::ControlRecord;
using fw::WindowLayout;

using hrvtest::TableWindow;

WindowLayout plainWindow(int type = 0, bool visible = true)
{
    WindowLayout w = hrvtest::windowRecord(400, 300, type);
    w.visible = visible;
    return w;
}

class WindowTest : public ::testing::Test {
protected:
    fw::Application app;
    hrvtest::RecordedMessages messages;
};

TEST_F(WindowTest, BuilderPlacesControlsInWindowCoordinatesAsTheTableSays)
{
    const std::vector<ControlRecord> table = {
        {.name = "Panel", .cls = "PagePanel", .left = 10, .top = 63, .width = 200, .height = 231,
         .settings = {{"PanelCount", 3}, {"Value", 1}}},
        {.name = "OnPage2", .cls = "Label", .parent = "Panel", .page = 2, .left = 18, .top = 85,
         .width = 182, .height = 20, .text = "in the panel"},
        {.name = "OnPage3", .cls = "Label", .parent = "Panel", .page = 3, .left = 25, .top = 119,
         .width = 50, .height = 22},
        {.name = "Box", .cls = "ImageWell", .left = 207, .top = 0, .width = 333, .height = 291},
        {.name = "InBox", .cls = "CheckBox", .parent = "Box", .left = 302, .top = 256,
         .width = 160, .height = 20, .text = "Calculate"},
        {.name = "Below", .cls = "PushButton", .left = -4, .top = 431, .width = 140, .height = 20,
         .visible = false},
        {.name = "Month", .index = 1, .cls = "PushButton", .left = 25, .top = 119, .width = 50,
         .height = 22, .text = "Jan"},
        {.name = "Month", .index = 2, .cls = "PushButton", .left = 74, .top = 119, .width = 52,
         .height = 22, .text = "Feb"},
    };
    auto w = fw::New<TableWindow>(plainWindow(), table);
    ASSERT_EQ(w->ControlCount(), int(table.size()));
    for (const ControlRecord& s : table) {
        SCOPED_TRACE(s.name.toStdString() + " " + std::to_string(s.index));
        fw::Control* c = w->FindControl(s.name, s.index);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Left(), s.left);
        EXPECT_EQ(c->Top(), s.top);
        EXPECT_EQ(c->Width(), s.width);
        EXPECT_EQ(c->Height(), s.height);
        EXPECT_EQ(c->Visible(), s.visible);
    }
    EXPECT_EQ(w->Get<fw::PushButton>("Month", 2).Caption(), "Feb");
    EXPECT_EQ(w->Get<fw::Label>("OnPage2").Text(), "in the panel");
    EXPECT_EQ(w->Get<fw::PagePanel>("Panel").Value(), 1);
    EXPECT_EQ(w->FindControl("Month", 3), nullptr);
    EXPECT_THROW(w->Get<fw::CheckBox>("Month", 1), fw::NilObjectException);
    EXPECT_THROW(w->Get<fw::Label>("Nothing"), fw::NilObjectException);
    EXPECT_EQ(w->Width(), 400);
    EXPECT_EQ(w->Height(), 300);
    EXPECT_EQ(w->Content()->size(), QSize(400, 300));

    // Moving a control inside a panel keeps window coordinates.
    fw::Control* inPanel = w->FindControl("OnPage2");
    inPanel->SetLeft(30);
    EXPECT_EQ(inPanel->Left(), 30);
    EXPECT_EQ(inPanel->Widget()->x(), 20);
}

TEST_F(WindowTest, UnknownClassOrParentFailsTheConstruction)
{
    const auto frames = QApplication::topLevelWidgets().size();
    EXPECT_THROW(fw::New<TableWindow>(plainWindow(),
                                      std::vector<ControlRecord>{{.name = "X", .cls = "NoSuchClass"}}),
                 std::logic_error);
    EXPECT_THROW(fw::New<TableWindow>(plainWindow(), std::vector<ControlRecord>{{.name = "A",
                                                                                .cls = "Label"},
                                                                               {.name = "X",
                                                                                .cls = "Label",
                                                                                .parent = "Nope"}}),
                 std::logic_error);
    // The half-built window leaves no frame behind and never joins the window list.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), frames);
    EXPECT_EQ(app.WindowCount(), 0);
}

TEST_F(WindowTest, AWindowClassBindsItsHandlersInItsConstructorBeforeAnyOpen)
{
    // The shape of every window: tables to the base, handlers bound here.
    struct Greeting : fw::Window {
        QStringList heard;
        Greeting()
            : fw::Window({.title = "Hello", .visible = false},
                         {{.name = "Name", .cls = "Label", .width = 100, .height = 20}})
        {
            Get<fw::Label>("Name").Open = [this] { heard << "Name Open"; };
            AddMenuHandler("FileClose", [this] { return Close(); });
        }
        void OnOpen() override { heard << "window Open"; }
    };
    auto w = fw::New<Greeting>();
    EXPECT_EQ(w->heard, QStringList({"Name Open", "window Open"}));
    EXPECT_EQ(w->Title(), "Hello");
    EXPECT_EQ(w->Width(), 300); // the record's defaults
    EXPECT_TRUE(w->HasCloseBox());
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(w->HandleMenu("FileClose"));
    EXPECT_FALSE(w->IsOpen());
}

TEST_F(WindowTest, RegisteredClassesAndTableFactoriesMakeControls)
{
    struct Special : fw::Label {};
    fw::RegisterControlClass("SpecialLabel", [] { return std::make_unique<Special>(); });
    std::vector<ControlRecord> table = {
        {.name = "A", .cls = "SpecialLabel"},
        {.name = "B", .cls = "Whatever", .make = [] { return std::make_unique<Special>(); }},
    };
    auto w = fw::New<TableWindow>(plainWindow(), table);
    EXPECT_NE(dynamic_cast<Special*>(w->FindControl("A")), nullptr);
    EXPECT_NE(dynamic_cast<Special*>(w->FindControl("B")), nullptr);
    EXPECT_TRUE(fw::IsControlClassRegistered("PushButton"));
    EXPECT_TRUE(fw::IsControlClassRegistered("StaticText"));
}

TEST_F(WindowTest, ControlOpensInCreationOrderThenWindowOpenBeforeNewReturns)
{
    QStringList log;
    std::vector<ControlRecord> table = {
        {.name = "Panel", .cls = "PagePanel", .settings = {{"PanelCount", 2}}},
        {.name = "First", .cls = "Label", .parent = "Panel", .page = 1},
        {.name = "Second", .cls = "PushButton"},
        {.name = "Third", .cls = "CheckBox"},
    };
    auto w = fw::New<TableWindow>(plainWindow(0, false), table, &log);
    EXPECT_EQ(log, QStringList({"Panel Open", "First Open", "Second Open", "Third Open",
                                "window Open"}));
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(app.WindowCount(), 1);

    // A control added later opens at once.
    log.clear();
    w->AddControl({.name = "Late", .make = [&log] {
                       auto l = std::make_unique<fw::Label>();
                       l->Open = [&log] { log << "Late Open"; };
                       return l;
                   }});
    EXPECT_EQ(log, QStringList({"Late Open"}));
}

TEST_F(WindowTest, VisibleLayoutShowsTheWindowAndPlacementCentresIt)
{
    WindowLayout rec = plainWindow();
    rec.placement = fw::Window::kMainScreen;
    auto w = fw::New<TableWindow>(rec, std::vector<ControlRecord>{});
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(app.FrontWindow(), w.get());
    hrvtest::waitPlaced(*w);
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame = w->Frame()->geometry();
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
}

TEST_F(WindowTest, ShowModalReturnsAfterTheWindowClosed)
{
    // The real event loop: the window is closed from inside the loop.
    auto w = fw::New<TableWindow>(plainWindow(1, false), std::vector<ControlRecord>{});
    bool closedInside = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(w->IsModal());
        closedInside = w->Close();
    });
    w->ShowModal();
    EXPECT_TRUE(closedInside);
    EXPECT_FALSE(w->IsOpen());
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(app.WindowCount(), 0);
}

TEST_F(WindowTest, ShowModalWithinParentAndScriptedRunner)
{
    hrvtest::ScriptedModals modals;
    auto parent = fw::New<TableWindow>(plainWindow(), std::vector<ControlRecord>{});
    bool pressed = false;
    auto child = fw::New<TableWindow>(
        plainWindow(8, false),
        std::vector<ControlRecord>{{.name = "OK", .cls = "PushButton", .text = "OK"}});
    child->Get<fw::PushButton>("OK").Action = [&] {
        pressed = true;
        child->Close();
    };
    modals.steps.push_back([](fw::Window& win) {
        EXPECT_TRUE(win.IsModal());
        win.Get<fw::PushButton>("OK").Push();
    });
    child->ShowModalWithin(parent.get());
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(child->IsOpen());
    EXPECT_TRUE(parent->IsOpen());
    EXPECT_EQ(child->Frame()->parentWidget(), parent->Frame());
    EXPECT_EQ(child->Frame()->windowModality(), Qt::WindowModal);
}

// A dialog is put on the screen once between its making and its modal
// loop, whether its record or its Open handler shows it; made and left
// alone, it goes on the screen from the event loop. A document window is
// on the screen as soon as it is made.
TEST_F(WindowTest, ADialogGoesOnTheScreenOnceOnItsWayToBeingModal)
{
    struct ShownByOpen : TableWindow {
        using TableWindow::TableWindow;
        void OnOpen() override
        {
            SetHeight(120);
            Show();
        }
    };
    enum Opening { kShowModal, kShowModalWithin, kLeftAlone };
    const struct Row {
        const char* name;
        int type;
        bool shownByOpen; // else by its record
        Opening opening;
    } rows[] = {
        {"modal dialog, record, ShowModal", fw::Window::kModalDialog, false, kShowModal},
        {"modal dialog, Open, ShowModal", fw::Window::kModalDialog, true, kShowModal},
        {"plain box, record, ShowModal", fw::Window::kPlainBox, false, kShowModal},
        {"sheet, record, ShowModalWithin", fw::Window::kSheet, false, kShowModalWithin},
        {"sheet, Open, ShowModalWithin", fw::Window::kSheet, true, kShowModalWithin},
        {"sheet, record, ShowModal", fw::Window::kSheet, false, kShowModal},
        {"modal dialog, Open, left alone", fw::Window::kModalDialog, true, kLeftAlone},
        {"sheet, record, left alone", fw::Window::kSheet, false, kLeftAlone},
        {"document, record", fw::Window::kDocument, false, kLeftAlone},
    };
    auto parent = fw::New<TableWindow>(plainWindow(), std::vector<ControlRecord>{});
    parent->SetTitle("Parent");
    hrvtest::waitActive(*parent);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hrvtest::FrameShowings frames;
        hrvtest::ScriptedModals modals;
        std::shared_ptr<fw::Window> w;
        if (row.shownByOpen)
            w = fw::New<ShownByOpen>(plainWindow(row.type, false), std::vector<ControlRecord>{});
        else
            w = fw::New<TableWindow>(plainWindow(row.type), std::vector<ControlRecord>{});
        const bool dialog = row.type != fw::Window::kDocument;
        EXPECT_EQ(w->Visible(), !dialog) << "on the screen as it is made";
        QStringList seenInTheLoop;
        bool exposed = false;
        modals.steps.push_back([&](fw::Window& win) {
            seenInTheLoop = frames.of(win);
            exposed = win.Frame()->windowHandle() && win.Frame()->windowHandle()->isExposed();
        });
        if (row.opening == kShowModal)
            w->ShowModal();
        else if (row.opening == kShowModalWithin)
            w->ShowModalWithin(parent.get());
        if (row.opening == kLeftAlone) {
            ASSERT_TRUE(hrvtest::waitFor([&] { return w->Visible(); }));
            hrvtest::waitActive(*w);
            EXPECT_EQ(frames.of(*w), QStringList{"show"});
            EXPECT_TRUE(w->Frame()->windowHandle()->isExposed());
            if (row.shownByOpen) {
                EXPECT_EQ(w->Frame()->height(), 120) << "at the size its Open set";
            }
            w->Close();
        } else {
            EXPECT_EQ(modals.titles.size(), 1);
            EXPECT_EQ(seenInTheLoop, QStringList{"show"});
            EXPECT_TRUE(exposed);
            EXPECT_FALSE(w->IsOpen());
        }
        hrvtest::waitActive(*parent);
    }
}

TEST_F(WindowTest, CloseAsksCancelCloseAndRaisesCloseEvents)
{
    QStringList log;
    auto w = fw::New<TableWindow>(plainWindow(),
                                  std::vector<ControlRecord>{{.name = "A", .cls = "Label"}}, &log);
    log.clear();
    w->refuseClose = true;
    EXPECT_FALSE(w->Close());
    EXPECT_TRUE(w->IsOpen());
    w->refuseClose = false;
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(log, QStringList({"window CancelClose", "window CancelClose", "A Close",
                                "window Close"}));
    EXPECT_TRUE(w->Close()); // closing again does nothing
}

TEST_F(WindowTest, SystemCloseWithoutCloseBoxTakesTheCancelPath)
{
    WindowLayout rec = plainWindow(1);
    rec.closeBox = false;
    std::vector<ControlRecord> table = {
        {.name = "Save", .cls = "PushButton", .settings = {{"Default", true}}},
        {.name = "Cancel", .cls = "PushButton", .settings = {{"Cancel", true}}},
    };
    auto w = fw::New<TableWindow>(rec, table);
    int cancels = 0;
    w->Get<fw::PushButton>("Cancel").Action = [&] {
        ++cancels;
        w->Close();
    };
    // The window system's close, as from the title bar or the window menu.
    const auto systemClose = [](fw::Window& window) {
        hrvtest::waitActive(window);
        window.Frame()->windowHandle()->close();
    };
    systemClose(*w);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(w->IsOpen());

    // Without a cancel button it simply closes.
    auto plain = fw::New<TableWindow>(rec, std::vector<ControlRecord>{});
    systemClose(*plain);
    EXPECT_FALSE(plain->IsOpen());
}

TEST_F(WindowTest, ReturnAndEscPressDefaultAndCancelButtonsAfterWindowKeyDown)
{
    QStringList log;
    // A field holds the focus; the keys it leaves go up to the window.
    std::vector<ControlRecord> table = {
        {.name = "Name", .cls = "TextField", .width = 100, .height = 22},
        {.name = "Save", .cls = "PushButton", .top = 30, .settings = {{"Default", true}}},
        {.name = "Cancel", .cls = "PushButton", .top = 60, .settings = {{"Cancel", true}}},
    };
    auto w = fw::New<TableWindow>(plainWindow(), table, &log);
    w->Get<fw::PushButton>("Save").Action = [&] { log << "Save"; };
    w->Get<fw::PushButton>("Cancel").Action = [&] { log << "Cancel"; };
    hrvtest::waitActive(*w);
    ASSERT_EQ(w->Focus(), w->FindControl("Name"));
    log.clear();
    hrvtest::key(Qt::Key_Return);
    hrvtest::key(Qt::Key_Escape);
    w->Get<fw::PushButton>("Save").SetEnabled(false);
    hrvtest::key(Qt::Key_Enter);
    EXPECT_EQ(log, QStringList({"window KeyDown 13", "Save", "window KeyDown 27", "Cancel",
                                "window KeyDown 3"}));
}

// Two buttons in tab order and a label, which takes no focus.
const std::vector<ControlRecord> kFocusTable = {
    {.name = "A", .cls = "PushButton", .left = 10, .top = 10, .width = 80, .height = 22, .tabIndex = 0},
    {.name = "B", .cls = "PushButton", .left = 10, .top = 40, .width = 80, .height = 22, .tabIndex = 1},
    {.name = "Text", .cls = "Label", .left = 10, .top = 70, .width = 80, .height = 22},
};

TEST_F(WindowTest, TheLogicalFocusFollowsTheKeyboardFocusWhateverMovedIt)
{
    QStringList log;
    auto w = fw::New<TableWindow>(plainWindow(), kFocusTable, &log);
    fw::Control& a = *w->FindControl("A");
    fw::Control& b = *w->FindControl("B");
    // The first showing puts the focus in the first control, as the window
    // becomes active.
    log.clear();
    hrvtest::waitActive(*w);
    EXPECT_EQ(log, QStringList({"window Activate", "A GotFocus"}));
    EXPECT_EQ(w->Focus(), &a);

    // Code: LostFocus has run when SetFocus returns; the same control again
    // or a label changes nothing.
    log.clear();
    b.SetFocus();
    EXPECT_EQ(log, QStringList({"A LostFocus", "B GotFocus"}));
    b.SetFocus();
    w->FindControl("Text")->SetFocus();
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(hrvtest::focused(), b.Widget());

    // Tab, then a click.
    log.clear();
    hrvtest::key(Qt::Key_Tab);
    EXPECT_EQ(log, QStringList({"B LostFocus", "A GotFocus"}));
    hrvtest::click(b);
    EXPECT_EQ(log, QStringList({"B LostFocus", "A GotFocus", "A LostFocus", "B GotFocus"}));
    EXPECT_EQ(w->Focus(), &b);

    // ClearFocus: LostFocus has run, with no control focused, when it returns.
    log.clear();
    b.LostFocus = [&] { log << QString("lost while focus is %1").arg(w->Focus() ? "set" : "clear"); };
    b.ClearFocus();
    EXPECT_EQ(log, QStringList({"lost while focus is clear"}));
    EXPECT_EQ(w->Focus(), nullptr);
    EXPECT_EQ(hrvtest::focused(), nullptr);
}

// A window's Activate and Deactivate alternate, at least once, from the
// state it was in to the state it is in. When activation moves between windows faster than a
// person moves it, the window system may hand it back and forth once more
// before it settles (the window manager's focus message to the window it
// left is answered late); each such turn is one more pair.
testing::AssertionResult alternates(const QStringList& log, bool wasActive, bool isActive)
{
    bool active = wasActive;
    int turns = 0;
    for (const QString& e : log) {
        if (e != "window Activate" && e != "window Deactivate")
            continue;
        const bool activate = e == "window Activate";
        if (activate == active)
            return testing::AssertionFailure() << "out of turn: " << log.join(", ").toStdString();
        active = activate;
        ++turns;
    }
    if (active != isActive || turns == 0)
        return testing::AssertionFailure() << "ends " << (active ? "active" : "inactive") << ": "
                                           << log.join(", ").toStdString();
    return testing::AssertionSuccess();
}

// Activation moves between two windows as each is shown again. Each keeps
// its focus: coming back with the same control focused raises no focus
// event; a window whose code cleared the focus gets it back in its first
// control, as the desktop gives it back.
TEST_F(WindowTest, EachWindowKeepsItsFocusWhileActivationMovesBetweenWindows)
{
    QStringList log1, log2;
    auto one = fw::New<TableWindow>(plainWindow(), kFocusTable, &log1);
    hrvtest::waitActive(*one);
    fw::Control& b1 = *one->FindControl("B");
    hrvtest::click(b1);
    ASSERT_EQ(one->Focus(), &b1);
    auto two = fw::New<TableWindow>(plainWindow(), kFocusTable, &log2);
    log1.clear();
    log2.clear();
    hrvtest::waitActive(*two);
    ASSERT_TRUE(hrvtest::waitFor([&] { return !one->IsActive(); }));
    EXPECT_TRUE(alternates(log1, true, false));
    EXPECT_TRUE(alternates(log2, false, true));
    EXPECT_EQ(log1.filter("Focus"), QStringList());
    EXPECT_EQ(log2.filter("Focus"), QStringList({"A GotFocus"}));
    EXPECT_EQ(one->Focus(), &b1);

    log1.clear();
    log2.clear();
    one->Show();
    hrvtest::waitActive(*one);
    EXPECT_TRUE(alternates(log1, false, true));
    EXPECT_EQ(log1.filter("Focus"), QStringList());
    EXPECT_EQ(log2.filter("Focus"), QStringList());
    EXPECT_EQ(one->Focus(), &b1);
    EXPECT_EQ(hrvtest::focused(), b1.Widget());

    // Its focus cleared by code, it gets the focus back in its first control.
    log1.clear();
    b1.ClearFocus();
    EXPECT_EQ(log1, QStringList({"B LostFocus"}));
    two->Show();
    hrvtest::waitActive(*two);
    one->Show();
    hrvtest::waitActive(*one);
    EXPECT_TRUE(alternates(log1, true, true));
    EXPECT_EQ(log1.filter("Focus"), QStringList({"B LostFocus", "A GotFocus"}));
    EXPECT_EQ(one->Focus(), one->FindControl("A"));
}

// A message box shown from the default button takes the activation; once
// it is answered the desktop gives the window the focus back, with the
// activation. The logical focus follows it: the field the button's code
// focused while the box was up holds the caret, and leaving it after typing
// raises its LostFocus.
TEST_F(WindowTest, AfterAMessageBoxTheFocusComesBackWhereTheCodePutIt)
{
    fw::ServiceScope<fw::MessageService> boxes(fw::MessageBoxes());
    QStringList log;
    const std::vector<ControlRecord> table = {
        {.name = "From", .cls = "TextField", .left = 10, .top = 10, .width = 120, .height = 22},
        {.name = "To", .cls = "TextField", .left = 10, .top = 40, .width = 120, .height = 22},
        {.name = "Title", .cls = "TextField", .left = 10, .top = 70, .width = 120, .height = 22},
        {.name = "OK", .cls = "PushButton", .left = 10, .top = 100, .width = 80, .height = 22,
         .settings = {{"Default", true}}},
    };
    auto w = fw::New<TableWindow>(plainWindow(), table, &log);
    auto& from = w->Get<fw::TextField>("From");
    w->Get<fw::PushButton>("OK").Action = [&] {
        fw::MsgBox("You must enter a valid to date.");
        from.SetFocus();
    };
    hrvtest::waitActive(*w);
    hrvtest::click(*w->FindControl("To"));
    hrvtest::type("junk");
    log.clear();
    hrvtest::whenDialogShows([&](QWidget* box) {
        log << "box";
        EXPECT_FALSE(w->IsActive());
        hrvtest::key(Qt::Key_Return);
        EXPECT_FALSE(box->isVisible());
    });
    hrvtest::key(Qt::Key_Return);
    hrvtest::waitActive(*w);
    EXPECT_TRUE(alternates(log, true, true));
    EXPECT_EQ(log.filter("Focus"), QStringList({"To LostFocus", "From GotFocus"}));
    EXPECT_EQ(log.mid(0, 3), QStringList({"window KeyDown 13", "window Deactivate", "box"}));

    log.clear();
    hrvtest::type("2020-03-01");
    hrvtest::click(*w->FindControl("Title"));
    EXPECT_EQ(from.Text(), "2020-03-01");
    EXPECT_EQ(log.filter("Focus"), QStringList({"From LostFocus", "Title GotFocus"}));
}

// The same for a window whose focus is cleared while another is active.
TEST_F(WindowTest, ClearFocusInAWindowBehindAnotherLeavesNoControlFocusedInIt)
{
    QStringList log1;
    auto one = fw::New<TableWindow>(plainWindow(), kFocusTable, &log1);
    hrvtest::waitActive(*one);
    fw::Control& b1 = *one->FindControl("B");
    hrvtest::click(b1);
    auto two = fw::New<TableWindow>(plainWindow(), kFocusTable);
    hrvtest::waitActive(*two);
    log1.clear();
    b1.ClearFocus();
    EXPECT_EQ(log1, QStringList({"B LostFocus"}));
    EXPECT_EQ(one->Focus(), nullptr);
    EXPECT_EQ(one->Frame()->focusWidget(), nullptr) << "the window's keyboard focus stays in B";
    one->Show();
    hrvtest::waitActive(*one);
    EXPECT_EQ(log1, QStringList({"B LostFocus", "window Activate", "A GotFocus"}));
}

// Activate comes from the event loop once the window system has made the
// window active: after the code that made the window has set it up, once
// per showing, also for a window shown modally.
TEST_F(WindowTest, ActivateComesAfterTheCallerHasSetTheWindowUp)
{
    struct Noting : TableWindow {
        using TableWindow::TableWindow;
        QStringList seen;
        void OnActivate() override { seen << Title(); }
    };
    // Shown by its layout while it is made.
    auto shown = fw::New<Noting>(plainWindow(), std::vector<ControlRecord>{});
    shown->SetTitle("Set by the caller");
    EXPECT_TRUE(shown->seen.isEmpty());
    hrvtest::waitActive(*shown);
    EXPECT_EQ(shown->seen, QStringList({"Set by the caller"}));

    // Built hidden, set up, then shown modally.
    hrvtest::ScriptedModals modals;
    auto dialog = fw::New<Noting>(plainWindow(fw::Window::kModalDialog, false),
                                  std::vector<ControlRecord>{});
    dialog->SetTitle("Options");
    QStringList seenInside;
    modals.steps.push_back([&](fw::Window&) { seenInside = dialog->seen; });
    dialog->ShowModal();
    EXPECT_EQ(seenInside, QStringList({"Options"}));
    EXPECT_EQ(dialog->seen.filter("Options").size(), dialog->seen.size());
}

TEST_F(WindowTest, TabIsSeenInKeyDownBeforeTheFocusMoves)
{
    QStringList log;
    std::vector<ControlRecord> table = {
        {.name = "A", .cls = "PushButton", .tabIndex = 0},
        {.name = "B", .cls = "PushButton", .tabIndex = 1},
    };
    auto w = fw::New<TableWindow>(plainWindow(), table, &log);
    hrvtest::waitActive(*w);
    fw::Control& a = *w->FindControl("A");
    ASSERT_EQ(w->Focus(), &a);
    a.KeyDown = [&](const QString& key) {
        log << QString("A KeyDown %1 focus %2").arg(int(key.at(0).unicode())).arg(w->Focus()->Name());
        return false;
    };
    log.clear();
    hrvtest::key(Qt::Key_Tab);
    EXPECT_EQ(log, QStringList({"A KeyDown 9 focus A", "A LostFocus", "B GotFocus"}));

    // KeyDown answering true keeps the key (and the focus).
    fw::Control& b = *w->FindControl("B");
    b.KeyDown = [](const QString&) { return true; };
    log.clear();
    hrvtest::key(Qt::Key_Tab);
    EXPECT_EQ(w->Focus(), &b);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WindowTest, ResizingMovesControlsByTheirEdgeLocks)
{
    WindowLayout rec = plainWindow();
    rec.resizable = true;
    std::vector<ControlRecord> table = {
        {.name = "Fixed", .cls = "Label", .left = 10, .top = 10, .width = 50, .height = 20},
        {.name = "Wide", .cls = "Label", .left = 10, .top = 40, .width = 100, .height = 20,
         .locks = {.left = true, .top = true, .right = true, .bottom = false}},
        {.name = "Corner", .cls = "PushButton", .left = 300, .top = 260, .width = 80, .height = 20,
         .locks = {.left = false, .top = false, .right = true, .bottom = true}},
    };
    auto w = fw::New<TableWindow>(rec, table);
    w->SetWidth(500);
    w->SetHeight(350);
    auto rect = [&](const char* n) {
        fw::Control* c = w->FindControl(n);
        return QRect(c->Left(), c->Top(), c->Width(), c->Height());
    };
    EXPECT_EQ(rect("Fixed"), QRect(10, 10, 50, 20));
    EXPECT_EQ(rect("Wide"), QRect(10, 40, 200, 20));
    EXPECT_EQ(rect("Corner"), QRect(400, 310, 80, 20));
}

TEST_F(WindowTest, WindowListIsFrontToBackWithActivateAndDeactivate)
{
    QStringList log1, log2;
    auto one = fw::New<TableWindow>(plainWindow(), std::vector<ControlRecord>{}, &log1);
    // Nothing is raised while the window is made and shown.
    EXPECT_TRUE(log1.filter("activate", Qt::CaseInsensitive).isEmpty());
    hrvtest::waitActive(*one);
    EXPECT_TRUE(alternates(log1, false, true));
    auto two = fw::New<TableWindow>(plainWindow(), std::vector<ControlRecord>{}, &log2);
    // In front of the list at once, active once the window system says so.
    EXPECT_EQ(app.WindowAt(0), two.get());
    EXPECT_EQ(app.WindowAt(1), one.get());
    hrvtest::waitActive(*two);
    ASSERT_TRUE(hrvtest::waitFor([&] { return !one->IsActive(); }));
    EXPECT_TRUE(alternates(log1, false, false));
    one->Show();
    EXPECT_EQ(app.FrontWindow(), one.get());
    hrvtest::waitActive(*one);
    ASSERT_TRUE(hrvtest::waitFor([&] { return !two->IsActive(); }));
    EXPECT_TRUE(alternates(log2, false, false));
    EXPECT_TRUE(alternates(log1, false, true));

    // The active window closes: nothing is raised after its Close.
    one->Close();
    EXPECT_EQ(app.WindowCount(), 1);
    EXPECT_TRUE(hrvtest::waitFor([&] { return QApplication::activeWindow() != one->Frame(); }));
    EXPECT_EQ(log1.last(), "window Close");
    EXPECT_FALSE(one->IsActive());
}

// A click on a window that a window modal within it blocks: the keyboard
// passes on to the modal window, and the window clicked raises no Activate.
TEST_F(WindowTest, AClickOnABlockedWindowPassesTheKeyboardToTheWindowModalWithinIt)
{
    hrvtest::ScriptedModals modals;
    QStringList parentLog;
    auto parent = fw::New<TableWindow>(hrvtest::windowRecord(600, 500), std::vector<ControlRecord>{},
                                       &parentLog);
    hrvtest::waitActive(*parent);
    auto child = fw::New<TableWindow>(
        plainWindow(fw::Window::kSheet, false),
        std::vector<ControlRecord>{{.name = "Field", .cls = "TextField", .left = 10, .top = 10,
                                    .width = 200, .height = 22}});
    QString typed;
    modals.steps.push_back([&](fw::Window& win) {
        parentLog.clear();
        // A corner of the parent that the child, centred on it, leaves free.
        hrvtest::serverClick(parent->Content(), QPoint(20, 20));
        hrvtest::waitWindowSystem();
        EXPECT_TRUE(hrvtest::waitFor([&] { return hrvtest::keysGoTo(win.Frame()); }))
            << "the keys stayed with the window clicked";
        hrvtest::type("ok");
        typed = win.Get<fw::TextField>("Field").Text();
        EXPECT_TRUE(parentLog.filter("Activate").isEmpty()) << parentLog.join(", ").toStdString();
    });
    child->ShowModalWithin(parent.get());
    EXPECT_EQ(typed, "ok");
    EXPECT_TRUE(modals.steps.empty());
}

// A window that records its activation in a log it shares with others.
struct Named : TableWindow {
    Named(QString name, QStringList& log)
        : TableWindow(plainWindow(), std::vector<ControlRecord>{}), name(std::move(name)), log(log)
    {
    }
    void OnActivate() override { log << name + " Activate"; }
    void OnDeactivate() override { log << name + " Deactivate"; }
    QString name;
    QStringList& log;
};

// However the window system reports a switch between two windows of the
// program (Qt tells the new one first), the one left hears Deactivate
// before the one reached hears Activate, every time.
TEST_F(WindowTest, TheWindowLeftHearsDeactivateBeforeTheWindowReachedHearsActivate)
{
    QStringList log;
    auto one = fw::New<Named>("one", log);
    hrvtest::waitActive(*one);
    auto two = fw::New<Named>("two", log);
    hrvtest::waitActive(*two);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        auto& from = i % 2 ? *two : *one;
        auto& to = i % 2 ? *one : *two;
        from.Show();
        hrvtest::waitActive(from);
        log.clear();
        to.Show();
        hrvtest::waitActive(to);
        ASSERT_TRUE(hrvtest::waitFor([&] { return !from.IsActive(); }));
        // The tests' input never reaches the X server, so its clock stands
        // still: a window manager's late hand-over to the window left can
        // switch once more, in the same order.
        ASSERT_EQ(log.size() % 2, 0) << log.join(", ").toStdString();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.first(), from.name + " Deactivate") << log.join(", ").toStdString();
        EXPECT_EQ(log.last(), to.name + " Activate") << log.join(", ").toStdString();
        for (qsizetype at = 0; at + 1 < log.size(); at += 2) {
            EXPECT_TRUE(log[at].endsWith(" Deactivate") && log[at + 1].endsWith(" Activate")
                        && log[at].section(' ', 0, 0) != log[at + 1].section(' ', 0, 0))
                << log.join(", ").toStdString();
        }
    }
}

// A loss of the activation to no window of the program raises Deactivate
// only once it has lasted a moment: given back at once, nothing is raised;
// lost again, the second loss waits its own full moment. The window
// system's reports are made here by hand, to the millisecond, which a
// real desktop cannot be made to do.
TEST_F(WindowTest, EachLossOfTheActivationToNoWindowWaitsItsOwnMoment)
{
    QStringList log;
    auto one = fw::New<Named>("one", log);
    hrvtest::waitActive(*one);
    log.clear();
    QWidget* frame = one->Frame();

    QApplication::setActiveWindow(nullptr);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    while (sinceFirst.elapsed() < 80) {
        // No event loop here: the first loss's moment cannot run out.
    }
    QApplication::setActiveWindow(frame);
    QApplication::setActiveWindow(nullptr);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    EXPECT_TRUE(log.isEmpty());
    ASSERT_TRUE(hrvtest::waitFor([&] { return !log.isEmpty(); }));
    // Qt's coarse timers may fire up to 5% early.
    EXPECT_GE(sinceSecond.elapsed(), 90) << "settled by the first loss's moment";
    EXPECT_EQ(log, QStringList{"one Deactivate"});

    // Given back, it is active again.
    QApplication::setActiveWindow(frame);
    hrvtest::waitActive(*one);
    EXPECT_EQ(log, QStringList({"one Deactivate", "one Activate"}));
}

// Qt can hand the activation for a moment to a pop-up list that has just
// closed, when the list's keyboard grab reaches it late; the window that
// opened the list raises neither event, so what its Activate reloads
// (Print Options' job, say) does not undo the choice just made.
TEST_F(WindowTest, APopupTakingTheActivationForAMomentRaisesNothing)
{
    QStringList log;
    auto one = fw::New<Named>("one", log);
    hrvtest::waitActive(*one);
    log.clear();
    QMenu list(one->Frame());
    ASSERT_EQ(list.windowType(), Qt::Popup);
    QApplication::setActiveWindow(&list);
    QApplication::setActiveWindow(one->Frame());
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();

    // A real switch afterwards is told as usual.
    auto two = fw::New<Named>("two", log);
    hrvtest::waitActive(*two);
    ASSERT_TRUE(hrvtest::waitFor([&] { return !one->IsActive(); }));
    EXPECT_EQ(log.first(), "one Deactivate") << log.join(", ").toStdString();
    EXPECT_EQ(log.last(), "two Activate") << log.join(", ").toStdString();
}

// The frame each type gets. A floating window is a tool window: the window
// system keeps it above the program's own windows (on X11 Qt makes a
// parentless one transient for the program's window group), never above
// other programs'.
TEST_F(WindowTest, EachTypeGetsItsFrameAndFloatingIsAToolWindow)
{
    const struct {
        int type;
        Qt::WindowType frame;
        bool frameless;
    } cases[] = {
        {fw::Window::kDocument, Qt::Window, false},
        {fw::Window::kModalDialog, Qt::Dialog, false},
        {fw::Window::kPlainBox, Qt::Dialog, true},
        {fw::Window::kFloating, Qt::Tool, false},
        {fw::Window::kSheet, Qt::Dialog, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto w = fw::New<TableWindow>(plainWindow(c.type, false), std::vector<ControlRecord>{});
        EXPECT_EQ(w->Frame()->windowType(), c.frame);
        EXPECT_EQ(bool(w->Frame()->windowFlags() & Qt::FramelessWindowHint), c.frameless);
        EXPECT_FALSE(w->Frame()->windowFlags() & Qt::WindowStaysOnTopHint);
        w->Close();
    }

    // Shown before and after a document window, it stays a tool window.
    auto floating = fw::New<TableWindow>(plainWindow(fw::Window::kFloating), std::vector<ControlRecord>{});
    auto document = fw::New<TableWindow>(plainWindow(), std::vector<ControlRecord>{});
    document->Show();
    ASSERT_NE(floating->Frame()->windowHandle(), nullptr);
    EXPECT_EQ(floating->Frame()->windowHandle()->type(), Qt::Tool);
    EXPECT_TRUE(floating->Visible());
    EXPECT_EQ(floating->WindowMenuBar(), nullptr);
    floating->Close();
    document->Close();
}

TEST_F(WindowTest, DocumentWindowKeepsItsFile)
{
    struct Doc : fw::DocumentWindow {};
    auto d = fw::New<Doc>();
    d->documentFile = fw::FolderItem("/tmp/data");
    EXPECT_EQ(d->documentFile.NativePath(), "/tmp/data");
    EXPECT_EQ(d->Type(), fw::Window::kDocument);
}

TEST_F(WindowTest, ExceptionInAHandlerIsReportedAndTheProgramRunsOn)
{
    auto w = fw::New<TableWindow>(plainWindow(),
                                  std::vector<ControlRecord>{{.name = "Boom", .cls = "PushButton", .width = 80, .height = 20}});
    int after = 0;
    w->Get<fw::PushButton>("Boom").Action = [&] { throw std::runtime_error("bad index 7"); };
    hrvtest::click(*w->FindControl("Boom"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("bad index 7"));
    // Still usable afterwards.
    w->Get<fw::PushButton>("Boom").Action = [&] { ++after; };
    hrvtest::click(*w->FindControl("Boom"));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(w->IsOpen());
}

TEST_F(WindowTest, AutoQuitWhenTheLastWindowClosesAndQuitAsksEveryWindow)
{
    app.AllowAutoQuit = true;
    auto one = fw::New<TableWindow>(plainWindow(), std::vector<ControlRecord>{});
    auto two = fw::New<TableWindow>(plainWindow(), std::vector<ControlRecord>{});
    one->Close();
    EXPECT_FALSE(app.QuitRequested());
    two->Close();
    EXPECT_TRUE(app.QuitRequested());

    app.ResetQuit();
    app.AllowAutoQuit = false;
    QStringList log;
    auto stays = fw::New<TableWindow>(plainWindow(), std::vector<ControlRecord>{}, &log);
    stays->refuseClose = true;
    app.Quit();
    EXPECT_FALSE(app.QuitRequested());
    EXPECT_TRUE(stays->IsOpen());
    EXPECT_TRUE(log.contains("window CancelClose quitting"));
    stays->refuseClose = false;
    fw::RequestQuit(); // the store's quit request reaches the application
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_FALSE(stays->IsOpen());
}

TEST(Application, LaunchRaisesOpenThenNewDocumentOrOpenDocument)
{
    struct LaunchApp : fw::Application {
        QStringList log;
        bool quitInOpen = false;
        void OnOpen() override
        {
            log << "Open";
            if (quitInOpen)
                Quit();
        }
        void OnNewDocument() override { log << "NewDocument"; }
        void OnOpenDocument(const fw::FolderItem& f) override
        {
            log << "OpenDocument " + f.Name();
        }
    };
    {
        LaunchApp a;
        a.Launch({});
        EXPECT_EQ(a.log, QStringList({"Open", "NewDocument"}));
    }
    {
        LaunchApp a;
        a.Launch({"x", "y"});
        EXPECT_EQ(a.log, QStringList({"Open", "OpenDocument x", "OpenDocument y"}));
    }
    {
        LaunchApp a;
        a.quitInOpen = true;
        a.Launch({"x"});
        EXPECT_EQ(a.log, QStringList({"Open"}));
        EXPECT_EQ(a.Run(), 0); // returns at once
    }
}

} // namespace

TEST_F(WindowTest, WindowsOpenAtTheirRecordsSizeResizableOrNot)
{
    for (bool resizable : {false, true}) {
        fw::WindowLayout record = hrvtest::windowRecord(600, 400);
        record.resizable = resizable;
        auto w = fw::New<hrvtest::TableWindow>(record, std::vector<ControlRecord>{});
        hrvtest::waitPlaced(*w);
        EXPECT_EQ(w->Content()->size(), QSize(600, 400)) << "resizable " << resizable;
        EXPECT_EQ(w->Frame()->width(), 600) << "resizable " << resizable;
        if (resizable) {
            // The user can make it smaller than it opened, down to its minimum.
            EXPECT_LE(w->Frame()->minimumWidth(), record.minWidth);
        }
        w->Close();
    }
}

TEST_F(WindowTest, ReturnLeavesADefaultButtonInADisabledContainerAlone)
{
    QStringList log;
    std::vector<ControlRecord> table = {
        {.name = "Box", .cls = "Canvas", .left = 0, .top = 0, .width = 200, .height = 100},
        {.name = "Save", .cls = "PushButton", .parent = "Box", .left = 10, .top = 10,
         .settings = {{"Default", true}}},
    };
    auto w = fw::New<TableWindow>(plainWindow(), table, &log);
    w->Get<fw::PushButton>("Save").Action = [&] { log << "Save"; };
    w->FindControl("Box")->SetEnabled(false);
    hrvtest::waitActive(*w);
    // Nothing in the window takes the focus: the key goes to the window.
    EXPECT_EQ(w->Focus(), nullptr);
    log.clear();
    hrvtest::key(Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"window KeyDown 13"}));
}
