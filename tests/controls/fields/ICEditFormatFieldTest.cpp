/*
 * Tests the format field and the base class of its formatters. The cases check how the base class
 * passes keys and what it answers for events it does not implement, the order in which formatters
 * are installed, replaced and removed, and which events reach the formatter rather than the
 * window. They also cover closing, both of the field and of its window. LoggingFormatter writes
 * each event into the fixture's shared log with a name prefix, so the order of calls across
 * several formatters can be read in one list; SilentFormatter overrides nothing. A last test
 * checks that the field classes can be made by name.
 */
#include "FieldTestSupport.h"

#include "controls/fields/ICEditFieldFormatter.h"
#include "controls/fields/ICEditFormatField.h"
#include "controls/fields/FieldControls.h"
#include "fw/ui/ControlRegistry.h"
#include "fw/core/Exceptions.h"

#include <QDropEvent>
#include <QMimeData>

namespace {

// Logs every event it receives; answers as told.
class LoggingFormatter : public ICEditFieldFormatter {
public:
    // mLog points to the fixture's log, so the fixture must outlive every formatter made by
    // logging().
    explicit LoggingFormatter(QStringList* log, QString name = "f") : mLog(log), mName(std::move(name)) {}

    // Returned from KeyDown: true keeps the key, false lets the field handle it.
    bool keyAnswer = true;
    // When this is set, Open clears AlwaysAllowReturnKey, so that Return reaches KeyDown.
    bool takeReturn = false;
    bool throwOnClose = false;
    ICEditFormatField* ownerAtOpen = nullptr;
    QString textAtLostFocus;

protected:
    // The call is noted before the throw, so a failing Close still shows up in the log.
    void Close() override
    {
        note("Close");
        if (throwOnClose)
            throw std::runtime_error("close failed");
    }
    void Decrement() override { note("Decrement"); }
    void DoEnableMenuItems() override { note("DoEnableMenuItems"); }
    void DropObject(const fw::DragItem& item) override { note("DropObject " + item.Text()); }
    QVariant GetValue() override { return note("GetValue"), QVariant(42); }
    void GotFocus() override { note("GotFocus"); }
    void Increment() override { note("Increment"); }
    // Logs the first character's code, so "v" appears as 118 and Return as 13.
    bool KeyDown(const QString& key) override { return note("KeyDown " + QString::number(key.at(0).unicode())), keyAnswer; }
    void LostFocus() override
    {
        note("LostFocus");
        // Rewrites the text on leaving. The tests expect the window's TextChanged and LostFocus to
        // see "formatted", and the formatter's own TextChange to report it.
        owner().SetText("formatted");
    }
    bool MouseDown(std::int64_t, std::int64_t) override { return note("MouseDown"), true; }
    void MouseEnter() override { note("MouseEnter"); }
    void MouseExit() override { note("MouseExit"); }
    void MouseMove(std::int64_t, std::int64_t) override { note("MouseMove"); }
    void MouseUp(std::int64_t, std::int64_t) override { note("MouseUp"); }
    void Open() override
    {
        // Logs the flag as it was on entry, before takeReturn can clear it.
        note(QString("Open, Return allowed %1").arg(AlwaysAllowReturnKey));
        ownerAtOpen = Owner();
        if (takeReturn)
            AlwaysAllowReturnKey = false;
    }
    void SelChange() override { note("SelChange"); }
    bool SelectAll() override { return note("SelectAll"), true; }
    bool SetValue(const QVariant&) override { return note("SetValue"), true; }
    void TextChange() override { note("TextChange " + owner().Text()); }

private:
    void note(const QString& what) { *mLog << mName + " " + what; }
    QStringList* mLog;
    QString mName;
};

// A formatter that implements no event at all.
class SilentFormatter : public ICEditFieldFormatter {
public:
    // owner() throws NilObjectException once the formatter has been closed.
    void useOwner() { owner(); }
};

class FormatFieldTest : public fieldtest::FieldTest {
protected:
    // Closes the windows while log is still alive, because formatters closed then still write to
    // it.
    ~FormatFieldTest() override { closeWindows(); }

