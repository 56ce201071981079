/*
 * Checks an ICEditFormatField fitted with an ICEditTimeLengthFormatter, which shows a length of
 * time as hours and minutes followed by " H:M" and stores it as a double count of seconds. Tests
 * set lengths through setValue, then drive the field with Tab, Shift-Tab, clicks, digits, + and -,
 * and check the text, the selected part and seconds(). openField must run first. Looping tests
 * close the window on each pass, so each new field starts from zero.
 */
#include "FieldTestSupport.h"

#include "controls/fields/ICEditTimeLengthFormatter.h"
#include "controls/fields/FieldValue.h"

namespace {

using fieldtest::KeyStep;

class LengthFieldTest : public fieldtest::FieldTest {
protected:
    void openField()
    {
        w = open([] { return new ICEditFormatField; },
                 [](fw::Control& c) {
                     auto& f = dynamic_cast<ICEditFormatField&>(c);
                     f.Open = [&f] { f.setFormatter(std::make_shared<ICEditTimeLengthFormatter>()); };
                 });
        field = &w->Get<ICEditFormatField>("Field");
    }
    // The first test shows getValue's type is Double, so this read is exact for whole seconds.
    double seconds() { return field->getValue().toDouble(); }

    std::shared_ptr<fieldtest::FieldWindow> w;
    ICEditFormatField* field = nullptr;
};

TEST_F(LengthFieldTest, StartsAtZeroAndTakesNumbersOfSeconds)
{
    openField();
    EXPECT_EQ(field->Text(), "00:00 H:M");
    EXPECT_EQ(field->getValue().metaType().id(), QMetaType::Double);
    EXPECT_EQ(seconds(), 0.0);
    EXPECT_EQ(field->MouseCursor(), Qt::ArrowCursor);

    struct In {
        QVariant value;
        bool taken;
        const char* text;
        double out;
    };
    // taken says whether setValue accepts the value. Refused values leave the previous length,
    // 7260 seconds (2 h 1 min), in place. 360000 seconds is 100 hours, shown with three hour
    // digits.
    const In cases[] = {
        {QVariant(5400.0), true, "01:30 H:M", 5400},
        {QVariant(5430.7), true, "01:30 H:M", 5430}, // seconds kept unseen, the fraction dropped
        {QVariant(qint64(7260)), true, "02:01 H:M", 7260},
        {QVariant(QStringLiteral("90")), false, "02:01 H:M", 7260},
        {QVariant(), false, "02:01 H:M", 7260},
        {FieldValue::FromDate(fw::Date(2024, 1, 1)), false, "02:01 H:M", 7260},
        {QVariant(-60.0), true, "00:00 H:M", 0}, // no length is negative
        {QVariant(360000.0), true, "100:00 H:M", 360000},
    };
    for (const In& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(field->setValue(c.value), c.taken);
        EXPECT_EQ(field->Text(), c.text);
        EXPECT_EQ(seconds(), c.out);
        EXPECT_EQ(field->SelLength(), 0);
    }
}

TEST_F(LengthFieldTest, TypingSteppingAndMovingBetweenParts)
{
    struct Case {
        const char* name;
        double start;
        const char* entry;
        std::vector<KeyStep> steps;
        double value;
    };
    // For hours, the first key replaces and later keys roll: 03, then 34, then 45, dropping the 3.
    // Minutes roll from the first key: 45 then 3 gives 53, 0 gives 30, and 7 gives 07. A 6 would
    // make 76, so it starts afresh as 06.
    const Case cases[] = {
        {"hours replace on the first key, then roll through two digits",
         0, "Tab",
         {{"3", "03:00 H:M", 0, 2},
          {"4", "34:00 H:M", 0, 2},
          {"5", "45:00 H:M", 0, 2},
          {"Tab", "45:00 H:M", 3, 2},
          {"Tab", "45:00 H:M", -1, 0, true}},
         45 * 3600},
        {"minutes always roll and start afresh past 59",
         45 * 60, "S-Tab",
         {{"3", "00:53 H:M", 3, 2},
          {"0", "00:30 H:M", 3, 2},
          {"7", "00:07 H:M", 3, 2}, // 07
          {"6", "00:06 H:M", 3, 2}, // 76 is no minute
          {"7", "00:07 H:M", 3, 2}, // 67 neither
          {"S-Tab", "00:07 H:M", 0, 2},
          {"S-Tab", "00:07 H:M", -1, 0, true}},
         7 * 60},
        {"parts step and wrap without carrying",
         99 * 3600, "Tab",
         {{"+", "00:00 H:M", 0, 2},
          {"-", "99:00 H:M", 0, 2},
          {"Tab", "99:00 H:M", 3, 2},
          {"-", "99:59 H:M", 3, 2},
          {"+", "99:00 H:M", 3, 2}},
         99 * 3600},
        {"other keys are swallowed, Enter and Esc pass",
         3600, "Tab",
         {{"a", "01:00 H:M", 0, 2},
          {"=", "01:00 H:M", 0, 2},
          {"BS", "01:00 H:M", 0, 2},
          {"Right", "01:00 H:M", 0, 2},
          {"Enter", "01:00 H:M", 0, 2, true},
          {"Esc", "01:00 H:M", 0, 2, true},
          {"2", "12:00 H:M", 0, 2}}, // rolls: keys came since the part was entered
         12 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openField();
        // start is in seconds: 45 * 60 shows as 00:45 and 99 * 3600 as 99:00.
        field->setValue(QVariant(c.start));
        fieldtest::enterField(*w, *field, c.entry);
        fieldtest::runSteps(*w, *field, c.steps);
        EXPECT_EQ(seconds(), c.value);
        w->Close();
    }
}

TEST_F(LengthFieldTest, WholeValueStepsCarryAndWrapAtTheTwoDigitEnd)
{
    struct WholeStep {
        double start;
        const char* key;
        const char* text;
        int selLength;
    };
    // selLength is the whole text's length: 9 with two hour digits and 10 with three. 99:59 plus a
    // minute wraps to 00:00, and 00:00 minus a minute wraps to 99:59. From 100 hours up, + keeps
    // counting, and 100:00 minus a minute comes back to 99:59.
    const WholeStep steps[] = {
        {59 * 60, "+", "01:00 H:M", 9},
        {3600, "-", "00:59 H:M", 9},
        {99 * 3600 + 59 * 60, "+", "00:00 H:M", 9},
        {0, "-", "99:59 H:M", 9},
        // A length of 100 hours or more counts on instead of collapsing to 0.
        {100 * 3600, "+", "100:01 H:M", 10},
        {100 * 3600 + 59 * 60, "+", "101:00 H:M", 10},
        {100 * 3600, "-", "99:59 H:M", 9},
    };
    openField();
    for (const WholeStep& s : steps) {
        SCOPED_TRACE(s.text);
        field->setValue(QVariant(s.start));
        fieldtest::enterField(*w, *field, "Tab");
        ASSERT_TRUE(choose(selectAll));
        fieldtest::key("4"); // digits change nothing now
        fieldtest::key(s.key);
        EXPECT_EQ(field->Text(), s.text);
        EXPECT_EQ(field->SelStart(), 0);
        EXPECT_EQ(field->SelLength(), s.selLength);
        // Leaving between passes lets the next enterField come in by Tab on the hours again.
        fieldtest::leaveField(*w);
    }
    // The editor's arrows step an unfocused field by a minute, selecting nothing.
    field->setValue(QVariant(0.0));
    field->Increment();
    EXPECT_EQ(field->Text(), "00:01 H:M");
    EXPECT_EQ(field->SelLength(), 0);
}

TEST_F(LengthFieldTest, PartsFollowTheColonOfALongLength)
{
    openField();
    // 123 hours 4 minutes is 443040 seconds.
    field->setValue(QVariant(123.0 * 3600 + 4 * 60));
    ASSERT_EQ(field->Text(), "123:04 H:M");
    fieldtest::enterField(*w, *field, "Tab");
    EXPECT_EQ(field->SelStart(), 0);
    // The hours part spans all three digits, so the minutes part begins after the colon, at 4.
    EXPECT_EQ(field->SelLength(), 3);
    fieldtest::runSteps(*w, *field,
                        {{"+", "124:04 H:M", 0, 3},
                         {"Tab", "124:04 H:M", 4, 2},
                         {"+", "124:05 H:M", 4, 2},
                         {"S-Tab", "124:05 H:M", 0, 3}});
    // Clicks: the colon goes with the hours, everything after it to the minutes.
    const int starts[] = {0, 0, 0, 0, 4, 4, 4, 4, 4, 4};
    for (int i = 0; i < 10; ++i) {
        // Each click lands on character i at mid-height: characters 0 to 3 (colon included) pick
        // the hours, and the rest pick the minutes.
        hrvtest::click(*field, QPoint(fieldtest::xOfCharacter(*field, i), field->Height() / 2));
        EXPECT_EQ(field->SelStart(), starts[i]) << i;
    }
}

TEST_F(LengthFieldTest, ClicksChooseHoursOrMinutes)
{
    openField();
    field->setValue(QVariant(5400.0));
    const int starts[] = {0, 0, 0, 3, 3, 3, 3, 3, 3}; // the " H:M" suffix belongs to the minutes
    for (int i = 0; i < 9; ++i) {
        fieldtest::enterField(*w, *field, QStringLiteral("click:%1").arg(i));
        EXPECT_EQ(field->SelStart(), starts[i]) << i;
        EXPECT_EQ(field->SelLength(), 2) << i;
        hrvtest::click(*w->FindControl("Before"));
    }
    // A click on the part already chosen keeps the digit count going.
    fieldtest::enterField(*w, *field, "click:0");
    fieldtest::key("2");
    hrvtest::click(*field, QPoint(fieldtest::xOfCharacter(*field, 1), 5));
    fieldtest::key("5");
    EXPECT_EQ(field->Text(), "25:30 H:M");
}

TEST_F(LengthFieldTest, OutsideTextChangesAreUndoneAndMenusAreSet)
{
    openField();
    field->setValue(QVariant(5400.0));
    fieldtest::enterField(*w, *field, "Tab");
    QGuiApplication::clipboard()->setText(QStringLiteral("12:34"));
    fieldtest::TextChoosingMenus menus;
    // Outside edits are undone, as in the time field, and the stored seconds stay at 5400.
    for (const char* item : {"Paste", "Cut", "Clear All"}) {
        fieldtest::contextClick(*field, menus, item);
        EXPECT_EQ(field->Text(), "01:30 H:M") << item;
    }
    EXPECT_EQ(seconds(), 5400);
    clear->SetEnabled(true);
    app.UpdateMenus();
    EXPECT_TRUE(selectAll->Enabled());
    EXPECT_FALSE(clear->Enabled());
    // Paste runs as a command but is refused with one beep, leaving 01:30.
    EXPECT_TRUE(choose(paste));
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(field->Text(), "01:30 H:M");
}

} // namespace
