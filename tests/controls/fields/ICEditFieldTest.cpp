/*
 * Tests the plain edit field. The cases cover its fixed context menu, Select All with the
 * DoSelectAll event able to take it over, the order in which menus are enabled, the TextChange
 * filter, when the focus flag changes, how keys and mouse clicks pass when no handler answers, and
 * the Edit menu inside a sheet. Each fixture test opens a window with one ICEditField called
 * "Field"; menus records the context menu as shown and chooses the item named. A last test checks
 * IsEventImplemented on the format field.
 */
#include "FieldTestSupport.h"

#include "controls/fields/ICEditField.h"

namespace {

class EditFieldTest : public fieldtest::FieldTest {
protected:
    void openField()
    {
        w = open([] { return new ICEditField; });
        field = &w->Get<ICEditField>("Field");
    }
    // Opens the field's context menu and chooses the item whose text matches; menus keeps the
    // texts that were shown.
    void menuItem(const char* text)
    {
        fieldtest::contextClick(*field, menus, text);
    }

    std::shared_ptr<fieldtest::FieldWindow> w;
    ICEditField* field = nullptr;
    fieldtest::TextChoosingMenus menus;
};

// The context menu is always the fixed Edit list: the window's ConstructContextualMenu handler is
// never called for it. Its commands act on the field's own text and on the clipboard.
TEST_F(EditFieldTest, TheContextualMenuIsTheFixedEditMenu)
{
    openField();
    field->SetText("hello world");
    QStringList constructed;
    field->ConstructContextualMenu = [&](fw::MenuItem&, int, int) { return constructed << "window", true; };

    menuItem("");
    EXPECT_EQ(menus.shownTexts, QStringList({"Cut", "Copy", "Paste", "-", "Clear All", "Select All"}));
    EXPECT_TRUE(constructed.isEmpty()); // the field handles the event itself

    // Cut with nothing selected leaves the text; with a selection it moves it.
    field->SetSelStart(5);
    menuItem("Cut");
    EXPECT_EQ(field->Text(), "hello world");
    field->SetSelStart(0);
    field->SetSelLength(6);
    menuItem("Cut");
    EXPECT_EQ(field->Text(), "world");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello ");

    // With no selection, Paste inserts the clipboard's "hello " at the caret, after "world".
    field->SetSelStart(5);
    menuItem("Paste");
    EXPECT_EQ(field->Text(), "worldhello ");
    field->SetSelStart(0);
    field->SetSelLength(3);
    menuItem("Copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "wor");

    // Clear All empties the whole text whatever is selected.
    menuItem("Clear All");
    EXPECT_EQ(field->Text(), "");

    // The separator, should it be chosen, beeps.
    menuItem("-");
    EXPECT_EQ(beeps.count, 1);
}

// Select All asks DoSelectAll first. A true answer takes the command over and leaves the selection
// alone, while a false answer lets the field select all the text. The counts add up as follows:
// SelectAll, the menu item, _EditSelectAll_Action and the Edit command each ask once, which makes
// 4. A second choose makes 5, and Ctrl+A makes 6.
TEST_F(EditFieldTest, SelectAllAsksDoSelectAllFirst)
{
    openField();
    fieldtest::enterField(*w, *field, "Tab");
    // Empty: Select All is disabled and selects nothing.
    app.UpdateMenus();
    EXPECT_FALSE(selectAll->Enabled());
    field->SelectAll();
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 0);

    field->SetText("abcdef");
    field->SetSelStart(2);
    int asked = 0;
    field->DoSelectAll = [&] { return ++asked, true; };
    field->SelectAll();
    menuItem("Select All");
    EXPECT_TRUE(field->_EditSelectAll_Action());
    EXPECT_TRUE(choose(selectAll));
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(field->SelStart(), 2);
    EXPECT_EQ(field->SelLength(), 0);

    field->DoSelectAll = [&] { return ++asked, false; };
    EXPECT_TRUE(choose(selectAll));
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 6);
    field->SetSelStart(1);
    fieldtest::key("C-a"); // the menu's shortcut
    EXPECT_EQ(field->SelLength(), 6);
    EXPECT_EQ(asked, 6);
}

// The field enables Select All before it raises DoEnableMenuItems. The window's own
// EnableMenuItems is not called while the field has the focus, and whatever DoEnableMenuItems sets
// is not overridden later.
TEST_F(EditFieldTest, MenuEnablingSetsSelectAllThenRaisesDoEnableMenuItems)
{
    openField();
    fieldtest::enterField(*w, *field, "Tab");
    field->SetText("x");
    QStringList log;
    field->DoEnableMenuItems = [&] { log << QString("sees Select All %1").arg(selectAll->Enabled()); };
    field->EnableMenuItems = [&] { log << "window's EnableMenuItems"; };
    app.UpdateMenus();
    EXPECT_EQ(log, QStringList({"sees Select All 1"}));

    // Its word is final.
    field->DoEnableMenuItems = [&] { selectAll->SetEnabled(false); };
    app.UpdateMenus();
    EXPECT_FALSE(selectAll->Enabled());
}

