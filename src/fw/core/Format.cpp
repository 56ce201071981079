/*
 * Formats a double by a mask in four steps. splitSections cuts the mask at semicolons that are not
 * quoted or escaped, and parseSection turns the chosen section into tokens and placeholder counts.
 * roundDecimal turns the magnitude into integer and fraction digit strings, already rounded to
 * that section's decimals. render then lays those digits into the tokens. Format picks a section
 * by the sign before rounding, so the zero test uses the decimals of that first choice.
 */
#include "fw/core/Format.h"

#include "fw/core/TextFunctions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <vector>

namespace fw {
namespace {

// Literal holds text written as is; Zero and Hash are digit placeholders; Point is the first "."
// of a section.
enum class Kind { Literal, Zero, Hash, Point };

struct Token {
    Kind kind;
    QString text;  // for literals
};

// The mask split at ";" outside escapes and quotes.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // An escape keeps both characters, so "\;" stays inside its section and parseSection reads
        // the escape again; inside quotes a backslash is ordinary.
        if (c == QLatin1Char('\\') && !quoted && i + 1 < mask.size()) {
            current += c;
            current += mask.at(++i);
        } else if (c == QLatin1Char('"')) {
            // Quotes are kept as well, so 0;"a;b" splits into 0 and "a;b".
            quoted = !quoted;
            current += c;
        } else if (c == QLatin1Char(';') && !quoted) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece is pushed even when empty, so the mask "0;" has an empty negative section,
    // which writes nothing.
    sections << current;
    return sections;
}

struct Section {
    std::vector<Token> tokens;
    int decimals = 0;     // fraction placeholders
    int minDecimals = 0;  // up to the last "0" of the fraction
    int minInteger = 0;   // integer placeholders from the first "0" on
    bool grouping = false;
    bool hasDigits = false;
};

// Worked on #,##0.0#: tokens Hash Hash Hash Zero Point Zero Hash; grouping set; minInteger 1;
// decimals 2; minDecimals 1.
Section parseSection(const QString& text)
{
    Section s;
    bool seenPoint = false;
    bool seenDigit = false;
    bool seenIntegerZero = false;
    auto literal = [&](const QString& t) {
        if (!s.tokens.empty() && s.tokens.back().kind == Kind::Literal)
            s.tokens.back().text += t;
        else
            s.tokens.push_back({Kind::Literal, t});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            // A backslash at the very end, with nothing to escape, is kept as a literal backslash.
            literal(i + 1 < text.size() ? QString(text.at(++i)) : QString(c));
        } else if (c == QLatin1Char('"')) {
            QString quotedText;
            // An unclosed quote takes the rest of the section as its text.
            while (++i < text.size() && text.at(i) != QLatin1Char('"'))
                quotedText += text.at(i);
            literal(quotedText);
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            s.tokens.push_back({zero ? Kind::Zero : Kind::Hash, {}});
            seenDigit = true;
            s.hasDigits = true;
            if (seenPoint) {
                ++s.decimals;
                if (zero)
                    s.minDecimals = s.decimals;
            } else {
                // From the first integer 0 on, every integer placeholder counts toward minInteger:
                // 0## gives 3, #0# gives 2.
                seenIntegerZero = seenIntegerZero || zero;
                if (seenIntegerZero)
                    ++s.minInteger;
            }
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            s.tokens.push_back({Kind::Point, {}});
        } else if (c == QLatin1Char(',') && seenDigit) {
            // A comma among the digits asks for grouping; it is not written.
            if (!seenPoint)
                s.grouping = true;
        } else {
            // Also reached by a second ".", and by a "," that comes before any digit placeholder.
            // A "," after the point goes to the branch above and is dropped without asking for
            // grouping.
            literal(QString(c));
        }
    }
    return s;
}

