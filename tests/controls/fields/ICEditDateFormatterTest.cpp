/*
 * Tests a date formatter installed in a format field, where the text reads MM/dd/yyyy and keys,
 * clicks and menu commands act on the month, day or year part that is selected. Each test opens a
 * new window through openField, whose Open handler installs the formatter. The test then drives
 * the field through the shared fieldtest helpers and checks the text, the selection and the date
 * that getValue returns. The fixed clock makes "today" 5 March 2024, so a field that has just
 * opened shows 03/05/2024. The table-driven cases go through run, which sets the start date,
 * enters the field, plays the key steps and compares the final value.
 */
#include "FieldTestSupport.h"

#include "controls/fields/ICEditDateFormatter.h"
#include "controls/fields/FieldValue.h"

namespace {

using fieldtest::FieldWindow;

// One scripted session. Each KeyStep row gives a key, the text expected after it, and the expected
// selection start and length. Rows that end in true are the ones where the key leaves the field or
// is passed on, such as Shift-Tab off the month, or Enter and Esc.
struct Case {
    const char* name;
    fw::Date start;
    const char* entry; // "Tab", "S-Tab" or "click:<character index>"
    std::vector<fieldtest::KeyStep> steps;
    const char* value; // yyyy-MM-dd of getValue at the end
};

class DateFieldTest : public fieldtest::FieldTest {
protected:
    void openField()
    {
        // open takes a factory and a hook that runs on the control before the window opens it.
        // Setting the field's Open event there means the formatter is installed only once the
        // field opens.
        w = open([] { return new ICEditFormatField; },
                 [](fw::Control& c) {
                     auto& f = dynamic_cast<ICEditFormatField&>(c);
                     f.Open = [&f] { f.setFormatter(std::make_shared<ICEditDateFormatter>()); };
                 });
        // "Field" is the name under which the window holds the control that the factory made.
        field = &w->Get<ICEditFormatField>("Field");
    }

    // Every case gets a new window, so the digit count and the selection left by one case cannot
    // change how the next case's keys roll. The window is closed at the end so that the next
    // openField starts from scratch.
    void run(const Case& c)
    {
        SCOPED_TRACE(c.name);
        openField();
        // ASSERT ends the case at once if the start date is refused, because every later check
        // would otherwise run against today's date.
        ASSERT_TRUE(field->setValue(FieldValue::FromDate(c.start)));
        fieldtest::enterField(*w, *field, c.entry);
        fieldtest::runSteps(*w, *field, c.steps);
        const auto value = FieldValue::ToDate(field->getValue());
        ASSERT_TRUE(value.has_value());
        // The value is always compared at midnight, because the formatter keeps only the date, as
        // SetValueTakesOnlyDates shows.
        EXPECT_EQ(fieldtest::stamp(*value), QString(c.value) + " 00:00:00");
        w->Close();
    }

