#pragma once

#include <QString>

namespace fw {

// Writes a number by a mask, whatever the locale:
//   "0"  a digit, written even when it is a leading or trailing zero;
//   "#"  a digit, left out when it is a leading or trailing zero;
//   "."  the decimal point (the first one; it is left out when no decimal
//        follows it);
//   ","  after a digit placeholder of the integer part: group the integer
//        part by thousands with ",";
//   "\x" the character x itself; "..." the quoted text itself; every other
//        character (such as "$", "(" or a blank) stands for itself.
// Up to three sections separated by ";": for positive values, for negative
// values (written without their sign) and for zero. Without a negative
// section a negative value is written by the first one with "-" in front.
//
// The value is rounded half away from zero to the section's decimals, on the
// value's decimal digits to 15 significant places, so that a binary double
// that stands for a tie rounds as the tie (2.675 with "0.00" gives "2.68").
// The section is chosen after rounding: a value that rounds to zero uses the
// zero section (or the first), never a "-". When a mask has digit
// placeholders but the value leaves no digit to write, "0" is written
// ("#" with 0 gives "0"). An empty mask writes the value as Str does.
QString Format(double value, const QString& mask);

} // namespace fw
