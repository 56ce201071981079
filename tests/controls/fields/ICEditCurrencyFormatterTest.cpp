/*
 * Tests an ICEditFormatField whose ICEditCurrencyFormatter is made and attached in the field's
 * Open handler. ReadAmount turns text into a number. Typing is left as typed until Enter or
 * leaving the field formats it as a dollar amount with two decimals and no grouping, with
 * negatives in parentheses, and getValue reads the amount back. The last test shows that Edit >
 * Paste, Ctrl+V, undo, input-method text, drops and the middle-button selection put nothing in,
 * while the contextual Paste does.
 */
#include "FieldTestSupport.h"

#include "controls/fields/ICEditCurrencyFormatter.h"

#include <QInputMethodEvent>

#include <limits>

namespace {

class MoneyFieldTest : public fieldtest::FieldTest {
protected:
    void openField()
    {
        // The Open handler is bound before the controls open, so each window gets a new formatter,
        // and formatter always refers to the latest one.
        w = open([] { return new ICEditFormatField; },
                 [this](fw::Control& c) {
                     auto& f = dynamic_cast<ICEditFormatField&>(c);
                     f.Open = [this, &f] {
                         formatter = std::make_shared<ICEditCurrencyFormatter>();
                         f.setFormatter(formatter);
                     };
                 });
        field = &w->Get<ICEditFormatField>("Field");
    }
    double amount() { return field->getValue().toDouble(); }

    std::shared_ptr<fieldtest::FieldWindow> w;
    ICEditFormatField* field = nullptr;
    std::shared_ptr<ICEditCurrencyFormatter> formatter;
};

TEST_F(MoneyFieldTest, ReadingTheTextOfAnAmount)
{
    struct Reading {
        const char* text;
        double amount;
    };
    // Dollar signs, commas and a leading space are skipped, and parentheses or a minus make the
    // amount negative. Reading stops at the first other character, so "12abc" gives 12, while
    // "abc" and "" give 0.
    const Reading cases[] = {
        {"$12.50", 12.5},   {"12.5", 12.5},      {"-7", -7},       {"($7.50)", -7.5},
        {"(7.5)", -7.5},    {"1,250.00", 1250},  {"$1,234.5", 1234.5}, {"abc", 0},
        {"12abc", 12},      {"", 0},             {" $3", 3},       {"($1,000.25)", -1000.25},
    };
    for (const Reading& r : cases)
        EXPECT_EQ(ICEditCurrencyFormatter::ReadAmount(r.text), r.amount) << r.text;
}

TEST_F(MoneyFieldTest, TypingIsFreeAndEnterOrLeavingFormats)
{
    struct Case {
        const char* typed;
        const char* shown;
        double value;
    };
    // Formatting rounds to the cent, so 0.005 shows as $0.01. -0.001 rounds to zero and shows
    // without parentheses. "1,234.5" loses its comma once formatted.
    const Case cases[] = {
        {"12.5", "$12.50", 12.5},
        {"-7", "($7.00)", -7},
        {"1,234.5", "$1234.50", 1234.5},
        {"abc", "$0.00", 0},
        {"12abc", "$12.00", 12},
        {"0.005", "$0.01", 0.01},
        {"-0.001", "$0.00", 0},
        // An amount a double cannot hold to the cent (not finite, or 10^13
        // or more once rounded to cents) is no number: what is shown is
        // what is stored.
        {"1e400", "$0.00", 0},
        {"-1e400", "$0.00", 0},
        {"1e308", "$0.00", 0},
        {"10000000000000", "$0.00", 0},
        {"-10000000000000", "$0.00", 0},
        {"9999999999999.996", "$0.00", 0}, // rounds to 10^13
        {"9999999999999.99", "$9999999999999.99", 9999999999999.99},
        {"-9999999999999.99", "($9999999999999.99)", -9999999999999.99},
    };
    openField();
    EXPECT_EQ(field->Text(), ""); // not formatted when it opens
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // By Enter: formatted, all selected, the key kept from the window.
        field->SetText("");
        fieldtest::enterField(*w, *field, "Tab");
        fieldtest::type(c.typed);
        EXPECT_EQ(field->Text(), c.typed);
        // The first Enter formats the typed text and is kept, so the OK button is not pressed.
        fieldtest::key("Enter");
        EXPECT_EQ(field->Text(), c.shown);
        EXPECT_EQ(field->SelStart(), 0);
        EXPECT_EQ(field->SelLength(), field->Text().size());
        EXPECT_EQ(w->okPresses, 0);
        // Enter again on the formatted text passes to the window.
        fieldtest::key("Enter");
        EXPECT_EQ(w->okPresses, 1);
        w->okPresses = 0;
        EXPECT_DOUBLE_EQ(amount(), c.value);

        // By leaving: formatted, nothing selected.
        field->SetText("");
        fieldtest::enterField(*w, *field, "Tab");
        fieldtest::type(c.typed);
        fieldtest::leaveField(*w);
        EXPECT_EQ(field->Text(), c.shown);
        EXPECT_EQ(field->SelLength(), 0);
    }
}