    // The clock reads 10:30 on 5 March 2024; the field shows only the date part of it.
    hrvtest::FixedClock clock{fw::Date(2024, 3, 5, 10, 30, 0).TotalSeconds()};
    std::shared_ptr<FieldWindow> w;
    ICEditFormatField* field = nullptr;
};

// Clearing the formatter takes away its pointer shape, so MouseCursor goes back to an empty
// optional rather than to the arrow.
TEST_F(DateFieldTest, OpensOnTodayWithTheArrowPointerAndNothingSelected)
{
    openField();
    EXPECT_EQ(field->Text(), "03/05/2024");
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_EQ(field->MouseCursor(), Qt::ArrowCursor);
    EXPECT_EQ(fieldtest::stamp(*FieldValue::ToDate(field->getValue())), "2024-03-05 00:00:00");
    field->clearFormatter();
    EXPECT_FALSE(field->MouseCursor().has_value());
}

TEST_F(DateFieldTest, TypingSteppingAndMovingBetweenParts)
{
    // A digit rolls into the part: it is appended to the part's last digit, and if that two-digit
    // number is out of range the part starts again from the new digit alone. For example, month 12
    // followed by "1" would make 21, which is no month, so it becomes 01. The year keeps its
    // century for the first two digits: from 2019, "2" gives 92, shown as 2092. From the third
    // digit on, the typed digits are shown zero-padded, as in 0199.
    const Case cases[] = {
        {"digits roll within a part and '/' moves on",
         fw::Date(2019, 12, 25),
         "Tab",
         {{"1", "01/25/2019", 0, 2},
          {"/", "01/25/2019", 3, 2},
          {"5", "01/05/2019", 3, 2},
          {"/", "01/05/2019", 6, 4},
          {"2", "01/05/2092", 6, 4},
          {"4", "01/05/2024", 6, 4},
          {"/", "01/05/2024", 6, 4}},
         "2024-01-05"},
        {"a roll past the limit starts the part afresh",
         fw::Date(2024, 3, 5),
         "Tab",
         {{"1", "01/05/2024", 0, 2},
          {"2", "12/05/2024", 0, 2},
          {"1", "01/05/2024", 0, 2},  // 21 is no month
          {"5", "05/05/2024", 0, 2},  // 15 neither
          {"Tab", "05/05/2024", 3, 2},
          {"4", "05/04/2024", 3, 2},
          {"5", "05/05/2024", 3, 2},  // 45 is no day
          {"2", "05/02/2024", 3, 2},  // 52 neither
          {"5", "05/25/2024", 3, 2}},
         "2024-05-25"},
        {"the year rolls two digits, then four",
         fw::Date(2024, 3, 5),
         "S-Tab",
         {{"1", "03/05/2041", 6, 4},
          {"9", "03/05/2019", 6, 4},
          {"9", "03/05/0199", 6, 4},
          {"5", "03/05/1995", 6, 4}},
         "1995-03-05"},
        {"a digit after a step rolls into the part",
         fw::Date(2024, 12, 5),
         "Tab",
         {{"-", "11/05/2024", 0, 2}, {"2", "12/05/2024", 0, 2}},
         "2024-12-05"},
        {"parts step without carrying",
         fw::Date(2024, 12, 31),
         "Tab",
         {{"+", "01/31/2024", 0, 2},
          {"-", "12/31/2024", 0, 2},
          {"Tab", "12/31/2024", 3, 2},
          {"+", "12/01/2024", 3, 2},
          {"-", "12/31/2024", 3, 2},
          {"=", "12/01/2024", 3, 2},
          {"Tab", "12/01/2024", 6, 4},
          {"-", "12/01/2023", 6, 4}},
         "2023-12-01"},
        {"Tab and Shift-Tab move between parts and leave at the ends",
         fw::Date(2024, 3, 5),
         "Tab",
         {{"Tab", "03/05/2024", 3, 2},
          {"Tab", "03/05/2024", 6, 4},
          {"S-Tab", "03/05/2024", 3, 2},
          {"S-Tab", "03/05/2024", 0, 2},
          {"S-Tab", "03/05/2024", 0, 0, true}},
         "2024-03-05"},
        {"Tab on the year passes the key",
         fw::Date(2024, 3, 5),
         "click:8",
         {{"Tab", "03/05/2024", 0, 0, true}},
         "2024-03-05"},
        {"keys without a meaning are swallowed, Enter passes",
         fw::Date(2024, 3, 5),
         "click:3",
         {{"BS", "03/05/2024", 3, 2},
          {"Del", "03/05/2024", 3, 2},
          {"Left", "03/05/2024", 3, 2},
          {"Right", "03/05/2024", 3, 2},
          {"x", "03/05/2024", 3, 2},
          {" ", "03/05/2024", 3, 2},
          {"Enter", "03/05/2024", 3, 2, true},
          {"Return", "03/05/2024", 3, 2, true},
          {"Esc", "03/05/2024", 3, 2, true},
          {"9", "03/09/2024", 3, 2}},  // after other keys, a digit rolls: 59 > 31
         "2024-03-09"},
        {"a typed 0 shows 00 while typing and the date it stands for on leaving",
         fw::Date(2024, 3, 5),
         "Tab",
         {{"0", "00/05/2024", 0, 2}, {"S-Tab", "12/05/2023", 0, 0, true}},
         "2023-12-05"},
    };
    // Each case runs in its own window, opened by run.
    for (const Case& c : cases)
        run(c);
}

// With the whole date selected, "+" and "-" (and "=" like "+") step by one day and carry into the
// month and year. For example, 2024-02-28 plus one day is 02/29, because 2024 is a leap year.
TEST_F(DateFieldTest, WholeDateStepsByDaysAcrossMonthsAndYears)
{
    struct WholeStep {
        fw::Date start;
        const char* key;
        const char* text;
    };
    const WholeStep steps[] = {
        {fw::Date(2024, 12, 31), "+", "01/01/2025"},
        {fw::Date(2025, 1, 1), "-", "12/31/2024"},
        {fw::Date(2024, 2, 28), "=", "02/29/2024"},
        {fw::Date(2023, 3, 1), "-", "02/28/2023"},
        // Steps that would leave the years 0000 to 9999 change nothing.
        {fw::Date(9999, 12, 31), "+", "12/31/9999"},
        {fw::Date(0, 1, 1), "-", "01/01/0000"},
    };
    openField();
    // Entering once is enough: setValue on the focused field only replaces the date, and Select
    // All then selects all 10 characters again.
    fieldtest::enterField(*w, *field, "Tab");
    for (const WholeStep& s : steps) {
        SCOPED_TRACE(s.text);
        field->setValue(FieldValue::FromDate(s.start));
        // Runs the Edit menu's Select All command, which needs the field to have the focus.
        ASSERT_TRUE(choose(selectAll));
        EXPECT_EQ(field->SelStart(), 0);
        EXPECT_EQ(field->SelLength(), 10);
        fieldtest::key(s.key);
        EXPECT_EQ(field->Text(), s.text);
        EXPECT_EQ(field->SelLength(), 10);
        // With the whole date selected, digits only redraw and "/" selects the month.
        fieldtest::key("7");
        EXPECT_EQ(field->Text(), s.text);
        fieldtest::key("/");
        EXPECT_EQ(field->SelStart(), 0);
        EXPECT_EQ(field->SelLength(), 2);
    }
}

// Stepping the year alone clamps at 0000 and 9999 instead of wrapping around, so 0001 minus one
// gives 0000, and a further step down from 0000 also stays at 0000.
TEST_F(DateFieldTest, TheYearStopsAtTheEndsOfItsRange)
{
    openField();
    struct YearStep {
        int year;
        const char* key;
        const char* year4;
    };
    const YearStep steps[] = {{0, "-", "0000"}, {1, "-", "0000"}, {9999, "+", "9999"}, {9998, "+", "9999"}};
    for (const YearStep& s : steps) {
        field->setValue(FieldValue::FromDate(fw::Date(s.year, 6, 15)));
        // Shift-Tab enters on the last part, the year, at selection 6 with length 4.
        fieldtest::enterField(*w, *field, "S-Tab");
        fieldtest::key(s.key);
        // mid(6) skips "MM/dd/", which leaves the four year digits.
        EXPECT_EQ(field->Text().mid(6), s.year4) << s.year << s.key;
    }
}

// Each character index is clicked after the focus has been moved away, so the click both focuses
// the field and chooses a part.
TEST_F(DateFieldTest, ClicksChooseThePartUnderThePointer)
{
    openField();
    // Character index -> part selection; the slashes belong to the part before.
    const int expected[][2] = {{0, 2}, {0, 2}, {0, 2}, {3, 2}, {3, 2}, {3, 2},
                               {6, 4}, {6, 4}, {6, 4}, {6, 4}};
    for (int i = 0; i < 10; ++i) {
        // Clicking the "Before" control takes the focus away first, so every click enters the
        // field afresh.
        hrvtest::click(*w->FindControl("Before"));
        hrvtest::click(*field, QPoint(fieldtest::xOfCharacter(*field, i), field->Height() / 2));
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->SelStart(), expected[i][0]) << i;
        EXPECT_EQ(field->SelLength(), expected[i][1]) << i;
        // A second click on the focused field only redraws.
        hrvtest::click(*field, QPoint(fieldtest::xOfCharacter(*field, i), field->Height() / 2));
        EXPECT_EQ(field->SelStart(), expected[i][0]) << i;
    }
    // Right of the text: the year.
    hrvtest::click(*field, QPoint(field->Width() - 3, 3));
    EXPECT_EQ(field->SelStart(), 6);

