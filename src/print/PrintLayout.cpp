/*
 * Applies settings to every column of a page and paints the columns left to right.
 * setupColumnsForDraw has to run first, as it gives each column its share of the page's width and
 * the full height.
 */
#include "print/PrintLayout.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "fw/ui/Graphics.h"

#include <cmath>

void PrintLayout::Draw(fw::Graphics* g)
{
    for (std::size_t i = 0; i < Column.size(); ++i) {
        PrintLayoutColumn& c = *Column[i];
        // Column i starts at i times its width plus 18: two 306-wide columns start at x 18 and
        // 324.
        c.Paint(g, static_cast<std::int64_t>(std::trunc(double(i) * double(c.Width) + 18.0)), 18);
        fw::BackgroundTask();
    }
}

std::shared_ptr<PrintLayoutColumn> PrintLayout::getClippingColumn() const
{
    for (const auto& c : Column)
        if (c->Clipping)
            return c;
    return nullptr;
}

bool PrintLayout::isClipping() const
{
    return getClippingColumn() != nullptr;
}

void PrintLayout::setNotesFiller(bool on)
{
    for (const auto& c : Column) {
        c->NotesFiller = on;
        fw::BackgroundTask();
    }
}

void PrintLayout::setScale(double scale)
{
    for (const auto& c : Column) {
        c->setScale(scale);
        fw::BackgroundTask();
    }
}

void PrintLayout::setTextFont(const QString& font)
{
    for (const auto& c : Column) {
        c->setTextFont(font);
        fw::BackgroundTask();
    }
}

void PrintLayout::setupColumnsForDraw(fw::Graphics* g)
{
    if (!g)
        throw fw::NilObjectException("setupColumnsForDraw: no page");
    const double n = double(Column.size());
    for (const auto& c : Column) {
        // The page width is split evenly and truncated: 612 over two columns gives 306. With no
        // columns the loop never divides.
        c->Width = static_cast<std::int64_t>(std::trunc(g->Width() / n));
        c->Height = static_cast<std::int64_t>(std::trunc(g->Height()));
        fw::BackgroundTask();
    }
}
