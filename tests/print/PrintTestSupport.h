#pragma once

#include "print/PrintLayoutTextBlock.h"

#include <QString>

#include <memory>

namespace hrvtest {

// A report's text block: its text in a font, by tab stops when tabs are
// given, with the pen of a page at scale 1.
inline PrintBlock textBlock(const QString& text, const QString& font = "System", bool bold = false,
                            const QString& tabs = QString())
{
    auto b = std::make_shared<PrintLayoutTextBlock>();
    b->Text = text;
    b->TextFont = font;
    b->Bold = bold;
    b->Tabs = tabs;
    b->Scale = 1.0;
    return b;
}

} // namespace hrvtest