    // A click into a field reached with Shift held still selects the clicked part.
    hrvtest::click(*w->FindControl("Before"));
    // Shift is held on this click; it neither extends the selection nor stops the click from
    // choosing the day.
    hrvtest::click(*field, QPoint(fieldtest::xOfCharacter(*field, 4), 5), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(field->SelStart(), 3);
}

// Starting from month 03, "1" makes 31, which is no month, so the month becomes 01. Clicking the
// month again keeps the count, so the next "1" rolls into 11. A click on the day restarts the
// count, so "2" gives 02.
TEST_F(DateFieldTest, ClickOnAnotherPartRestartsTheDigitCount)
{
    openField();
    field->setValue(FieldValue::FromDate(fw::Date(2024, 3, 5)));
    hrvtest::click(*field, QPoint(fieldtest::xOfCharacter(*field, 0), 5));
    fieldtest::key("1");
    // Clicking the part again keeps the count: the next digit rolls.
    hrvtest::click(*field, QPoint(fieldtest::xOfCharacter(*field, 1), 5));
    fieldtest::key("1");
    EXPECT_EQ(field->Text(), "11/05/2024");
    hrvtest::click(*field, QPoint(fieldtest::xOfCharacter(*field, 3), 5));
    fieldtest::key("2");
    EXPECT_EQ(field->Text(), "11/02/2024");
}

// setValue refuses anything that is not a date: a null variant, a number or a string. After a
// refusal the text stays at today's date.
TEST_F(DateFieldTest, SetValueTakesOnlyDates)
{
    openField();
    EXPECT_FALSE(field->setValue(QVariant()));
    EXPECT_FALSE(field->setValue(QVariant(45000.0)));
    EXPECT_FALSE(field->setValue(QVariant(QStringLiteral("04/01/2024"))));
    EXPECT_EQ(field->Text(), "03/05/2024");

    // The time of day is dropped; a shared date pointer reads as its date.
    EXPECT_TRUE(field->setValue(FieldValue::FromDate(fw::Date(2023, 7, 4, 18, 45, 12))));
    EXPECT_EQ(field->Text(), "07/04/2023");
    EXPECT_EQ(field->SelLength(), 0); // not focused: nothing selected
    EXPECT_EQ(fieldtest::stamp(*FieldValue::ToDate(field->getValue())), "2023-07-04 00:00:00");
    EXPECT_TRUE(field->setValue(QVariant::fromValue(std::make_shared<fw::Date>(2022, 1, 2))));
    EXPECT_EQ(field->Text(), "01/02/2022");
    // A null date pointer is refused even though its type is the one accepted just before.
    EXPECT_FALSE(field->setValue(QVariant::fromValue(fw::DatePtr())));
}

// Paste, Cut and Clear All from the context menu may change the text for a moment, but the
// formatter puts the date back and keeps the month selected. The TextChanged count shows that the
// text did change on the way.
TEST_F(DateFieldTest, TextChangedFromOutsideShowsTheValueAgain)
{
    openField();
    field->setValue(FieldValue::FromDate(fw::Date(2024, 3, 5)));
    int textChanged = 0;
    field->TextChanged = [&] { ++textChanged; };
    fieldtest::TextChoosingMenus menus;
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));

    fieldtest::enterField(*w, *field, "Tab"); // month selected
    for (const char* item : {"Paste", "Cut", "Clear All"}) {
        SCOPED_TRACE(item);
        fieldtest::contextClick(*field, menus, item);
        EXPECT_EQ(menus.shownTexts, QStringList({"Cut", "Copy", "Paste", "-", "Clear All", "Select All"}));
        EXPECT_EQ(field->Text(), "03/05/2024");
        EXPECT_EQ(field->SelStart(), 0);
        EXPECT_EQ(field->SelLength(), 2);
    }
    EXPECT_EQ(fieldtest::stamp(*FieldValue::ToDate(field->getValue())), "2024-03-05 00:00:00");
    EXPECT_GT(textChanged, 0);
}