TEST_F(MoneyFieldTest, ANegativeAmountEditedInItsParenthesesStaysNegative)
{
    openField();
    field->setValue(QVariant(-7.0));
    ASSERT_EQ(field->Text(), "($7.00)");
    fieldtest::enterField(*w, *field, "Tab");
    // Replacing the "00" keeps the parentheses, and getValue reads the unformatted text as it
    // stands, giving -7.5 before the field is left.
    field->SetSelStart(4); // ($7.|00)
    field->SetSelLength(2);
    fieldtest::type("50");
    EXPECT_EQ(field->Text(), "($7.50)");
    EXPECT_DOUBLE_EQ(amount(), -7.5);
    fieldtest::leaveField(*w);
    EXPECT_EQ(field->Text(), "($7.50)");
    EXPECT_DOUBLE_EQ(amount(), -7.5);

    // A rate with grouping reads back as it stands.
    field->SetText("1,250.00");
    EXPECT_DOUBLE_EQ(amount(), 1250);
}

TEST_F(MoneyFieldTest, AnEmptyFieldStaysEmptyAndKeepsEnter)
{
    openField();
    fieldtest::enterField(*w, *field, "Tab");
    // Unlike typed text, an empty field keeps Enter every time, and the second Enter does not pass
    // either.
    for (int i = 0; i < 2; ++i) {
        fieldtest::key("Enter");
        EXPECT_EQ(field->Text(), "");
        EXPECT_EQ(w->okPresses, 0);
    }
    // Return always passes.
    fieldtest::key("Return");
    EXPECT_EQ(w->okPresses, 1);
    fieldtest::leaveField(*w);
    EXPECT_EQ(field->Text(), "");
}

TEST_F(MoneyFieldTest, TextEqualToItsFormCountsAsFormattedUntilTheNextChange)
{
    openField();
    fieldtest::enterField(*w, *field, "Tab");
    // Typing exactly the formatted form counts as formatted, so the next Enter passes to the
    // window.
    fieldtest::type("$5.00");
    fieldtest::leaveField(*w);
    EXPECT_EQ(field->Text(), "$5.00");
    EXPECT_TRUE(formatter->IsFormatted());
    fieldtest::enterField(*w, *field, "Tab");
    fieldtest::key("Enter");
    EXPECT_EQ(w->okPresses, 1);

    // Index 5 is the end of "$5.00"; the typed 1 makes "$5.001", which the following Enter formats
    // and keeps.
    field->SetSelStart(5);
    fieldtest::type("1");
    EXPECT_FALSE(formatter->IsFormatted());
    fieldtest::key("Enter");
    EXPECT_EQ(field->Text(), "$5.00"); // 5.001 rounds to 5.00
    EXPECT_EQ(w->okPresses, 1);
}

