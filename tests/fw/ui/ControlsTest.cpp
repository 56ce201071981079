/*
 * Checks the framework's basic controls and services. ControlsWindow builds a window from
 * kControls and, once the layout values are in, binds each check box, radio button and page panel
 * handler to append the control's name to log. Tests read that log to count change events and look
 * at the Qt widgets behind the controls. They also send mouse events through a capturing MouseDown
 * and cover key texts, resource loading, scripted services, file type registration and
 * IsEventImplemented. ControlsTest gives each test an Application and a RecordedMessages.
 */
#include "GuiTestSupport.h"
#include "UiTestServices.h"

#include "fw/ui/Application.h"
#include "fw/ui/Canvas.h"
#include "fw/ui/CheckBox.h"
#include "fw/ui/ComboBox.h"
#include "fw/ui/FileType.h"
#include "fw/ui/ImageWell.h"
#include "fw/ui/Keys.h"
#include "fw/ui/Label.h"
#include "fw/ui/ListBox.h"
#include "fw/ui/PagePanel.h"
#include "fw/ui/PopupMenu.h"
#include "fw/ui/RadioButton.h"
#include "fw/ui/Services.h"
#include "fw/ui/TextArea.h"
#include "fw/ui/TextField.h"
#include "fw/ui/Window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Starting values: Check is on, R2 is chosen, and page 2 of 3 is shown. The Label is bold and
// multiline with TextAlignment 2, which the label test reads back as horizontally centred.
const std::vector<fw::ControlRecord> kControls = {
    {.name = "Check", .cls = "CheckBox", .width = 100, .height = 20, .text = "Check",
     .settings = {{"Value", true}}},
    {.name = "R1", .cls = "RadioButton", .top = 30, .width = 80, .height = 20, .text = "Daily"},
    {.name = "R2", .cls = "RadioButton", .top = 50, .width = 80, .height = 20, .text = "Weekly",
     .settings = {{"Value", true}}},
    {.name = "Pages", .cls = "PagePanel", .top = 80, .width = 100, .height = 100,
     .settings = {{"PanelCount", 3}, {"Value", 2}}},
    {.name = "Text", .cls = "Label", .top = 200, .width = 100, .height = 40, .text = "Hello",
     .bold = true, .settings = {{"TextAlignment", 2}, {"Multiline", true}}},
    {.name = "Pad", .cls = "ImageWell", .left = 150, .width = 64, .height = 64},
};

class ControlsWindow : public fw::Window {
public:
    ControlsWindow() : fw::Window({.title = "Controls"}, kControls)
    {
        // Bound after the layout's values: those reach no handler.
        for (fw::Control* c : Controls()) {
            // The name is copied into each lambda so that every handler logs its own control.
            QString n = c->Name();
            if (auto* cb = dynamic_cast<fw::CheckBox*>(c))
                cb->Action = [this, n] { log << n; };
            if (auto* rb = dynamic_cast<fw::RadioButton*>(c))
                rb->Action = [this, n] { log << n; };
            if (auto* pp = dynamic_cast<fw::PagePanel*>(c))
                pp->Change = [this, n] { log << n; };
        }
    }

public:
    // Names of the controls whose handlers fired, in firing order.
    QStringList log;
};

class ControlsTest : public ::testing::Test {
protected:
    fw::Application app;
    hrvtest::RecordedMessages messages;
};

// Traced log: SetValue(true) is the same value and logs nothing, SetValue(false) logs Check, and
// the click logs Check again. Pages logs only at 0, since 2 is its current value. The first click
// on R1 logs R1, which also turns R2 off with no entry for R2; the second click logs nothing.
// r2.SetValue(true) logs R2.
TEST_F(ControlsTest, ChangeEventsFireOncePerRealChangeFromCodeOrUser)
{
    auto w = fw::New<ControlsWindow>();
    hrvtest::waitActive(*w);
    EXPECT_TRUE(w->log.isEmpty());
    auto& check = w->Get<fw::CheckBox>("Check");
    auto& r1 = w->Get<fw::RadioButton>("R1");
    auto& r2 = w->Get<fw::RadioButton>("R2");
    auto& pages = w->Get<fw::PagePanel>("Pages");
    EXPECT_TRUE(check.Value());
    EXPECT_TRUE(r2.Value());
    EXPECT_EQ(pages.Value(), 2);

    check.SetValue(true);  // same value: nothing
    check.SetValue(false); // change
    hrvtest::click(check, QPoint(5, 10)); // user: change
    pages.SetValue(2);
    pages.SetValue(0);
    hrvtest::click(r1, QPoint(5, 10));
    hrvtest::click(r1, QPoint(5, 10)); // already chosen
    r2.SetValue(true);
    EXPECT_EQ(w->log, QStringList({"Check", "Check", "Pages", "R1", "R2"}));
    EXPECT_TRUE(check.Value());
    EXPECT_FALSE(r1.Value());
    EXPECT_TRUE(static_cast<QCheckBox*>(check.Widget())->isChecked());

    // The indeterminate state has StateValue 2 and reads as Value false.
    check.SetState(fw::CheckBox::kIndeterminate);
    EXPECT_EQ(check.StateValue(), 2);
    EXPECT_FALSE(check.Value());
}

