/*
 * Tests fw::Format, which turns a double into text by a mask. In the mask, 0 is a digit always
 * shown, # an optional digit, a comma thousands grouping, and a point the decimal point. A
 * backslash or double quotes mark literal text, and up to three sections split by ; serve
 * positive, negative and zero values. expectAll runs each row and prints the value and mask with
 * any mismatch. Rounding is half away from zero on the decimal digits, and the output never takes
 * separators from the locale.
 */
#include "fw/core/Format.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using fw::Format;

namespace {

struct Case {
    double value;
    const char* mask;
    const char* expected;
};

void expectAll(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.mask;
}

} // namespace

TEST(Format, TotalsMasks)
{
    // A value that rounds to zero loses its minus sign, so -0.004 gives 0.00. The minus goes
    // before a literal $, and a carry can add a digit and a group: 999999.995 becomes
    // 1,000,000.00.
    expectAll({
        {0, "#0.00", "0.00"},
        {7.5, "#0.00", "7.50"},
        {1234.5, "#0.00", "1234.50"},
        {0.004, "#0.00", "0.00"},
        {-0.004, "#0.00", "0.00"},
        {-7.5, "#0.00", "-7.50"},
        {0.5, "#0.00", "0.50"},
        {0, "\\$#0.00", "$0.00"},
        {1234.5, "\\$#0.00", "$1234.50"},
        {-12.5, "\\$#0.00", "-$12.50"},
        {1234.5, "\\$###,##0.00", "$1,234.50"},
        {0, "\\$###,##0.00", "$0.00"},
        {12, "\\$###,##0.00", "$12.00"},
        {999999.995, "\\$###,##0.00", "$1,000,000.00"},
        {1234567890.125, "\\$###,##0.00", "$1,234,567,890.13"},
        {-1234.5, "\\$###,##0.00", "-$1,234.50"},
        {123456, "\\$###,##0.00", "$123,456.00"},
    });
}

TEST(Format, ThreeSectionMasks)
{
    // The section follows the rounded value. -0.004 rounds to 0.00 and takes the zero section,
    // while -0.005 rounds away to -0.01 and takes the negative one, which shows the magnitude with
    // no minus of its own.
    expectAll({
        {7.5, "0.00;\\(0.00\\);\\z\\e\\r\\o", "7.50"},
        {-1.25, "0.00;\\(0.00\\);\\z\\e\\r\\o", "(1.25)"},
        {0, "0.00;\\(0.00\\);\\z\\e\\r\\o", "zero"},
        {0.004, "0.00;\\(0.00\\);\\z\\e\\r\\o", "zero"},
        {-0.004, "0.00;\\(0.00\\);\\z\\e\\r\\o", "zero"},
        {-0.005, "0.00;\\(0.00\\);\\z\\e\\r\\o", "(0.01)"},
        {93.75, "\\$0.00;\\(\\$0.00\\);\\$0.00", "$93.75"},
        {-12, "\\$0.00;\\(\\$0.00\\);\\$0.00", "($12.00)"},
        {0, "\\$0.00;\\(\\$0.00\\);\\$0.00", "$0.00"},
        {-0.001, "\\$0.00;\\(\\$0.00\\);\\$0.00", "$0.00"},
        {12.5, "\\$#0.00;\\(\\$#0.00\\);\\$#0.00", "$12.50"},
        {-7, "\\$#0.00;\\(\\$#0.00\\);\\$#0.00", "($7.00)"},
        {40, "\\$#0.00;\\(\\$#0.00\\);\\$#0.00", "$40.00"},
        {1234.5, "\\$#0.00;\\(\\$#0.00\\);\\$#0.00", "$1234.50"},
        // Two sections: zero uses the first.
        {0, "0.0;<0.0>", "0.0"},
        {-3, "0.0;<0.0>", "<3.0>"},
        // Sections may differ in decimals; each rounds to its own.
        {-2.25, "0.0;(0.000)", "(2.250)"},
        // A ";" escaped or quoted is no separator.
        {5, "0\\;0", "0;5"},
        {5, "\"a;b\"0", "a;b5"},
    });
}

