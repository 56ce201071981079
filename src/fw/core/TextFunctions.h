#pragma once

#include <QString>
#include <QStringList>
#include <concepts>

namespace fw {

// Text and number functions with the framework's conventions: positions and
// lengths count characters (Unicode code points) from 1, and searching for
// text ignores letter case the way TextEquals does.

// --- Text equality and display order -------------------------------------

// The one text equality of the program: ignores letter case by Unicode simple
// case folding, no locale, no normalisation ("acme" equals "Acme", "ß" does
// not equal "SS"). Whether a stored text has changed, and file paths, are
// compared exactly instead.
bool TextEquals(const QString& a, const QString& b);

// Display order: case-insensitive first, then case-sensitive, so that texts
// equal but for case still sort the same way every time. Negative, 0 or
// positive like QString::compare.
int TextCompare(const QString& a, const QString& b);
inline bool TextLess(const QString& a, const QString& b) { return TextCompare(a, b) < 0; }
// Stable sort in display order.
void SortTexts(QStringList& texts);

// --- Positions and pieces ---------------------------------------------------

// Length in characters.
int Len(const QString& text);

// Position (1-based) of the first occurrence of find at or after start, or 0.
// An empty find is never found. A start below 1 counts as 1.
int InStr(const QString& text, const QString& find);
int InStr(int start, const QString& text, const QString& find);

// The characters from start (1-based) on; length < 0 means to the end.
// A start below 1 counts as 1; a start past the end gives "".
QString Mid(const QString& text, int start);
QString Mid(const QString& text, int start, int length);
QString Left(const QString& text, int count);
QString Right(const QString& text, int count);

// Blanks (any Unicode white space) removed from both ends, the start, the end.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

// Fields of text split at every sep (case-insensitive match). n separators
// give n + 1 fields; an empty text has no fields. NthField counts from 1 and
// gives "" for an empty sep or an n out of range.
int CountFields(const QString& text, const QString& sep);
QString NthField(const QString& text, const QString& sep, int n);

// Every occurrence of find (case-insensitive match) replaced; an empty find
// changes nothing.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);

QString Uppercase(const QString& text);
QString Lowercase(const QString& text);

// The line ending of files the program writes.
inline QString EndOfLine() { return QStringLiteral("\n"); }

// The lines of a text, whatever its line endings ("\r\n", "\r" or "\n").
QStringList SplitLines(const QString& text);

// The text on one line, as a single-line field shows it: each TAB, carriage
// return and line feed becomes a space. A field, a column of the export or
// of the printed report, or a line of either, holds it whole.
QString OneLine(QString text);

// --- Numbers ------------------------------------------------------------------

// The number at the start of text: leading blanks, a sign, digits, "." as the
// decimal point whatever the locale, an exponent. Reading stops at the first
// character that cannot continue the number; no number gives 0.
double Val(const QString& text);

// Like Val, and also reads "," as thousands grouping ("1,234.5") and a
// number in parentheses as negative ("(12.50)"), the forms the program shows.
double CDbl(const QString& text);

// Whether the whole text, blanks around it aside, is one number as CDbl reads
// it (sign, grouping, decimals, exponent; no parentheses).
bool IsNumeric(const QString& text);

// The larger of two numbers.
template <typename T>
constexpr T Max(T a, T b)
{
    return a < b ? b : a;
}

// The shortest text that Val reads back as the same number: "." as the
// decimal point, no grouping, whole numbers without a fraction ("3", not
// "3.0"), an exponent where that is shorter ("1e+20"). A Single is written
// as a Single (1.1f gives "1.1").
QString Str(double value);
QString Str(float value);
template <std::integral T>
QString Str(T value)
{
    return QString::number(value);
}

} // namespace fw
