#pragma once

// A small window holding one field between two buttons, an Edit menu like
// the program's, and helpers that drive the field with real key and mouse
// events, as a person at the desktop does.

#include "GuiTestSupport.h"
#include "UiTestServices.h"

#include "controls/fields/ICEditField.h"
#include "controls/fields/ICEditFormatField.h"
#include "fw/core/Date.h"
#include "fw/ui/Application.h"
#include "fw/ui/MenuBar.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace fieldtest {

// Builds "Before" (button), "Field" (made by the factory), "After" (button),
// in that tab order; "OK" is the default button.
// A window of type 0 is shown, any other starts hidden. extra: further
// controls, built after the others.
class FieldWindow : public fw::Window {
public:
    using Factory = std::function<std::unique_ptr<fw::Control>()>;
    explicit FieldWindow(Factory make, int type = 0, const std::vector<fw::ControlRecord>& extra = {});

    int okPresses = 0;
    int cancelPresses = 0;

    fw::Control& field() const { return *FindControl(QStringLiteral("Field")); }
};

// The application with an Edit menu named as the program names it.
class FieldTest : public ::testing::Test {
protected:
    FieldTest()
    {
        fw::MenuItem* edit = bar.AppendNew(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        undo = edit->AppendNew(QStringLiteral("EditUndo"), QStringLiteral("Undo"));
        undo->SetKeyboardShortcut(QStringLiteral("Ctrl+Z"));
        cut = edit->AppendNew(QStringLiteral("EditCut"), QStringLiteral("Cut"));
        cut->SetKeyboardShortcut(QStringLiteral("Ctrl+X"));
        copy = edit->AppendNew(QStringLiteral("EditCopy"), QStringLiteral("Copy"));
        copy->SetKeyboardShortcut(QStringLiteral("Ctrl+C"));
        paste = edit->AppendNew(QStringLiteral("EditPaste"), QStringLiteral("Paste"));
        paste->SetKeyboardShortcut(QStringLiteral("Ctrl+V"));
        clear = edit->AppendNew(QStringLiteral("EditClear"), QStringLiteral("Clear"));
        selectAll = edit->AppendNew(QStringLiteral("EditSelectAll"), QStringLiteral("Select All"));
        selectAll->SetKeyboardShortcut(QStringLiteral("Ctrl+A"));
        for (fw::MenuItem* item : {undo, cut, copy, paste, clear, selectAll})
            item->SetAutoEnabled(false);
        app.SetMenuBar(&bar);
    }

    // Opens a window whose field is made by make and waits until it is the
    // active window; the desktop has then put the focus in its first tab
    // stop, the button before the field.
    template <class F>
    std::shared_ptr<FieldWindow> open(F make, std::function<void(fw::Control&)> beforeOpen = {},
                                      std::vector<fw::ControlRecord> extra = {})
    {
        auto w = std::make_shared<FieldWindow>([make] { return std::unique_ptr<fw::Control>(make()); },
                                               fw::Window::kDocument, extra);
        // Bound before the controls open, so a field's Open handler can run.
        if (beforeOpen)
            beforeOpen(w->field());
        w->Construct();
        windows.push_back(w);
        hrvtest::waitActive(*w);
        EXPECT_EQ(w->Focus(), w->FindControl(QStringLiteral("Before")));
        return w;
    }

    // Runs an Edit menu command the way choosing it does.
    bool choose(fw::MenuItem* item)
    {
        app.UpdateMenus();
        if (!item->Enabled())
            return false;
        item->QtAction()->trigger();
        return true;
    }

    fw::MenuBar bar;
    fw::Application app;
    hrvtest::RecordedMessages messages;
    hrvtest::CountingBeep beeps;
    fw::MenuItem* undo = nullptr;
    fw::MenuItem* cut = nullptr;
    fw::MenuItem* copy = nullptr;
    fw::MenuItem* paste = nullptr;
    fw::MenuItem* clear = nullptr;
    fw::MenuItem* selectAll = nullptr;
    std::vector<std::shared_ptr<FieldWindow>> windows;

    ~FieldTest() override { closeWindows(); }

    // Closes every window opened here; a fixture whose windows' handlers use
    // its own members calls it from its destructor.
    void closeWindows()
    {
        for (auto& w : windows)
            if (w->IsOpen())
                w->Close();
        windows.clear();
        // Closed windows are released by posted events; run them now, while
        // the application is whole, not in its destructor.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Chooses the contextual menu item with the given text (empty: dismisses
// the menu) and records what was shown.
class TextChoosingMenus final : public fw::ContextMenuService {
public:
    fw::MenuItem* Choose(fw::MenuItem& root, QPoint) override
    {
        ++shown;
        shownTexts.clear();
        fw::MenuItem* chosen = nullptr;
        for (int i = 0; i < root.Count(); ++i) {
            shownTexts << root.Item(i)->Text();
            if (!chosen && !choice.isEmpty() && root.Item(i)->Text() == choice)
                chosen = root.Item(i);
        }
        return chosen;
    }
    QString choice;
    int shown = 0;
    QStringList shownTexts;

private:
    fw::ServiceScope<fw::ContextMenuService> mScope{*this};
};

// Right-clicks the field near its left end, as a person does; Qt raises the
// contextual-menu event itself, and menus chooses the item text.
void contextClick(fw::Control& control, TextChoosingMenus& menus, const QString& itemText);

// One key of a table: the text and selection after it, and whether it
// took its ordinary effect outside the field (focus moved on, the default
// or cancel button pressed). A selStart of -1 leaves the selection unchecked
// (a field that the focus has left keeps whatever the widget left).
struct KeyStep {
    const char* key;
    const char* text;
    int selStart;
    int selLength;
    bool passes = false;
};

// Gives the field the focus as a person does: "Tab" from the button before
// it, "S-Tab" from the button after it (each clicked first), or
// "click:<character index>".
void enterField(FieldWindow& w, fw::TextField& field, const QString& how);

// Leaves the field by clicking the button after it.
void leaveField(FieldWindow& w);

// Presses each key and checks what it left.
void runSteps(FieldWindow& w, fw::TextField& field, const std::vector<KeyStep>& steps);

// Drops text on a field as Qt would deliver it: through the control's event
// filter, then (unless the filter kept it) to the widget. Qt delivers no
// drop that no drag began, so a test cannot simply send one.
void dropText(fw::Control& control, const QString& text);

// Presses one key named as the tables name it, as real input to whatever
// has the keyboard focus: printable characters as themselves (capitals with
// Shift); "Tab", "S-Tab", "Enter", "Return", "Esc", "BS", "Del", "Left",
// "Right", "Up", "Down", "Home", "End"; "C-x" for Ctrl with a letter.
void key(const QString& key);
// Each character of keys in turn.
void type(const QString& keys);

// An x inside the character at index i of a text field (its middle),
// found through the field's own CharPosAtXY.
int xOfCharacter(fw::TextField& field, int i);

// A Date's calendar fields and time as "yyyy-MM-dd hh:mm:ss".
QString stamp(const fw::Date& d);

} // namespace fieldtest
