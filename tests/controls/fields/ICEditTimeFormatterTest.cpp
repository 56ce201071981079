/*
 * Drives an ICEditFormatField fitted with an ICEditTimeFormatter through keys, clicks, menus and
 * setValue calls, and checks its 12-hour text, its selected part and the date it stores. The
 * fixture pins the clock, so a freshly opened field shows the clock's time of day. openField must
 * run before field or w is used, and looping tests close the window on each pass so the next
 * openField starts clean. setTime always writes a date on 10 June 2024, and value() reads the
 * stored date back as a stamp, so the checks can show that only the time of day moves.
 */
#include "FieldTestSupport.h"

#include "controls/fields/ICEditTimeFormatter.h"
#include "controls/fields/FieldValue.h"

namespace {

using fieldtest::KeyStep;

class TimeFieldTest : public fieldtest::FieldTest {
protected:
    void openField()
    {
        w = open([] { return new ICEditFormatField; },
                 [](fw::Control& c) {
                     auto& f = dynamic_cast<ICEditFormatField&>(c);
                     // The formatter is attached in the control's Open handler, so it is in place
                     // when the window opens the field.
                     f.Open = [&f] { f.setFormatter(std::make_shared<ICEditTimeFormatter>()); };
                 });
        // field points into the window w and is valid only until that window is closed.
        field = &w->Get<ICEditFormatField>("Field");
    }
    void setTime(int hour, int minute, int second = 0)
    {
        ASSERT_TRUE(field->setValue(FieldValue::FromDate(fw::Date(2024, 6, 10, hour, minute, second))));
    }
    // ToDate's result is dereferenced, so the field must hold a date whenever this is called.
    QString value() { return fieldtest::stamp(*FieldValue::ToDate(field->getValue())); }