// |value| as decimal digits rounded half away from zero to `decimals`
// places: integer digits without leading zeros ("" for none) and exactly
// `decimals` fraction digits.
struct Decimal {
    std::string integer;
    std::string fraction;
    bool isZero() const
    {
        return integer.find_first_not_of('0') == std::string::npos
            && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Rounds on the digit string by the first dropped digit only. For example, 999.5 to 0 places has
// digits 999500000000000, integer 999 and fraction 5000…; the fraction rounds up and the carry
// makes 1000.
Decimal roundDecimal(double magnitude, int decimals)
{
    // 15 significant digits: the digits a double holds reliably. Reading the
    // value at this precision turns 2.67499999999999982 (the double nearest
    // 2.675) back into the tie it was meant to be.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude,
                                         std::chars_format::scientific, 14);
    // If to_chars fails, the text reads as zero.
    std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0e+00");
    const auto e = text.find('e');
    std::string digits = text.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    // For example, 2.675 gives 2.67500000000000e+00: the digits are 267500000000000 and the
    // exponent is 0.
    const int exponent = std::atoi(text.c_str() + e + 1);

    // This is 1 for 2.675. For 0.00123 (exponent -3) it is -2, and the last branch makes the
    // fraction 00 followed by the digits.
    const long long pointPos = exponent + 1LL;  // digits before the decimal point
    Decimal d;
    // Every significant digit lies before the point, so zeros are padded on: 1.5e20 gives 15
    // followed by 19 zeros.
    if (pointPos >= static_cast<long long>(digits.size())) {
        d.integer = digits + std::string(size_t(pointPos - static_cast<long long>(digits.size())), '0');
    } else if (pointPos > 0) {
        d.integer = digits.substr(0, size_t(pointPos));
        d.fraction = digits.substr(size_t(pointPos));
    } else {
        d.fraction = std::string(size_t(-pointPos), '0') + digits;
    }

    bool roundUp = false;
    if (d.fraction.size() > size_t(decimals)) {
        // Rounds half away from zero on the magnitude. A first dropped digit of 5 or more rounds
        // up, so 2.675 to two places keeps 67 and rounds up on the 5.
        roundUp = d.fraction[size_t(decimals)] >= '5';
        d.fraction.resize(size_t(decimals));
    } else {
        d.fraction.append(size_t(decimals) - d.fraction.size(), '0');
    }
    if (roundUp) {
        // The carry runs through integer and fraction as one string, and an all-9 run gains a
        // leading 1. For 99.96 to one place: 999 becomes 1000, giving integer 100 and fraction 0.
        std::string all = d.integer + d.fraction;
        long long k = static_cast<long long>(all.size()) - 1;
        while (k >= 0 && all[size_t(k)] == '9')
            all[size_t(k--)] = '0';
        if (k >= 0)
            ++all[size_t(k)];
        else
            all.insert(all.begin(), '1');
        // The fraction keeps its length, so an extra carry digit lands in the integer part.
        d.integer = all.substr(0, all.size() - d.fraction.size());
        d.fraction = all.substr(all.size() - d.fraction.size());
    }
    const auto firstNonZero = d.integer.find_first_not_of('0');
    // Leading zeros are removed and a zero integer becomes empty, so render alone decides whether
    // a 0 is written (from minInteger or the no-digit rule).
    d.integer = firstNonZero == std::string::npos ? std::string() : d.integer.substr(firstNonZero);
    return d;
}

// Puts a comma before each digit that starts a group of three counted from the right: 1234567
// gives 1,234,567.
QString grouped(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

QString render(const Section& s, const Decimal& d)
{
    // A section without placeholders writes only its literals, whatever the value.
    if (!s.hasDigits) {
        QString out;
        for (const Token& t : s.tokens)
            out += t.kind == Kind::Point ? QStringLiteral(".") : t.text;
        return out;
    }

    QString fraction = QString::fromLatin1(d.fraction.data(), qsizetype(d.fraction.size()));
    // Drops trailing fraction zeros past the last "0" placeholder. 2.50 by 0.0# gives 2.5, and
    // 2.00 by 0.## leaves no fraction, so the point is dropped too.
    while (fraction.size() > s.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString integer = QString::fromLatin1(d.integer.data(), qsizetype(d.integer.size()));
    // Pads up to the integer zeros: 5 by 000 gives 005.
    if (integer.size() < s.minInteger)
        integer.prepend(QString(s.minInteger - integer.size(), QLatin1Char('0')));
    if (integer.isEmpty() && fraction.isEmpty())
        integer = QStringLiteral("0");
    if (s.grouping)
        integer = grouped(integer);

    // Where the integer digits go: spread over the integer placeholders from
    // the right when literals stand between them, else all at the first.
    std::vector<size_t> intSlots;
    size_t pointAt = s.tokens.size();
    for (size_t k = 0; k < s.tokens.size(); ++k) {
        if (s.tokens[k].kind == Kind::Point) {
            pointAt = k;
            break;
        }
        if (s.tokens[k].kind == Kind::Zero || s.tokens[k].kind == Kind::Hash)
            intSlots.push_back(k);
    }
    // Digits are spread only when the integer placeholders are split by literals, as in ##-##.
    // When grouping, they stay together.
    const bool spread = !s.grouping && intSlots.size() > 1
        && intSlots.back() - intSlots.front() + 1 != intSlots.size();
    std::vector<QString> slotText(s.tokens.size());
    if (intSlots.empty()) {
        // No integer placeholder: the digits go before the point.
        slotText.resize(s.tokens.size() + 1);
    } else if (spread) {
        // Fills slots from the right, one digit each, and the leftmost slot takes every digit left
        // over. 12345 by ##-## gives 123-45; 12 gives -12, because the literal is still written.
        qsizetype left = integer.size();
        for (size_t j = intSlots.size(); j-- > 0;) {
            if (j == 0) {
                slotText[intSlots[j]] = integer.left(left);
            } else if (left > 0) {
                slotText[intSlots[j]] = integer.at(left - 1);
                --left;
            }
        }
    } else {
        // With contiguous slots, the first slot takes the whole integer and the others write
        // nothing.
        slotText[intSlots.front()] = integer;
    }

    QString out;
    qsizetype fractionUsed = 0;
    for (size_t k = 0; k < s.tokens.size(); ++k) {
        const Token& t = s.tokens[k];
        // Without integer placeholders, the integer digits go just before the point token: 3.5 by
        // .00 gives 3.50.
        if (intSlots.empty() && k == pointAt)
            out += integer;
        switch (t.kind) {
        case Kind::Literal:
            out += t.text;
            break;
        case Kind::Point:
            if (!fraction.isEmpty())
                out += QLatin1Char('.');
            break;
        case Kind::Zero:
        case Kind::Hash:
            // Placeholders after the point take fraction digits in order; those past the trimmed
            // fraction write nothing.
            if (k < pointAt)
                out += slotText[k];
            else if (fractionUsed < fraction.size())
                out += fraction.at(fractionUsed++);
            break;
        }
    }
    if (intSlots.empty() && pointAt == s.tokens.size())
        out += integer;
    return out;
}

} // namespace

QString Format(double value, const QString& mask)
{
    // NaN and the infinities skip the mask entirely.
    if (mask.isEmpty() || !std::isfinite(value))
        return Str(value);

    const QStringList parts = splitSections(mask);
    const Section positive = parseSection(parts.at(0));
    const bool hasNegative = parts.size() >= 2;
    const bool hasZero = parts.size() >= 3;

    const bool negative = value < 0;
    // The negative section is parsed only when needed, and its decimals govern rounding. So -0.004
    // by 0.00;(0.00) rounds to zero and leaves by the zero path without a sign.
    const Section chosen = negative && hasNegative ? parseSection(parts.at(1)) : positive;
    const Decimal rounded = roundDecimal(std::fabs(value), chosen.decimals);

    if (rounded.isZero()) {
        const Section zero = hasZero ? parseSection(parts.at(2)) : positive;
        // Rounding 0.0 again gives the zero section its own decimals, so 0.00 writes 0.00.
        return render(zero, roundDecimal(0.0, zero.decimals));
    }
    // Here chosen is the positive section, so rounded already has its decimals: -1.5 by 0 gives
    // -2.
    if (negative && !hasNegative)
        return QLatin1Char('-') + render(positive, rounded);
    return render(chosen, rounded);
}

} // namespace fw
