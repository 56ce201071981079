/*
 * Tests the text helpers. Val, CDbl and IsNumeric parse numbers without regard to the locale, Str
 * writes the shortest text that reads back, and InStr, Mid, Left, Right and Len count whole
 * characters from 1. Further tests cover separated fields, trimming, case-insensitive replacing,
 * simple case folding for equality, the display sort order and splitting on every line ending.
 */
#include "fw/core/TextFunctions.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace fw;

TEST(TextFunctions, ValReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // Val reads only a leading number after spaces and tabs and stops at the first character that
    // cannot extend it: "1,234.5" stops at the comma giving 1, "3.14.15" stops at the second dot,
    // and "2e+" drops the unfinished exponent giving 2. A space after the sign, a parenthesis or a
    // currency sign gives 0, and out-of-range exponents give HUGE_VAL or 0.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  12", 12},
        {"\t-3.5", -3.5},
        {"+4", 4},
        {"12abc", 12},
        {"1,234.5", 1},
        {"3.14.15", 3.14},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {".", 0},
        {"-", 0},
        {"- 5", 0},
        {"1e3", 1000},
        {"1.5E-2x", 0.015},
        {"2e", 2},
        {"2e+", 2},
        {"2e+1", 20},
        {"(12.50)", 0},
        {"$5", 0},
        {"2004", 2004},
        {"1e400", HUGE_VAL},
        {"-1e400", -HUGE_VAL},
        {"1e-400", 0},
        {"٣", 0},  // only ASCII digits make numbers
    };
    for (const Case& c : cases)
        EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(TextFunctions, ValAndCDblIgnoreTheLocale)
{
    QLocale saved;
    // German uses the comma as its decimal separator, so the checks below prove the default locale
    // is ignored.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Val("1.5"), 1.5);
    // The comma still ends the number, as it would in any locale.
    EXPECT_EQ(Val("1,5"), 1);
    EXPECT_EQ(CDbl("1,500.25"), 1500.25);
    EXPECT_EQ(Str(1.5), "1.5");
    // Restored so later tests do not inherit German; a failed EXPECT does not end the test, so it
    // still reaches this line.
    QLocale::setDefault(saved);
}