TEST(Format, TiesRoundHalfAwayFromZeroOnTheDecimalDigits)
{
    // Ties are judged on the decimal value the double stands for. So 2.675, stored just below the
    // tie, still rounds up. A carry runs through every digit: 9.995 gives 10.00, and 99.5 with 00
    // gives 100.
    expectAll({
        {2.675, "0.00", "2.68"},     // the double lies just below the tie
        {-2.675, "0.00", "-2.68"},
        {1.005, "0.00", "1.01"},
        {1.015, "0.00", "1.02"},
        {0.125, "0.00", "0.13"},     // exact binary tie
        {0.135, "0.00", "0.14"},
        {2.665, "0.00", "2.67"},
        {1.45, "0.0", "1.5"},
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.285, "#0.00", "0.29"},
        {1234.565, "\\$###,##0.00", "$1,234.57"},
        {9.995, "#0.00", "10.00"},
        {99.5, "00", "100"},
        // Just off a tie by more than the double's noise stays off it.
        {1.00499999, "0.00", "1.00"},
        {2.6749999999, "0.00", "2.67"},
    });
    // Results that miss the tie only by the noise of binary arithmetic; their
    // shortest decimal text is not the tie either.
    const double sum = 4.35 + 0.1;  // 4.449999999999999
    EXPECT_EQ(Format(sum, "0.0"), "4.5");
    const double product = 1.4 * 0.75;  // 1.0499999999999998
    EXPECT_EQ(Format(product, "0.0"), "1.1");
    EXPECT_EQ(Format(1.15 * 3, "0.0"), "3.5");  // 3.4499999999999997
    // One step below 1.005 still rounds up, while 1.00499999 stays down, so the noise tolerated is
    // far below a 1e-8 difference.
    EXPECT_EQ(Format(std::nextafter(1.005, 0.0), "0.00"), "1.01");
}

TEST(Format, IntegerAndOptionalDigitMasks)
{
    // Too few integer placeholders never cut digits, so 123 with 00 still prints 123. # alone
    // prints 0 for zero, but #.## drops the leading 0 of 0.5.
    expectAll({
        {5, "00", "05"},
        {0, "00", "00"},
        {59, "00", "59"},
        {123, "00", "123"},
        {7, "0", "7"},
        {0, "0", "0"},
        {33, "0000", "0033"},
        {-44, "0000", "-0044"},
        {15, "#", "15"},
        {150, "#", "150"},
        {0, "#", "0"},
        {-5, "#", "-5"},
        {7.9, "#", "8"},
        {1.5, "0.0", "1.5"},
        {1, "0.0", "1.0"},
        {1.25, "0.0", "1.3"},
        {1.5, "#.##", "1.5"},
        {1, "#.##", "1"},
        {0.5, "#.##", ".5"},
        {0.251, "#.##", ".25"},
        {0, "#.##", "0"},
        {1.256, "#.##", "1.26"},
        {12.5, "#,##0.0#", "12.5"},
        {1234567.891, "#,##0.0#", "1,234,567.89"},
    });
}

TEST(Format, LiteralsStayInPlace)
{
    // Literals keep their place even when no digit fills the placeholders before them, so 1234
    // gives -1234 with the dash coming from the mask. A mask with no placeholders prints as it
    // stands.
    expectAll({
        {5551234, "###-####", "555-1234"},
        {1234, "###-####", "-1234"},
        {42, "0 \\H", "42 H"},
        {42, "Total: 0", "Total: 42"},
        {3, "0%", "3%"},
        {2, "\\\\0", "\\2"},
        {5, ".00", "5.00"},
        {0.5, ".00", ".50"},
        {5, "abc", "abc"},
    });
}

TEST(Format, OddValuesAndMasks)
{
    // The integer part is written out in full, so 1e300 with the mask 0 is 1 followed by 300
    // zeros, 301 characters. -1e-300 rounds to zero and uses the first section, while -0.0 picks
    // the third.
    EXPECT_EQ(Format(1e20, "0.00"), "100000000000000000000.00");
    EXPECT_EQ(Format(1e300, "0").size(), 301);
    EXPECT_EQ(Format(1e-300, "0.00"), "0.00");
    EXPECT_EQ(Format(-1e-300, "0.00;(0.00)"), "0.00");
    EXPECT_EQ(Format(-0.0, "0.00;(0.00);z"), "z");
    EXPECT_EQ(Format(2.5, ""), "2.5");
    EXPECT_EQ(Format(std::nan(""), "0.00"), "nan");
    EXPECT_EQ(Format(HUGE_VAL, "0.00"), "inf");
    EXPECT_EQ(Format(-HUGE_VAL, "0.00"), "-inf");
    // A trailing backslash is itself.
    EXPECT_EQ(Format(1, "0\\"), "1\\");
}

TEST(Format, IgnoresTheLocale)
{
    // German would group with a point and use a comma for the decimal point, yet the output must
    // stay $1,234.50.
    QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Format(1234.5, "\\$###,##0.00"), "$1,234.50");
    QLocale::setDefault(saved);
}