TEST_F(ControlsTest, LabelAndImageWellSettings)
{
    auto w = fw::New<ControlsWindow>();
    auto& text = w->Get<fw::Label>("Text");
    auto* ql = static_cast<QLabel*>(text.Widget());
    EXPECT_EQ(ql->text(), "Hello");
    EXPECT_TRUE(ql->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(ql->wordWrap());
    EXPECT_TRUE(ql->font().bold());
    text.SetBold(false);
    EXPECT_FALSE(ql->font().bold());
    EXPECT_FALSE(text.AcceptsFocus());

    auto& pad = w->Get<fw::ImageWell>("Pad");
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    pad.SetImage(red);
    QImage shot = pad.Widget()->grab().toImage();
    // The grabbed widget shows the set image: pixel (10,10) is red.
    EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(Qt::red));
}

// A MouseDown that answers true captures the mouse: drags and the release keep going to the pad,
// in the pad's own coordinates.
TEST_F(ControlsTest, MouseDownAnsweringTrueCapturesDragAndUpInLocalCoordinates)
{
    auto w = fw::New<ControlsWindow>();
    hrvtest::waitActive(*w);
    fw::Control& pad = *w->FindControl("Pad");
    QStringList log;
    pad.MouseDown = [&](int x, int y) { return log << QString("down %1,%2").arg(x).arg(y), true; };
    pad.MouseDrag = [&](int x, int y) { log << QString("drag %1,%2").arg(x).arg(y); };
    pad.MouseUp = [&](int x, int y) { log << QString("up %1,%2").arg(x).arg(y); };
    hrvtest::press(pad.Widget(), QPoint(3, 4));
    hrvtest::move(pad.Widget(), QPoint(10, 12));
    // Let go elsewhere: the pointer moves there first, as it does on a desktop.
    hrvtest::release(pad.Widget(), QPoint(11, 13));
    // Letting go at (11,13) delivers a drag there before the up.
    EXPECT_EQ(log, QStringList({"down 3,4", "drag 10,12", "drag 11,13", "up 11,13"}));
}

// KeyText turns a key event into the framework's one-character text. Keys with a control code get
// that code: keypad Enter is 3 where Return is 13, Backtab counts as Tab (9), and Delete is 127. A
// printable key gives the event's text, and a key with no code, such as F5, gives an empty text.
TEST(Keys, FrameworkTextsForSpecialKeys)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        int expected; // first character, 0 for empty
    } cases[] = {
        {Qt::Key_Return, {}, "\r", 13},     {Qt::Key_Enter, Qt::KeypadModifier, "\r", 3},
        {Qt::Key_Tab, {}, "\t", 9},         {Qt::Key_Backtab, Qt::ShiftModifier, "", 9},
        {Qt::Key_Escape, {}, "\x1b", 27},   {Qt::Key_Backspace, {}, "\b", 8},
        {Qt::Key_Delete, {}, "", 127},      {Qt::Key_Left, {}, "", 28},
        {Qt::Key_Right, {}, "", 29},        {Qt::Key_Up, {}, "", 30},
        {Qt::Key_Down, {}, "", 31},         {Qt::Key_Home, {}, "", 1},
        {Qt::Key_End, {}, "", 4},           {Qt::Key_PageUp, {}, "", 11},
        {Qt::Key_PageDown, {}, "", 12},     {Qt::Key_A, Qt::ShiftModifier, "A", 'A'},
        {Qt::Key_F5, {}, "", 0},
    };
    for (const Case& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        QString k = fw::KeyText(e);
        // Compares the first character code, with 0 standing for an empty text.
        EXPECT_EQ(k.isEmpty() ? 0 : int(k.at(0).unicode()), c.expected) << c.key;
    }
}

