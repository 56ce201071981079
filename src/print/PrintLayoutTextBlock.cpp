/*
 * A styled text block that measures its height on a private 1 x 1 picture and paints itself on a
 * page. applyStyle sets font, size, bold and tab stops on either surface. resolve settles
 * Alignment and the LeftMargin taken from AlignMargin before both steps. measure caches its last
 * inputs and height, so the second measure a column makes per block skips the StringHeight call.
 * Paint fills Background behind one line and draws the text either by tab stops or by Alignment.
 */
#include "print/PrintLayoutTextBlock.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Graphics.h"

#include <QImage>

#include <cmath>

namespace {

const QString kTab = QStringLiteral("\t");

std::int64_t trunc64(double v)
{
    return static_cast<std::int64_t>(std::trunc(v));
}

} // namespace

PrintLayoutTextBlock::PrintLayoutTextBlock() : Background(fw::RGB(255, 255, 255)) {}

void PrintLayoutTextBlock::copyStyleTo(PrintLayoutTextBlock* target) const
{
    if (!target)
        throw fw::NilObjectException("copyStyleTo: no target block");
    target->AlignMargin = AlignMargin;
    target->Alignment = Alignment;
    target->Bold = Bold;
    target->identifier = identifier;
    target->LeftMargin = LeftMargin;
    target->Scale = Scale;
    target->Tabs = Tabs;
    target->TextFont = TextFont;
    target->TextSize = TextSize;
    target->Background = Background;
}

bool PrintLayoutTextBlock::isTabbed() const
{
    return !Tabs.isEmpty() && Text.contains(QLatin1Char('\t'));
}

std::vector<double> PrintLayoutTextBlock::tabStops() const
{
    std::vector<double> stops;
    const int count = fw::CountFields(Tabs, QStringLiteral(","));
    for (int i = 1; i <= count; ++i)
        stops.push_back(double(trunc64(fw::Val(fw::NthField(Tabs, QStringLiteral(","), i)))));
    return stops;
}

void PrintLayoutTextBlock::applyStyle(fw::Graphics& g) const
{
    g.SetTextFont(TextFont);
    g.SetTextSize(static_cast<float>(TextSize));
    g.SetBold(Bold);
    g.SetTabStops(isTabbed() ? tabStops() : std::vector<double>());
}

void PrintLayoutTextBlock::resolve()
{
    if (Alignment == 0)
        Alignment = 1;
    // Runs at every measure and paint, so a later change to the AlignMargin block's margin is
    // picked up.
    if (auto other = AlignMargin.lock())
        LeftMargin = other->LeftMargin;
}

void PrintLayoutTextBlock::measure(std::int64_t& height, std::int64_t width)
{
    // One 1 x 1 picture measures every block; it never depends on a printer.
    static QImage picture(1, 1, QImage::Format_ARGB32);
    fw::Graphics g(&picture);
    applyStyle(g);
    resolve();
    if (LeftMargin == -1)
        LeftMargin = trunc64(2.0 * g.TextHeight());
    const std::int64_t wrap = width - LeftMargin - 10;
    Measured& m = mMeasured;
    // wrap is part of the key, so a new width or LeftMargin measures again: a width of 288 with
    // margin 28 gives wrap 250.
    if (m.height >= 0 && m.wrap == wrap && m.size == TextSize && m.bold == Bold && m.font == TextFont
        && m.text == Text && m.tabs == Tabs) {
        height = m.height;
        return;
    }
    height = trunc64(g.TextHeight() - g.TextAscent() + g.StringHeight(Text, double(wrap)));
    m = {Text, TextFont, Tabs, TextSize, wrap, Bold, height};
}

void PrintLayoutTextBlock::Paint(fw::Graphics* g, std::int64_t x, std::int64_t y,
                                 std::int64_t width)
{
    if (!g)
        throw fw::NilObjectException("Paint: no page");
    applyStyle(*g);
    const double th = g->TextHeight();
    resolve();
    if (LeftMargin == -1)
        LeftMargin = 18;
    // Paint wraps at width - LeftMargin, 10 more than measure allows.
    const double wrap = double(width - LeftMargin);
    const fw::Color black = fw::RGB(0, 0, 0);

    if (isTabbed()) {
        const std::vector<double> stops = tabStops();
        for (size_t i = 0; i < stops.size(); ++i) {
            const double stop = stops[i];
            g->SetForeColor(Background);
            // Each stop's fill starts 3 above y and runs to x + width, so a later stop's fill
            // covers anything an earlier field drew past that stop.
            g->FillRect(double(x) + stop, double(y - 3), double(width) - stop, th + 7);
            g->SetForeColor(black);
            g->DrawString(fw::NthField(Text, kTab, int(i) + 1), double(x) + stop, double(y) + th, wrap);
            fw::BackgroundTask();
        }
        return;
    }

    g->SetForeColor(Background);
    g->FillRect(double(x), double(y), double(width), th + 7);
    g->SetForeColor(black);
    switch (Alignment) {
    case 1:
        g->DrawString(Text, double(x), double(y) + th, wrap);
        break;
    case 2: {
        const double sw = g->StringWidth(Text);
        const double c = double(x) + double(width) / 2.0 - sw / 2.0;
        // Centred on the column's middle: x 18, width 288 and a 100-wide text give c = 18 + 144 -
        // 50 = 112; x is used only when it exceeds c + LeftMargin.
        g->DrawString(Text, double(x) > c + double(LeftMargin) ? double(x) : c, double(y) + th, wrap);
        break;
    }
    case 3:
        // The text ends at the page coordinate `width`, not at x + width.
        g->DrawString(Text, double(width) - g->StringWidth(Text), double(y) + th, wrap);
        break;
    default:
        break;
    }
}