    // The clock supplies the time a newly opened field shows. When a refused value clears the
    // stored date, it also supplies the day, 5 March 2024.
    hrvtest::FixedClock clock{fw::Date(2024, 3, 5, 15, 45, 20).TotalSeconds()};
    std::shared_ptr<fieldtest::FieldWindow> w;
    ICEditFormatField* field = nullptr;
};

TEST_F(TimeFieldTest, OpensOnThePresentTimeOfDay)
{
    struct Opening {
        int hour, minute;
        const char* text;
    };
    // Hour 0 shows as 12 AM and hour 15 as 03 PM, always with two hour digits.
    for (const Opening& o : {Opening{12, 30, "12:30 PM"}, Opening{0, 10, "12:10 AM"}, Opening{15, 45, "03:45 PM"}}) {
        clock.Set(fw::Date(2024, 3, 5, o.hour, o.minute, 0).TotalSeconds());
        openField();
        EXPECT_EQ(field->Text(), o.text);
        EXPECT_EQ(field->SelLength(), 0);
        EXPECT_EQ(field->MouseCursor(), Qt::ArrowCursor);
        w->Close();
    }
}

TEST_F(TimeFieldTest, TypingAndMovingBetweenParts)
{
    struct Case {
        const char* name;
        int hour, minute;
        const char* entry;
        std::vector<KeyStep> steps;
        const char* value;
    };
    // Each KeyStep gives a key, the expected text, and the selection start and length. A trailing
    // true marks keys the field lets through, such as Enter or a Tab that leaves the field (start
    // -1, length 0). Example from the second case: 8 then 2 would make 82, which is no hour, so 2
    // starts afresh as 02. A 0 after 2 would make 20, so it gives 00. Only 1 then 0 makes 10.
    const Case cases[] = {
        {"hour, minute and AM/PM typed",
         13, 5, "Tab",
         {{"1", "01:05 PM", 0, 2},
          {"2", "12:05 PM", 0, 2},
          {"1", "01:05 PM", 0, 2}, // 21 is no hour
          {"3", "03:05 PM", 0, 2}, // 13 neither
          {"Tab", "03:05 PM", 3, 2},
          {"4", "03:04 PM", 3, 2},
          {"5", "03:45 PM", 3, 2},
          {"6", "03:56 PM", 3, 2},
          {"7", "03:07 PM", 3, 2}, // 67 is no minute
          {"Tab", "03:07 PM", 6, 2},
          {"a", "03:07 AM", 6, 2},
          {"P", "03:07 PM", 6, 2},
          {"x", "03:07 PM", 6, 2},
          {"Tab", "03:07 PM", -1, 0, true}},
         "2024-06-10 15:07:00"},
        {"a 0 after a digit above 1 makes the hour 00, never 20 to 90",
         9, 30, "Tab",
         {{"0", "00:30 AM", 0, 2},
          {"8", "08:30 AM", 0, 2},
          {"2", "02:30 AM", 0, 2},  // 82 is no hour
          {"0", "00:30 AM", 0, 2},  // 20 is no hour either
          {"5", "05:30 AM", 0, 2},
          {"0", "00:30 AM", 0, 2},
          {"1", "01:30 AM", 0, 2},
          {"0", "10:30 AM", 0, 2}},
         "2024-06-10 10:30:00"},
        {"a single 0 reads like 12",
         21, 30, "Tab",
         {{"0", "00:30 PM", 0, 2}},
         "2024-06-10 12:30:00"},
        {"Shift-Tab enters on AM/PM and walks back out",
         10, 15, "S-Tab",
         {{"p", "10:15 PM", 6, 2},
          {"S-Tab", "10:15 PM", 3, 2},
          {"S-Tab", "10:15 PM", 0, 2},
          {"S-Tab", "10:15 PM", -1, 0, true}},
         "2024-06-10 22:15:00"},
        {"keys without a meaning are swallowed; Enter, Return and Esc pass",
         10, 15, "click:1",
         {{"a", "10:15 AM", 0, 2},
          {"p", "10:15 AM", 0, 2},
          {"=", "10:15 AM", 0, 2},
          {":", "10:15 AM", 0, 2},
          {"BS", "10:15 AM", 0, 2},
          {"Del", "10:15 AM", 0, 2},
          {"Left", "10:15 AM", 0, 2},
          {"Enter", "10:15 AM", 0, 2, true},
          {"Return", "10:15 AM", 0, 2, true},
          {"Esc", "10:15 AM", 0, 2, true},
          {"+", "11:15 AM", 0, 2},
          {"+", "12:15 AM", 0, 2},
          {"+", "01:15 AM", 0, 2},
          {"-", "12:15 AM", 0, 2}},
         "2024-06-10 00:15:00"},
        {"minute and AM/PM steps",
         12, 59, "click:4",
         {{"+", "12:00 PM", 3, 2},
          {"-", "12:59 PM", 3, 2},
          {"Tab", "12:59 PM", 6, 2},
          {"+", "12:59 AM", 6, 2},
          {"-", "12:59 PM", 6, 2}},
         "2024-06-10 12:59:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openField();
        setTime(c.hour, c.minute);
        // The entry is "Tab" to enter on the hour, "S-Tab" to enter on AM/PM, or "click:N" to
        // click character N.
        fieldtest::enterField(*w, *field, c.entry);
        fieldtest::runSteps(*w, *field, c.steps);
        EXPECT_EQ(value(), c.value);
        w->Close();
    }
}

TEST_F(TimeFieldTest, WholeValueStepsMoveOneMinuteAcrossNoonAndMidnight)
{
    struct WholeStep {
        const char* typedHour; // typed into the hour first, or ""
        int hour, minute;
        const char* key;
        const char* text;
        const char* value;
    };
    // A typed 0 makes the hour 00 in AM, that is 12:30 AM, so one minute back is 12:29 AM. From
    // 00:00 it wraps to 11:59 PM without changing the day.
    const WholeStep steps[] = {
        {"", 11, 59, "+", "12:00 PM", "2024-06-10 12:00:00"},
        {"", 12, 59, "+", "01:00 PM", "2024-06-10 13:00:00"},
        {"", 23, 59, "+", "12:00 AM", "2024-06-10 00:00:00"}, // the date stays
        {"", 0, 0, "-", "11:59 PM", "2024-06-10 23:59:00"},
        {"", 13, 0, "-", "12:59 PM", "2024-06-10 12:59:00"},
        {"", 12, 0, "-", "11:59 AM", "2024-06-10 11:59:00"},
        {"0", 9, 30, "-", "12:29 AM", "2024-06-10 00:29:00"},
        {"0", 9, 0, "-", "11:59 PM", "2024-06-10 23:59:00"},
    };
    openField();
    for (const WholeStep& s : steps) {
        SCOPED_TRACE(s.text);
        setTime(s.hour, s.minute);
        fieldtest::enterField(*w, *field, "Tab");
        for (QChar k : QString(s.typedHour))
            fieldtest::key(QString(k));
        // With all 8 characters selected, + and - step the whole value by a minute, carrying into
        // the hour and AM/PM, and digits are ignored.
        ASSERT_TRUE(choose(selectAll));
        EXPECT_EQ(field->SelLength(), 8);
        fieldtest::key("5"); // digits change nothing now
        fieldtest::key(s.key);
        EXPECT_EQ(field->Text(), s.text);
        EXPECT_EQ(field->SelStart(), 0);
        EXPECT_EQ(field->SelLength(), 8);
        EXPECT_EQ(value(), s.value);
        fieldtest::key("Tab"); // leaves from the whole value
        EXPECT_NE(w->Focus(), field);
    }
}

TEST_F(TimeFieldTest, ArrowButtonsStepTheWholeValueOfAnUnfocusedField)
{
    openField();
    // Without focus, Increment and Decrement step by one minute: 11:59 AM goes up to 12:00 PM,
    // then two steps back give 11:58 AM, and nothing is selected.
    setTime(11, 59);
    field->Increment();
    EXPECT_EQ(field->Text(), "12:00 PM");
    field->Decrement();
    field->Decrement();
    EXPECT_EQ(field->Text(), "11:58 AM");
    EXPECT_EQ(field->SelLength(), 0);
}

TEST_F(TimeFieldTest, ValuesInAndOut)
{
    struct InOut {
        int hour, minute, second;
        const char* text;
        const char* value;
    };
    const InOut cases[] = {
        {0, 0, 0, "12:00 AM", "2024-06-10 00:00:00"},
        {12, 0, 0, "12:00 PM", "2024-06-10 12:00:00"},
        {13, 5, 0, "01:05 PM", "2024-06-10 13:05:00"},
        {23, 59, 30, "11:59 PM", "2024-06-10 23:59:00"},
    };
    openField();
    for (const InOut& c : cases) {
        // Seconds are dropped on the way in: 23:59:30 is stored as 23:59:00.
        setTime(c.hour, c.minute, c.second);
        EXPECT_EQ(field->Text(), c.text);
        EXPECT_EQ(value(), c.value);
    }
    // The caller's date is copied, not held.
    auto date = std::make_shared<fw::Date>(2023, 1, 2, 8, 0, 0);
    ASSERT_TRUE(field->setValue(QVariant::fromValue(date)));
    date->SetDay(20);
    EXPECT_EQ(value(), "2023-01-02 08:00:00");

    // Anything but a date is refused and forgets the stored date.
    EXPECT_FALSE(field->setValue(QVariant(3.5)));
    EXPECT_EQ(field->Text(), "08:00 AM");
    EXPECT_EQ(value(), "2024-03-05 08:00:00");
}

TEST_F(TimeFieldTest, ClicksChooseThePartUnderThePointer)
{
    openField();
    setTime(9, 5);
    const int starts[] = {0, 0, 0, 3, 3, 3, 6, 6}; // the colon with the hour, the space with the minute
    // Each pass clicks the "Before" control first, so the next click enters the field afresh
    // rather than moving within it.
    for (int i = 0; i < 8; ++i) {
        fieldtest::enterField(*w, *field, QStringLiteral("click:%1").arg(i));
        EXPECT_EQ(field->SelStart(), starts[i]) << i;
        EXPECT_EQ(field->SelLength(), 2) << i;
        hrvtest::click(*w->FindControl("Before"));
    }
    // A click past the text, near the right edge, chooses AM/PM.
    hrvtest::click(*field, QPoint(field->Width() - 3, 5));
    EXPECT_EQ(field->SelStart(), 6);
}

TEST_F(TimeFieldTest, OutsideTextChangesAreUndoneAndPasteIsRefused)
{
    openField();
    setTime(9, 5);
    fieldtest::enterField(*w, *field, "Tab");
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    fieldtest::TextChoosingMenus menus;
    // Each menu item changes the text from outside, and the field puts "09:05 AM" back.
    for (const char* item : {"Paste", "Cut", "Clear All"}) {
        fieldtest::contextClick(*field, menus, item);
        EXPECT_EQ(field->Text(), "09:05 AM") << item;
    }
    // Choosing Paste runs as a command, but the field refuses it with exactly one beep. Ctrl-V
    // then leaves the text and date unchanged too.
    EXPECT_TRUE(choose(paste));
    EXPECT_EQ(beeps.count, 1);
    fieldtest::key("C-v");
    EXPECT_EQ(field->Text(), "09:05 AM");
    EXPECT_EQ(value(), "2024-06-10 09:05:00");

    // Clear is enabled by hand before the menus update, to show that the field sets the menu
    // states itself: Select All on, Clear off.
    clear->SetEnabled(true);
    app.UpdateMenus();
    EXPECT_TRUE(selectAll->Enabled());
    EXPECT_FALSE(clear->Enabled());
}

} // namespace
