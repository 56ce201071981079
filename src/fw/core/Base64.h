#pragma once

#include <QByteArray>

namespace fw {

// Base64 with the standard alphabet and "=" padding.

// The encoding of bytes, broken into lines of lineLength characters joined by
// EndOfLine(); the last line has no line end. A lineLength of 0 or less
// gives one line.
QByteArray EncodeBase64(const QByteArray& bytes, int lineLength = 76);

// The bytes of an encoding. Line ends, blanks and any other character outside
// the alphabet are skipped, so text wrapped at any width reads back; the
// first "=" ends the data. A last group of a single character holds no whole
// byte and is dropped. Never fails.
QByteArray DecodeBase64(const QByteArray& text);

} // namespace fw
