/*
 * Implements the framework's text and number functions over QString, turning 1-based character
 * positions into UTF-16 indexes and back so that a surrogate pair counts as one character.
 * indexOfChar and charsBefore do that turning for Len, InStr, Mid, Left and Right. forEachField
 * walks the fields for CountFields and NthField. scanNumber builds an ASCII copy of a number and
 * parses it with std::from_chars, whatever the locale, for Val, CDbl and IsNumeric.
 */
#include "fw/core/TextFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace fw {
namespace {

bool hasSurrogates(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isSurrogate(); });
}

// Index into the UTF-16 text of the character numbered cp (0-based); the
// text's size when cp is at or past the end.
qsizetype indexOfChar(const QString& s, qsizetype cp)
{
    if (cp <= 0)
        return 0;
    // Without surrogates each UTF-16 unit is one character, so the index is cp clamped to the
    // size.
    if (!hasSurrogates(s))
        return std::min(cp, s.size());
    qsizetype i = 0;
    while (i < s.size() && cp > 0) {
        // A high surrogate followed by a low one is one character of two units, and a lone
        // surrogate is one of one unit. Example: in "a😀b" (units a, high, low, b), cp 2 steps 1
        // then 2 and gives index 3, the "b".
        i += (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
        --cp;
    }
    return i;
}

// Number of characters before the UTF-16 index i.
qsizetype charsBefore(const QString& s, qsizetype i)
{
    qsizetype n = 0;
    for (qsizetype k = 0; k < i && k < s.size(); ++k) {
        // A low surrogate right after a high one belongs to the character already counted; any
        // other unit, lone surrogates included, starts a new one.
        if (!(s.at(k).isLowSurrogate() && k > 0 && s.at(k - 1).isHighSurrogate()))
            ++n;
    }
    return n;
}

// The UTF-16 range [from, to) of each field of text split at sep.
template <typename F>
void forEachField(const QString& text, const QString& sep, F&& f)
{
    qsizetype from = 0;
    int n = 1;
    for (;;) {
        // Callers reject an empty sep first, since it would match at from each time without from
        // moving. Example: "aXbxc" split at "x" calls f(1,0,1), f(2,2,3), f(3,4,5); only the last
        // call's result is ignored.
        const qsizetype at = text.indexOf(sep, from, Qt::CaseInsensitive);
        if (at < 0) {
            f(n, from, text.size());
            return;
        }
        if (!f(n, from, at))
            return;
        from = at + sep.size();
        ++n;
    }
}

// Reads a number at the start of text. With grouping, "," between digits of
// the integer part is skipped. Gives the number of UTF-16 units used (0 when
// there is no number) and the value.
struct Scan {
    qsizetype used = 0;
    double value = 0;
};

Scan scanNumber(const QString& text, qsizetype i, bool grouping)
{
    const qsizetype n = text.size();
    auto digitAt = [&](qsizetype k) {
        return k < n && text.at(k).unicode() >= '0' && text.at(k).unicode() <= '9';
    };
    std::string s;
    // A '+' is dropped because from_chars takes no leading plus; a sign with no digits after it
    // still gives no number.
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        if (text.at(i) == QLatin1Char('-'))
            s += '-';
        ++i;
    }
    bool any = false;
    // With grouping a comma is skipped only after a digit and before another, so "1,234" reads as
    // 1234, while ",5" and "1," stop at the comma.
    while (digitAt(i) || (grouping && any && i + 1 < n && text.at(i) == QLatin1Char(',') && digitAt(i + 1))) {
        if (text.at(i) != QLatin1Char(','))
            s += char(text.at(i).unicode());
        any = true;
        ++i;
    }
    // A point is taken when digits came before it or a digit follows, so ".5" and "5." are numbers
    // and a lone "." is not.
    if (i < n && text.at(i) == QLatin1Char('.') && (any || digitAt(i + 1))) {
        s += '.';
        ++i;
        while (digitAt(i)) {
            s += char(text.at(i).unicode());
            any = true;
            ++i;
        }
    }
    if (!any)
        return {};
    // An exponent is taken only when a digit follows the e and its optional sign; otherwise
    // reading stops before the e, so "2e" reads as 2.
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < n && (text.at(k) == QLatin1Char('+') || text.at(k) == QLatin1Char('-')))
            ++k;
        if (digitAt(k)) {
            s += 'e';
            s.append(text.at(i + 1) == QLatin1Char('-') ? "-" : "");
            while (digitAt(k)) {
                s += char(text.at(k).unicode());
                ++k;
            }
            i = k;
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    // from_chars leaves value unchanged when out of range, so it is set here from the signs in the
    // text: "1e999" gives infinity, "-1e-999" gives -0.
    if (ec == std::errc::result_out_of_range) {
        // Too large becomes infinite, too small zero, keeping the sign.
        const bool negative = !s.empty() && s[0] == '-';
        const auto e = s.find('e');
        const bool tiny = e != std::string::npos && e + 1 < s.size() && s[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
        if (negative)
            value = -value;
    }
    Scan r;
    // used is the index where reading stopped, which equals the count of units only when reading
    // starts at 0, as in IsNumeric.
    r.used = i;
    r.value = value;
    return r;
}

qsizetype skipBlanks(const QString& text, qsizetype i = 0)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

template <typename T>
QString shortest(T value)
{
    // Negative zero would otherwise come out of to_chars as "-0".
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    char buf[64];
    // to_chars without a format gives the shortest text that reads back to the same value of T, so
    // the float overload keeps 1.1f as "1.1".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return QString::number(double(value), 'g', 17);
    return QString::fromLatin1(buf, end - buf);
}

} // namespace