TEST_F(MoneyFieldTest, SetValueFormatsAndAnswersFalse)
{
    openField();
    // A field without the focus is formatted with nothing selected. A double, a qint64 and a
    // numeric string are all accepted.
    EXPECT_FALSE(field->setValue(QVariant(40.0)));
    EXPECT_EQ(field->Text(), "$40.00");
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_FALSE(field->setValue(QVariant(qint64(-3))));
    EXPECT_EQ(field->Text(), "($3.00)");
    EXPECT_FALSE(field->setValue(QVariant(QStringLiteral("12.5"))));
    EXPECT_EQ(field->Text(), "$12.50");
    EXPECT_DOUBLE_EQ(amount(), 12.5);
    fieldtest::enterField(*w, *field, "Tab");
    // With the focus in the field, setValue selects the whole new text.
    field->setValue(QVariant(1234567.891));
    EXPECT_EQ(field->Text(), "$1234567.89");
    EXPECT_EQ(field->SelLength(), field->Text().size());

    // A value that cannot be shown to the cent sets $0.00, read as 0.
    for (double v : {1e308, -1e308, 1e13, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(v);
        field->setValue(QVariant(v));
        EXPECT_EQ(field->Text(), "$0.00");
        EXPECT_EQ(amount(), 0);
    }

    // Steps do nothing to an amount.
    field->setValue(QVariant(1234567.891));
    field->Increment();
    field->Decrement();
    EXPECT_EQ(field->Text(), "$1234567.89");
}

TEST_F(MoneyFieldTest, OnlyTypingPutsTextIn)
{
    openField();
    fieldtest::enterField(*w, *field, "Tab");
    fieldtest::type("12");
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));

    // Edit > Paste and the keyboard's paste beep.
    EXPECT_TRUE(choose(paste));
    fieldtest::key("C-v");
    EXPECT_EQ(field->Text(), "12");
    EXPECT_EQ(beeps.count, 2);

    // The widget's undo and redo.
    fieldtest::key("C-z");
    EXPECT_EQ(field->Text(), "12");
    // Forcing Undo on does not last: the next menu update turns it off again.
    undo->SetEnabled(true);
    app.UpdateMenus();
    EXPECT_FALSE(undo->Enabled());

    // Input-method text.
    QInputMethodEvent im(QString(), {});
    // The committed string is sent straight to the widget; the field rejects it, and input methods
    // are switched off for the widget.
    im.setCommitString(QStringLiteral("77"));
    QCoreApplication::sendEvent(field->Widget(), &im);
    EXPECT_EQ(field->Text(), "12");
    EXPECT_FALSE(field->Widget()->testAttribute(Qt::WA_InputMethodEnabled));

    // Drops.
    fieldtest::dropText(*field, "88");
    EXPECT_EQ(field->Text(), "12");

    // The X11 selection on the middle button.
    QGuiApplication::clipboard()->setText(QStringLiteral("55"), QClipboard::Selection);
    // Asserted first, so the check below does not pass on a platform without a selection
    // clipboard.
    ASSERT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), "55");
    hrvtest::click(*field, QPoint(5, 5), Qt::MiddleButton);
    EXPECT_EQ(field->Text(), "12");

    // The contextual Paste does paste; the formatter then sees a changed text.
    fieldtest::TextChoosingMenus menus;
    // The caret at the end of "12" takes the clipboard's "99". The changed text is then no longer
    // formatted, so Enter formats it.
    field->SetSelStart(2);
    fieldtest::contextClick(*field, menus, "Paste");
    EXPECT_EQ(field->Text(), "1299");
    fieldtest::key("Enter");
    EXPECT_EQ(field->Text(), "$1299.00");

    // Select All is the field's own: the whole text.
    field->SetSelStart(1);
    EXPECT_TRUE(choose(selectAll));
    EXPECT_EQ(field->SelLength(), 8);
}

} // namespace