    // beforeOpen runs on the new control before the window opens it, so anything installed there
    // is in place when the field's Open runs.
    void openField(std::function<void(fw::Control&)> beforeOpen = {})
    {
        w = open([] { return new ICEditFormatField; }, std::move(beforeOpen));
        field = &w->Get<ICEditFormatField>("Field");
    }
    std::shared_ptr<LoggingFormatter> logging(const QString& name = "f")
    {
        return std::make_shared<LoggingFormatter>(&log, name);
    }

    std::shared_ptr<fieldtest::FieldWindow> w;
    ICEditFormatField* field = nullptr;
    QStringList log;
};

TEST_F(FormatFieldTest, TheBaseFormatterPassesEscapeAndReturnAndDefaultsEverything)
{
    // The key strings are the single characters 27, 13 and 3, that is Escape, Return and Enter.
    const QString esc(QChar(27)), ret(QChar(13)), enter(QChar(3));
    auto f = logging();
    // Before it is opened nothing is passed but Escape.
    EXPECT_FALSE(f->ICEditField_KeyDown(esc));
    EXPECT_TRUE(f->ICEditField_KeyDown(ret));
    EXPECT_EQ(log, QStringList({"f KeyDown 13"}));

    openField();
    log.clear();
    field->setFormatter(f);
    EXPECT_EQ(f->ownerAtOpen, field);
    EXPECT_TRUE(f->AlwaysAllowReturnKey);
    EXPECT_FALSE(f->ICEditField_KeyDown(esc));
    // Once the formatter is opened, Return is passed without being logged. Enter goes to KeyDown
    // until AlwaysAllowEnterKey is set.
    EXPECT_FALSE(f->ICEditField_KeyDown(ret));
    EXPECT_TRUE(f->ICEditField_KeyDown(enter)); // Enter reaches the formatter
    f->AlwaysAllowEnterKey = true;
    EXPECT_FALSE(f->ICEditField_KeyDown(enter));
    EXPECT_EQ(log, QStringList({"f Open, Return allowed 1", "f KeyDown 3"}));

    // A formatter that wants Return clears the flag in its Open.
    auto wantsReturn = logging("g");
    wantsReturn->takeReturn = true;
    // setFormatter closes f and opens g, and g's Open clears the Return flag, so Return reaches
    // g's KeyDown.
    field->setFormatter(wantsReturn);
    EXPECT_TRUE(wantsReturn->ICEditField_KeyDown(ret));

    // Nothing implemented: every answer is the harmless default.
    auto silent = std::make_shared<SilentFormatter>();
    field->setFormatter(silent);
    EXPECT_FALSE(silent->ICEditField_KeyDown("a"));
    EXPECT_FALSE(silent->ICEditField_MouseDown(1, 2));
    EXPECT_FALSE(silent->ICEditField_SelectAll());
    EXPECT_FALSE(silent->ICEditField_SetValue(QVariant(1)));
    EXPECT_FALSE(silent->ICEditField_GetValue().isValid());
    // Since the silent formatter claims no key, the field inserts "z" itself, and Select All also
    // falls back to the field.
    fieldtest::enterField(*w, *field, "Tab");
    fieldtest::key("z");
    EXPECT_TRUE(field->Text().endsWith("z")); // the field handles the key its own way
    EXPECT_TRUE(choose(selectAll));
    EXPECT_EQ(field->SelLength(), field->Text().size());

    // Close drops the owner, keeps the flags, and a closed formatter fails on its owner.
    silent->AlwaysAllowEnterKey = true;
    field->clearFormatter();
    EXPECT_EQ(silent->Owner(), nullptr);
    EXPECT_TRUE(silent->AlwaysAllowEnterKey);
    EXPECT_TRUE(silent->AlwaysAllowReturnKey);
    EXPECT_THROW(silent->useOwner(), fw::NilObjectException);

    // Even a Close that fails lets go of the field.
    auto failing = logging("h");
    failing->throwOnClose = true;
    field->setFormatter(failing);
    EXPECT_THROW(failing->ICEditField_Close(), std::runtime_error);
    EXPECT_EQ(failing->Owner(), nullptr);
}

// Installing the same formatter again does not reopen it. Replacing closes the old formatter
// before opening the new one, setting nullptr closes the current one, and clearFormatter with none
// installed logs nothing.
TEST_F(FormatFieldTest, InstallingReplacingAndRemovingFormatters)
{
    openField();
    auto a = logging("a");
    auto b = logging("b");
    field->setFormatter(a);
    field->setFormatter(a); // the same again: nothing
    field->setFormatter(b); // the old one closes before the new one opens
    EXPECT_EQ(field->Formatter(), b);
    field->setFormatter(nullptr);
    field->clearFormatter(); // none installed: nothing
    EXPECT_EQ(field->Formatter(), nullptr);
    EXPECT_EQ(log, QStringList({"a Open, Return allowed 1", "a Close", "b Open, Return allowed 1", "b Close"}));

    // Without a formatter: no value, no steps; the window still has the keys.
    EXPECT_FALSE(field->getValue().isValid());
    EXPECT_FALSE(field->setValue(QVariant(3)));
    field->Increment();
    field->Decrement();
    field->KeyDown = [](const QString& k) { return k == "k"; };
    EXPECT_TRUE(field->OnKeyDown("k"));
    EXPECT_FALSE(field->OnKeyDown("j"));
}

// The formatter installed in the hook is opened once by setFormatter and again when the field
// opens. The window's Open runs after both, and by then UseTrueTextChange is already on.
TEST_F(FormatFieldTest, AFormatterInstalledBeforeTheFieldOpensIsOpenedTwice)
{
    openField([this](fw::Control& c) {
        auto& f = dynamic_cast<ICEditFormatField&>(c);
        f.setFormatter(logging());
        f.Open = [this, &f] { log << QString("window Open, filter %1").arg(f.UseTrueTextChange); };
    });
    EXPECT_EQ(log, QStringList({"f Open, Return allowed 1", "f Open, Return allowed 1", "window Open, filter 1"}));
}

// The window's KeyDown runs first: "w" is kept there and never reaches the formatter. Focus,
// mouse, Select All and selection events go only to the formatter. The window sees only KeyDown,
// TextChanged and LostFocus.
TEST_F(FormatFieldTest, EventsGoToTheFormatterAndTheWindowHearsOnlyItsOwn)
{
    openField();
    field->setFormatter(logging());
    QStringList window;
    field->KeyDown = [&](const QString& k) { return window << "KeyDown " + k, k == "w"; };
    field->LostFocus = [&] { window << "LostFocus " + field->Text(); };
    field->TextChanged = [&] { window << "TextChanged " + field->Text(); };
    field->GotFocus = [&] { window << "GotFocus"; };
    field->MouseDown = [&](int, int) { return window << "MouseDown", false; };
    field->DoSelectAll = [&] { return window << "DoSelectAll", false; };
    field->SelChange = [&] { window << "SelChange"; };
    log.clear();

    fieldtest::enterField(*w, *field, "Tab");
    fieldtest::key("w"); // the window's KeyDown keeps it
    fieldtest::key("v");
    hrvtest::click(*field, QPoint(5, 5));
    field->SelectAll();
    app.UpdateMenus();
    field->Increment();
    field->Decrement();
    EXPECT_EQ(field->getValue(), QVariant(42));
    EXPECT_TRUE(field->setValue(QVariant(1)));
    fieldtest::leaveField(*w);
    // SelChange entries are removed, so the check does not depend on how many selection changes
    // the focus and clicks cause.
    log.removeAll("f SelChange");
    // The pointer comes into the field to click it and goes out to the
    // button that takes the focus away.
    EXPECT_EQ(log, QStringList({"f GotFocus", "f KeyDown 118", "f MouseEnter", "f MouseMove", "f MouseDown",
                                "f MouseUp", "f SelectAll", "f DoEnableMenuItems", "f Increment",
                                "f Decrement", "f GetValue", "f SetValue", "f MouseExit", "f LostFocus",
                                "f TextChange formatted"}));
    // The window sees the text as the formatter left it.
    EXPECT_EQ(window, QStringList({"KeyDown w", "KeyDown v", "TextChanged formatted", "LostFocus formatted"}));

    // The same text again reaches nobody; a new one both, the formatter first.
    log.clear();
    window.clear();
    // "formatted" is the text already stored, so the filter stops it. "other" is new, so it
    // reaches the formatter and then the window.
    field->SetText("formatted");
    field->SetText("other");
    log.removeAll("f SelChange");
    EXPECT_EQ(log, QStringList({"f TextChange other"}));
    EXPECT_EQ(window, QStringList({"TextChanged other"}));

    // Selection changes, pointer movement and drops go to the formatter.
    log.clear();
    field->SetSelStart(2);
    hrvtest::move(field->Widget(), QPoint(4, 4));
    hrvtest::move(w->FindControl("After")->Widget(), QPoint(4, 4));
    // The drop goes to DropObject, and the field does not insert the text itself.
    fieldtest::dropText(*field, "dropped");
    EXPECT_EQ(log, QStringList({"f SelChange", "f MouseEnter", "f MouseMove", "f MouseExit", "f DropObject dropped"}));
    EXPECT_EQ(field->Text(), "other"); // the drop put nothing in
    EXPECT_EQ(window, QStringList({"TextChanged other"}));
}

// With no formatter, the window's GotFocus and MouseDown handlers are not raised and Select All
// falls back to the field. Paste still beeps and leaves the text unchanged.
TEST_F(FormatFieldTest, WithoutAFormatterTheFieldIsPlainButStillRefusesPaste)
{
    openField();
    QStringList window;
    field->GotFocus = [&] { window << "GotFocus"; };
    field->MouseDown = [&](int, int) { return window << "MouseDown", true; };
    fieldtest::enterField(*w, *field, "Tab");
    field->SetText("abc");
    hrvtest::click(*field, QPoint(5, 5));
    EXPECT_TRUE(window.isEmpty());
    field->SetSelStart(1);
    EXPECT_TRUE(choose(selectAll));
    EXPECT_EQ(field->SelLength(), 3);
    QGuiApplication::clipboard()->setText("zz");
    EXPECT_TRUE(choose(paste));
    EXPECT_EQ(field->Text(), "abc");
    EXPECT_EQ(beeps.count, 1);
}

TEST_F(FormatFieldTest, ClosingTheFieldClosesTheFormatterButKeepsIt)
{
    openField();
    auto f = logging();
    field->setFormatter(f);
    log.clear();
    // OnClose closes the formatter and drops its owner, yet Formatter still returns it.
    field->OnClose();
    EXPECT_EQ(log, QStringList({"f Close"}));
    EXPECT_EQ(f->Owner(), nullptr);
    EXPECT_EQ(field->Formatter(), f);

    // A formatter that outlives its window lets go of the field.
    auto g = logging("g");
    field->setFormatter(g);
    w->Close();
    windows.clear();
    w.reset();
    // Delivers the posted events, so the window's deferred teardown runs before the owner is
    // checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(g->Owner(), nullptr);
}

} // namespace

namespace {

// RegisterFieldControls must run before MakeControl can find these names. The format field name
// must produce an ICEditFormatField.
TEST(FieldClasses, LayoutTablesFindTheFieldClassesByName)
{
    RegisterFieldControls();
    for (const char* name : {"ICEditField", "ICEditFormatField", "ICAutoCompleteEditField",
                             "ICAutoCompleteListBox", "TextField", "EditField"})
        EXPECT_NE(fw::MakeControl(name), nullptr) << name;
    EXPECT_NE(dynamic_cast<ICEditFormatField*>(fw::MakeControl("ICEditFormatField").get()), nullptr);
}

} // namespace