bool TextEquals(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int TextCompare(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    // Texts equal but for case fall back to the exact compare, so "a" and "A" always come out in
    // the same order.
    return folded != 0 ? folded : a.compare(b, Qt::CaseSensitive);
}

void SortTexts(QStringList& texts)
{
    std::stable_sort(texts.begin(), texts.end(), TextLess);
}

int Len(const QString& text)
{
    // Counts characters, so each surrogate pair adds one.
    return int(charsBefore(text, text.size()));
}

int InStr(const QString& text, const QString& find)
{
    return InStr(1, text, find);
}

int InStr(int start, const QString& text, const QString& find)
{
    if (find.isEmpty())
        return 0;
    // Example: InStr(2, "abcb", "B") starts at index 1 and finds the match at index 1, giving 1 +
    // 1 = 2.
    const qsizetype from = indexOfChar(text, std::max(start, 1) - 1);
    if (from >= text.size())
        return 0;
    const qsizetype at = text.indexOf(find, from, Qt::CaseInsensitive);
    return at < 0 ? 0 : int(charsBefore(text, at)) + 1;
}

QString Mid(const QString& text, int start)
{
    return Mid(text, start, -1);
}

QString Mid(const QString& text, int start, int length)
{
    const qsizetype from = indexOfChar(text, std::max(start, 1) - 1);
    if (length < 0)
        return text.mid(from);
    // length is counted in characters on the tail after from. Example: Mid("hello", 2, 3) takes
    // the tail "ello", and its third character ends at 3, so the result is "ell".
    const qsizetype to = from + (indexOfChar(text.mid(from), length));
    return text.mid(from, to - from);
}

QString Left(const QString& text, int count)
{
    // indexOfChar clamps to the size, so a count past the end gives the whole text.
    return count <= 0 ? QString() : text.left(indexOfChar(text, count));
}

QString Right(const QString& text, int count)
{
    if (count <= 0)
        return QString();
    const int len = Len(text);
    // Example: Right("hello", 2) has len 5, and character index 3 gives "lo".
    return count >= len ? text : text.mid(indexOfChar(text, len - count));
}

QString Trim(const QString& text)
{
    return text.trimmed();
}

QString LTrim(const QString& text)
{
    return text.mid(skipBlanks(text));
}

QString RTrim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

int CountFields(const QString& text, const QString& sep)
{
    // An empty text is tested before sep, so it has no fields even with an empty sep, and
    // forEachField never sees an empty sep.
    if (text.isEmpty())
        return 0;
    if (sep.isEmpty())
        return 1;
    int count = 0;
    forEachField(text, sep, [&](int n, qsizetype, qsizetype) {
        count = n;
        return true;
    });
    return count;
}

QString NthField(const QString& text, const QString& sep, int n)
{
    if (sep.isEmpty() || n < 1)
        return QString();
    QString field;
    forEachField(text, sep, [&](int k, qsizetype from, qsizetype to) {
        // An n past the last field leaves field empty, because the last call's result is ignored.
        if (k < n)
            return true;
        field = text.mid(from, to - from);
        return false;
    });
    return field;
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    QString result = text;
    return result.replace(find, replacement, Qt::CaseInsensitive);
}

QString Uppercase(const QString& text)
{
    return text.toUpper();
}

QString Lowercase(const QString& text)
{
    return text.toLower();
}

double Val(const QString& text)
{
    // Without grouping, "1,234" reads as 1.
    return scanNumber(text, skipBlanks(text), false).value;
}

double CDbl(const QString& text)
{
    qsizetype i = skipBlanks(text);
    // Only the opening parenthesis is looked at, and the number after it is negated: "(12.50)"
    // gives -12.5.
    if (i < text.size() && text.at(i) == QLatin1Char('(')) {
        const Scan s = scanNumber(text, skipBlanks(text, i + 1), true);
        return -s.value;
    }
    return scanNumber(text, i, true).value;
}

bool IsNumeric(const QString& text)
{
    const QString t = text.trimmed();
    const Scan s = scanNumber(t, 0, true);
    // The number must use every unit of the trimmed text, so "1,234" is numeric while "12abc" and
    // "" are not.
    return s.used > 0 && s.used == t.size();
}

QString Str(double value)
{
    return shortest(value);
}

QString Str(float value)
{
    return shortest(value);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // CR followed by LF is one line ending. A text ending in a line ending gives a last empty
        // line, and "" gives one empty line.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

QString OneLine(QString text)
{
    // text is taken by value, so the copy is changed in place and returned.
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace fw