// Leaving the field turns the parts as typed into a real date, carrying day or month overflow. For
// example, 31 February 2024 is 29 days plus 2, so it becomes 03/02/2024.
TEST_F(DateFieldTest, LeavingTheFieldShowsTheDateTheValueHolds)
{
    struct Typed {
        const char* keys;
        const char* shown;
    };
    // Typed from 03/05/2024 with the month selected; "/" moves to the next part.
    const Typed cases[] = {
        {"0", "12/05/2023"},       // month 0: December of the year before
        {"02/31", "03/02/2024"},   // 31 February 2024 is 2 March
        {"04/0", "03/31/2024"},    // day 0: the last day of the month before
        {"01/01/0000", "01/01/0000"},
        {"0/01/0000", "01/01/0000"}, // would fall before the year 0000: held at its start
        {"12/31", "12/31/2024"},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.keys);
        openField();
        field->setValue(FieldValue::FromDate(fw::Date(2024, 3, 5)));
        fieldtest::enterField(*w, *field, "Tab");
        fieldtest::type(c.keys);
        fieldtest::leaveField(*w);
        EXPECT_EQ(field->Text(), c.shown);
        const auto value = FieldValue::ToDate(field->getValue());
        // The value itself is checked part by part, which shows that the carrying happens in the
        // stored date and not only in the text.
        EXPECT_EQ(value->ShortDate().isEmpty(), false);
        EXPECT_EQ(QStringLiteral("%1/%2/%3")
                      .arg(value->Month(), 2, 10, QLatin1Char('0'))
                      .arg(value->Day(), 2, 10, QLatin1Char('0'))
                      .arg(value->Year(), 4, 10, QLatin1Char('0')),
                  c.shown);
        w->Close();
    }
}

// While the date field has the focus, Select All is enabled and Clear is disabled. Edit > Paste is
// refused.
TEST_F(DateFieldTest, MenusWhileFocused)
{
    openField();
    fieldtest::enterField(*w, *field, "Tab");
    // Clear is enabled first, so that the check shows UpdateMenus switching it off rather than
    // simply leaving a default in place.
    clear->SetEnabled(true);
    app.UpdateMenus();
    EXPECT_TRUE(selectAll->Enabled());
    EXPECT_FALSE(clear->Enabled());

    // Edit > Paste beeps and changes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("12/25/2020"));
    EXPECT_TRUE(choose(paste));
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(field->Text(), "03/05/2024");
}

} // namespace