TEST(Services, ResourcesComeFromTheResourcesFolder)
{
    hrvtest::TempFolder dir;
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(dir.file("pic.png")));
    QFile t(dir.file("book.text"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The UTF-8 bytes for "Café"; read back as text they must give the same string.
    t.write("Caf\xc3\xa9");
    t.close();

    {
        // While resources lives, loading reads from the temporary folder. A missing file gives a
        // null image or a null string.
        hrvtest::FixedResources resources(dir.path());
        EXPECT_EQ(fw::LoadResourceImage("pic.png").size(), QSize(4, 2));
        EXPECT_TRUE(fw::LoadResourceImage("missing.png").isNull());
        EXPECT_EQ(fw::LoadResourceText("book.text"), QString::fromUtf8("Caf\xc3\xa9"));
        EXPECT_EQ(fw::LoadResourceText("missing.text"), QString());
    }
    // With the scoped folder gone, ResourcesFolder ends in /resources.
    EXPECT_TRUE(fw::ResourcesFolder().endsWith("/resources"));
}

// Each scripted service replaces the standard one while it is in scope and answers from its lists
// in order. When the block ends, AlertService::Current is the standard one again.
TEST(Services, ScriptedServicesAnswerAndRestoreTheStandardOnes)
{
    fw::AlertService* standard = &fw::AlertService::Current();
    {
        hrvtest::ScriptedAlerts alerts;
        hrvtest::ScriptedFileDialogs files;
        hrvtest::RecordedUrls urls;
        hrvtest::FixedKeyboard keys;
        hrvtest::CountingBeep beep;
        alerts.answers = {true};
        files.openAnswers = {"/tmp/x"};
        keys.modifiers = Qt::ShiftModifier | Qt::AltModifier;
        EXPECT_TRUE(fw::TwoButtonAlert("Delete?", "It cannot be undone.", "Delete", "Cancel"));
        // The fifth argument makes the action button not the default. The only scripted answer has
        // been used, and this second alert answers false.
        EXPECT_FALSE(fw::TwoButtonAlert("Again?", "", "Yes", "No", false));
        ASSERT_EQ(alerts.asked.size(), 2u);
        EXPECT_EQ(alerts.asked[0].explanation, "It cannot be undone.");
        EXPECT_FALSE(alerts.asked[1].actionIsDefault);
        EXPECT_EQ(fw::GetOpenFolderItem().NativePath(), "/tmp/x");
        // The single open answer has been used, so the second call gives a null item.
        EXPECT_TRUE(fw::GetOpenFolderItem().isNull());
        fw::ShowURL("https://example.org/");
        EXPECT_EQ(urls.urls, QStringList({"https://example.org/"}));
        EXPECT_TRUE(fw::ShiftKey());
        // OptionKey reads the Alt modifier set on the fixed keyboard.
        EXPECT_TRUE(fw::OptionKey());
        EXPECT_FALSE(fw::ControlKey());
        fw::Beep();
        EXPECT_EQ(beep.count, 1);
    }
    EXPECT_EQ(&fw::AlertService::Current(), standard);
}

// A FileType is registered by its first ToString, not when it is built, and a second ToString adds
// no duplicate. FileTypeFilter builds "name (*.ext)" and gives an empty filter for an empty name.
// ClearFileTypes empties the registry both before and after.
TEST(FileTypes, RegisteredOnceByNameWithADialogFilter)
{
    fw::ClearFileTypes();
    static fw::FileType text;
    text.Name = "TextSpreadsheet";
    text.Extensions = ".txt";
    EXPECT_EQ(fw::FindFileType("TextSpreadsheet"), nullptr);
    EXPECT_EQ(text.ToString(), "TextSpreadsheet");
    EXPECT_EQ(text.ToString(), "TextSpreadsheet");
    EXPECT_EQ(fw::RegisteredFileTypeCount(), 1);
    EXPECT_EQ(fw::FindFileType("TextSpreadsheet"), &text);
    EXPECT_EQ(fw::FileTypeFilter("TextSpreadsheet"), "TextSpreadsheet (*.txt)");
    EXPECT_EQ(fw::FileTypeFilter(""), "");
    fw::ClearFileTypes();
}

} // namespace

// IsEventImplemented answers false until the named handler is bound and true afterwards. It
// matches the event's exact spelling, and an event of another control kind stays false.
TEST(Controls, IsEventImplementedAnswersWhetherTheNamedEventHasAHandler)
{
    fw::ListBox list;
    fw::TextField field;
    fw::PopupMenu popup;
    fw::Canvas canvas;
    fw::CheckBox check;
    fw::PagePanel panel;
    fw::TextArea area;
    fw::ComboBox combo;
    struct Case {
        const char* what;
        fw::Control& control;
        const char* event;
        std::function<void()> bind;
    };
    // Each bind sets exactly one handler on one control. The controls are built with no window.
    const std::vector<Case> cases = {
        {"the base's event", list, "Open", [&] { list.Open = [] {}; }},
        {"a list's own event", list, "CellClick", [&] { list.CellClick = [](int, int, int, int) { return true; }; }},
        {"a list's sort", list, "CompareRows", [&] { list.CompareRows = [](int, int, int, int&) { return false; }; }},
        {"a field's event", field, "TextChange", [&] { field.TextChange = [] {}; }},
        {"a field's drop", field, "DropObject", [&] { field.DropObject = [](const fw::DragItem&, int) {}; }},
        {"a pop-up's change", popup, "Change", [&] { popup.Change = [] {}; }},
        {"a canvas's paint", canvas, "Paint", [&] { canvas.Paint = [](fw::Graphics&) {}; }},
        {"a button's action", check, "Action", [&] { check.Action = [] {}; }},
        {"a panel's change", panel, "Change", [&] { panel.Change = [] {}; }},
        {"a text area's change", area, "TextChange", [&] { area.TextChange = [] {}; }},
        {"a combo box's change", combo, "TextChange", [&] { combo.TextChange = [] {}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.control.IsEventImplemented(c.event));
        c.bind();
        EXPECT_TRUE(c.control.IsEventImplemented(c.event));
        // Names are the events' own spelling; other names are never events.
        EXPECT_FALSE(c.control.IsEventImplemented(QString::fromLatin1(c.event).toLower()));
    }
    // These are events that the list and the canvas do not have.
    EXPECT_FALSE(list.IsEventImplemented("TextChange"));
    EXPECT_FALSE(canvas.IsEventImplemented("Action"));
}