// With UseTrueTextChange off, every SetText raises TextChange. With it on, only a text that
// differs from the last raised one raises it, and the comparison is case-sensitive. While the
// filter was off the stored text stayed "", so setting "" first raises nothing.
TEST_F(EditFieldTest, TheChangeFilterReportsOnlyRealChanges)
{
    openField();
    QStringList seen;
    field->TextChange = [&] { seen << field->Text(); };

    // Off: every change, and the buffer stays as it was.
    field->SetText("abc");
    field->SetText("abd");
    EXPECT_EQ(seen, QStringList({"abc", "abd"}));

    // On: compared with the text after the last raised change ("" so far).
    seen.clear();
    field->UseTrueTextChange = true;
    field->SetText("");
    EXPECT_EQ(seen, QStringList({}));
    field->SetText("abc");
    field->SetText("abc");
    EXPECT_EQ(seen, QStringList({"abc"}));
    // The buffer holds the text as the handler left it.
    field->TextChange = [&] {
        seen << field->Text();
        if (field->Text() == "abd")
            field->SetText("ABD");
    };
    field->SetText("abd");
    field->SetText("ABD");
    EXPECT_EQ(seen, QStringList({"abc", "abd", "ABD"}));
    field->TextChange = [&] { seen << field->Text(); };
    field->SetText("ABD");
    // A change of letter case alone is a change.
    field->SetText("abd");
    EXPECT_EQ(seen, QStringList({"abc", "abd", "ABD", "abd"}));
}

// hasFocus is already true when GotFocus runs and already false when LostFocus runs. With no
// KeyDown or MouseDown handler, OnKeyDown and OnMouseDown answer false, and the key goes into the
// text.
TEST_F(EditFieldTest, FocusFlagIsSetBeforeTheEventsAndKeysPassWhenNobodyAnswers)
{
    openField();
    QStringList log;
    field->GotFocus = [&] { log << QString("got %1").arg(field->hasFocus()); };
    field->LostFocus = [&] { log << QString("lost %1").arg(field->hasFocus()); };
    fieldtest::enterField(*w, *field, "Tab");
    fieldtest::leaveField(*w);
    EXPECT_EQ(log, QStringList({"got 1", "lost 0"}));

    fieldtest::enterField(*w, *field, "Tab");
    fieldtest::key("q");
    EXPECT_EQ(field->Text(), "q");
    EXPECT_FALSE(field->OnKeyDown("r"));
    EXPECT_FALSE(field->OnMouseDown(1, 1));

    QStringList keys;
    // A handler that returns true keeps the key: "x" is swallowed, and "y" still reaches the text.
    field->KeyDown = [&](const QString& k) { return keys << k, k == "x"; };
    fieldtest::key("x");
    fieldtest::key("y");
    EXPECT_EQ(field->Text(), "qy");
    EXPECT_EQ(keys, QStringList({"x", "y"}));
    field->MouseDown = [&](int, int) { return true; };
    EXPECT_TRUE(field->OnMouseDown(1, 1));
}

// Edit menu commands go to the focused field, whether it is in the main window or in a sheet shown
// modally over it.
TEST_F(EditFieldTest, EditMenuWorksInAPlainFieldAlsoInAWindowModalWithinAnother)
{
    openField();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    fieldtest::enterField(*w, *field, "Tab");
    field->SetText("x");
    EXPECT_TRUE(choose(paste));
    EXPECT_EQ(field->Text(), "xpasted");
    EXPECT_EQ(beeps.count, 0);
    // A plain field takes drops too.
    fieldtest::dropText(*field, "!");
    EXPECT_TRUE(field->Text().contains("!"));
    field->SetText("xpasted");

    // The scripted step runs while the sheet is shown modally, and it closes the sheet to end the
    // modal call.
    hrvtest::ScriptedModals modals;
    auto sheet = fw::New<fieldtest::FieldWindow>([] { return std::make_unique<ICEditField>(); },
                                                 fw::Window::kSheet);
    // Adding the sheet to windows lets the fixture close it if a check fails before the sheet
    // closes itself.
    windows.push_back(sheet);
    auto& inner = sheet->Get<ICEditField>("Field");
    bool ran = false;
    modals.steps.push_back([&](fw::Window& d) {
        ran = true;
        hrvtest::click(inner);
        EXPECT_TRUE(choose(paste));
        EXPECT_EQ(inner.Text(), "pasted");
        EXPECT_TRUE(choose(selectAll));
        EXPECT_EQ(inner.SelLength(), 6);
        EXPECT_TRUE(choose(clear));
        EXPECT_EQ(inner.Text(), "");
        d.Close();
    });
    sheet->ShowModalWithin(w.get());
    EXPECT_TRUE(ran);
    EXPECT_EQ(field->Text(), "xpasted"); // the parent's field was left alone
}

} // namespace

// IsEventImplemented answers true only for events that have a handler assigned. DoEnableMenuItems,
// left unassigned, stays false.
TEST(EditFieldEvents, IsEventImplementedAnswersForTheFieldClassesEvents)
{
    ICEditFormatField field;
    for (const char* name : {"DoEnableMenuItems", "DoSelectAll", "TextChanged", "TextChange", "KeyDown"})
        EXPECT_FALSE(field.IsEventImplemented(name)) << name;
    field.DoSelectAll = [] { return true; };
    field.TextChanged = [] {};
    field.KeyDown = [](const QString&) { return false; };
    for (const char* name : {"DoSelectAll", "TextChanged", "KeyDown"})
        EXPECT_TRUE(field.IsEventImplemented(name)) << name;
    EXPECT_FALSE(field.IsEventImplemented("DoEnableMenuItems"));
}