TEST(TextFunctions, CDblAlsoReadsGroupingAndParentheses)
{
    struct Case {
        const char* text;
        double value;
    };
    // CDbl takes the comma as a grouping mark wherever it sits, so "12,50" is 1250, and
    // parentheses mean a negative, as in "(1,234.50)" giving -1234.5. A leading comma yields 0, a
    // trailing one is dropped, and a doubled comma ends the number at 5.
    const Case cases[] = {
        {"1,234.5", 1234.5},
        {"1,234,567", 1234567},
        {"12,50", 1250},
        {"(12.50)", -12.5},
        {"( 7)", -7},
        {"(1,234.50)", -1234.5},
        {"12.50", 12.5},
        {"-3", -3},
        {"", 0},
        {"abc", 0},
        {",5", 0},
        {"5,", 5},
        {"5,,6", 5},
        {"7.9", 7.9},
        {"  150", 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDbl(c.text), c.value) << c.text;
}

TEST(TextFunctions, IsNumeric)
{
    // The whole text, apart from surrounding spaces, must be one number: "12abc" fails though Val
    // reads 12, and "(5)" fails though CDbl reads -5.
    for (const char* yes : {"1", " 15 ", "-5", "+2", "1.5", ".5", "1,234.5", "1e3", "0"})
        EXPECT_TRUE(IsNumeric(yes)) << yes;
    for (const char* no : {"", " ", "abc", "12abc", "1.2.3", "-", ".", "(5)", "$5", "1e", "5,"})
        EXPECT_FALSE(IsNumeric(no)) << no;
}

TEST(TextFunctions, StrWritesTheShortestTextThatReadsBack)
{
    EXPECT_EQ(Str(0.0), "0");
    // Negative zero is written without a sign.
    EXPECT_EQ(Str(-0.0), "0");
    EXPECT_EQ(Str(3.0), "3");
    EXPECT_EQ(Str(-2.5), "-2.5");
    EXPECT_EQ(Str(0.1), "0.1");
    // The shortest form that reads back still shows the binary error of 0.1 + 0.2.
    EXPECT_EQ(Str(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(Str(1234567.0), "1234567");
    // Large values switch to exponent form with an explicit sign.
    EXPECT_EQ(Str(1e20), "1e+20");
    EXPECT_EQ(Str(2004), "2004");
    // An integer overload keeps every digit; 9007199254740993 is 2^53 + 1, which a double cannot
    // hold.
    EXPECT_EQ(Str(qint64(-9007199254740993LL)), "-9007199254740993");
    // A Single is written as a Single, so 1.1f shows as 1.1.
    EXPECT_EQ(Str(1.1f), "1.1");
    // Val returns a double; narrowing it to float gets 1.1f back exactly.
    EXPECT_EQ(float(Val(Str(1.1f))), 1.1f);

    // Round trips cover a third, the smallest subnormal, the largest double, the next double above
    // 1 and values needing many digits.
    const double values[] = {1.0 / 3, 2.675, 1e-300, 5e-324, 1.7976931348623157e308, -123.456,
                             std::nextafter(1.0, 2.0), 86400.5, 1e16, 123456789012.25};
    for (const double v : values)
        EXPECT_EQ(Val(Str(v)), v) << Str(v).toStdString();
    EXPECT_EQ(Str(std::numeric_limits<double>::infinity()), "inf");
}

TEST(TextFunctions, PositionsCountCharactersFromOne)
{
    // Positions start at 1 and 0 means not found, also for an empty search text.
    EXPECT_EQ(InStr("Hello", "l"), 3);
    EXPECT_EQ(InStr("Hello", "LLO"), 3);  // case-insensitive
    EXPECT_EQ(InStr("Hello", "x"), 0);
    EXPECT_EQ(InStr("Hello", ""), 0);
    EXPECT_EQ(InStr("", "a"), 0);
    EXPECT_EQ(InStr(4, "Hello", "l"), 4);
    EXPECT_EQ(InStr(5, "Hello", "l"), 0);
    // A start below 1 is taken as 1; a start past the text finds nothing.
    EXPECT_EQ(InStr(0, "Hello", "H"), 1);
    EXPECT_EQ(InStr(-3, "Hello", "H"), 1);
    EXPECT_EQ(InStr(99, "Hello", "o"), 0);
    EXPECT_EQ(InStr("lrb", "B"), 3);

    EXPECT_EQ(Mid("Hello", 2), "ello");
    EXPECT_EQ(Mid("Hello", 2, 3), "ell");
    EXPECT_EQ(Mid("Hello", 2, 99), "ello");
    // Mid with start 0 begins at the first character; a negative length takes the rest.
    EXPECT_EQ(Mid("Hello", 0, 2), "He");
    EXPECT_EQ(Mid("Hello", 6), "");
    EXPECT_EQ(Mid("Hello", 99, 2), "");
    EXPECT_EQ(Mid("Hello", 3, 0), "");
    EXPECT_EQ(Mid("Hello", 3, -1), "llo");
    EXPECT_EQ(Left("Hello", 2), "He");
    EXPECT_EQ(Left("Hello", 0), "");
    EXPECT_EQ(Left("Hello", -1), "");
    EXPECT_EQ(Left("Hello", 9), "Hello");
    EXPECT_EQ(Right("Hello", 3), "llo");
    EXPECT_EQ(Right("Hello", 0), "");
    EXPECT_EQ(Right("Hello", 9), "Hello");

    // A character outside the basic plane counts once and is never split.
    const QString text = QString::fromUtf8("a\U0001F600b\U0001F600c");
    EXPECT_EQ(Len(text), 5);
    EXPECT_EQ(InStr(text, "b"), 3);
    // Starting at character 3, the second such character is found at 4.
    EXPECT_EQ(InStr(3, text, QString::fromUtf8("\U0001F600")), 4);
    EXPECT_EQ(Mid(text, 2, 1), QString::fromUtf8("\U0001F600"));
    EXPECT_EQ(Mid(text, 3, 2), QString::fromUtf8("b\U0001F600"));
    EXPECT_EQ(Left(text, 2), QString::fromUtf8("a\U0001F600"));
    EXPECT_EQ(Right(text, 2), QString::fromUtf8("\U0001F600c"));
}

TEST(TextFunctions, FieldsCountFromOne)
{
    struct Case {
        const char* text;
        const char* sep;
        int count;
        int n;
        const char* field;
    };
    // A trailing separator adds an empty last field, so "line\n" has 2 fields. An empty text has 0
    // fields, while "abc" with an empty separator has 1, yet NthField gives "" for it. Indexes
    // outside 1 to the count give "", a separator may be several characters, and spaces around a
    // field are kept.
    const Case cases[] = {
        {"2,3", ",", 2, 1, "2"},
        {"2,3", ",", 2, 2, "3"},
        {"2,3", ",", 2, 3, ""},
        {"2,3", ",", 2, 0, ""},
        {"2,3", ",", 2, -1, ""},
        {"a,,b", ",", 3, 2, ""},
        {"a,,b", ",", 3, 3, "b"},
        {",", ",", 2, 2, ""},
        {"line\n", "\n", 2, 1, "line"},
        {"abc", ",", 1, 1, "abc"},
        {"abc", "", 1, 1, ""},
        {"", ",", 0, 1, ""},
        {"a::b::c", "::", 3, 3, "c"},
        {"aXbxc", "x", 3, 2, "b"},  // the separator matches case-insensitively
        {"0, 200", ",", 2, 2, " 200"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountFields(c.text, c.sep), c.count) << c.text << " / " << c.sep;
        EXPECT_EQ(NthField(c.text, c.sep, c.n), c.field) << c.text << " / " << c.sep << " / " << c.n;
    }
    EXPECT_EQ(NthField("a\tb\tc", "\t", 2), "b");
    // "one", "two" and the empty text after the final line end make 3.
    EXPECT_EQ(CountFields("one" + EndOfLine() + "two" + EndOfLine(), EndOfLine()), 3);
}

TEST(TextFunctions, TrimAndReplaceAll)
{
    EXPECT_EQ(Trim("  a b \t\n"), "a b");
    EXPECT_EQ(LTrim("  a b  "), "a b  ");
    EXPECT_EQ(RTrim("  a b  "), "  a b");
    EXPECT_EQ(Trim("   "), "");
    // Trim also removes the no-break space and the ideographic space.
    EXPECT_EQ(Trim(QString::fromUtf8("\u00a0x\u3000")), "x");

    EXPECT_EQ(ReplaceAll("a\rb\rc", "\r", EndOfLine()), "a\nb\nc");
    EXPECT_EQ(ReplaceAll("Cat cat CAT", "cat", "dog"), "dog dog dog");
    // Matching runs left to right without overlap: "aa" is replaced once and the last "a" remains.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    // An empty search text leaves the text unchanged.
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("abc", "b", ""), "ac");
    EXPECT_EQ(Uppercase(QString::fromUtf8("acme ä")), QString::fromUtf8("ACME Ä"));
    EXPECT_EQ(Lowercase("ACME"), "acme");
    EXPECT_EQ(EndOfLine(), "\n");
}

TEST(TextFunctions, TextEqualsFoldsCaseSimply)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Equality uses simple one-to-one case folding: Σ and the final ς fold alike and titlecase ǅ
    // matches ǆ, but ß does not expand to SS and a precomposed é differs from e with a combining
    // accent.
    const Case cases[] = {
        {"acme", "Acme", true},
        {"ACME", "acme", true},
        {"", "", true},
        {"acme", "acme ", false},
        {"Ärger", "ärger", true},
        {"ΣΊΣΥΦΟΣ", "σίσυφος", true},  // final sigma folds like sigma
        {"straße", "STRASSE", false},  // full folding would make these equal
        {"ǅ", "ǆ", true},
        {"é", "e\u0301", false},       // no normalisation
        {"a", "b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextEquals(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equal)
            << c.a << " / " << c.b;
}

TEST(TextFunctions, DisplaySortIsCaseInsensitiveThenCaseSensitiveAndStable)
{
    QStringList texts = {"beta", "Alpha", "alpha", "Beta", "gamma", "ALPHA", "alpha"};
    // Sorts in place; the expected order compares letters case-insensitively first, and among
    // texts equal that way uppercase comes before lowercase.
    SortTexts(texts);
    EXPECT_EQ(texts, QStringList({"ALPHA", "Alpha", "alpha", "alpha", "Beta", "beta", "gamma"}));
    EXPECT_LT(TextCompare("a", "B"), 0);
    EXPECT_GT(TextCompare("b", "A"), 0);
    EXPECT_EQ(TextCompare("same", "same"), 0);
    // TextLess is a strict order, false for equal texts.
    EXPECT_FALSE(TextLess("x", "x"));
}

TEST(TextFunctions, SplitLinesTakesEveryLineEnding)
{
    // A null string gives one empty line; "\r\n" counts as one ending, so "\r\r\n" gives three
    // empty lines, and a trailing ending leaves an empty last line.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {QStringLiteral("a\r\nb\rc\nd"), {"a", "b", "c", "d"}},
        {QStringLiteral("a\n\nb\r\n"), {"a", "", "b", ""}},
        {QStringLiteral("\r\r\n"), {"", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::SplitLines(c.text), c.lines) << c.text.toStdString();
}
