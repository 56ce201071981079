/*
 * Records each drawing call as an Op instead of painting it. Each Op is stamped with the current
 * page and with the font, size, bold, colour and pen state that Graphics holds at that moment. A
 * 1x1 image serves as the device that text is measured against. Texts reads the recorded list back
 * and Clear resets it.
 */
#include "fw/ui/RecordingGraphics.h"

namespace fw {

RecordingGraphics::RecordingGraphics(double width, double height)
    : Graphics(nullptr, width, height), mMetrics(1, 1, QImage::Format_ARGB32)
{
    // mMetrics is built in the initialiser list before the body runs, so its address is valid
    // here.
    SetMetricsDevice(&mMetrics);
}

RecordingGraphics::Op RecordingGraphics::make(Op::Kind kind) const
{
    // State is copied at call time, so a later change of font or colour leaves ops already
    // recorded as they were.
    Op op;
    op.kind = kind;
    op.page = mPage;
    op.font = TextFont();
    op.size = TextSize();
    op.bold = Bold();
    op.color = ForeColor();
    op.pen = PenHeight();
    return op;
}

void RecordingGraphics::recordBox(Op::Kind kind, double x, double y, double w, double h)
{
    Op op = make(kind);
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    record(op);
}

// A line keeps its end point in w and h.
void RecordingGraphics::DrawLine(double x1, double y1, double x2, double y2)
{
    recordBox(Op::Line, x1, y1, x2, y2);
}

void RecordingGraphics::DrawRect(double x, double y, double width, double height)
{
    recordBox(Op::Outline, x, y, width, height);
}

void RecordingGraphics::FillRect(double x, double y, double width, double height)
{
    recordBox(Op::Fill, x, y, width, height);
}

void RecordingGraphics::DrawString(const QString& text, double x, double y, double wrap)
{
    Op op = make(Op::Text);
    op.x = x;
    op.y = y;
    op.wrap = wrap;
    op.text = text;
    record(op);
}

bool RecordingGraphics::NextPage()
{
    // Pages count from 0; after two NextPage calls, PageCount is 3 and new ops carry page 2.
    ++mPage;
    record(make(Op::Page));
    return true;
}

QStringList RecordingGraphics::Texts(int page) const
{
    QStringList out;
    for (const Op& op : mOps)
        if (op.kind == Op::Text && (page < 0 || op.page == page))
            out << op.text;
    return out;
}

void RecordingGraphics::Clear()
{
    mOps.clear();
    mPage = 0;
}

} // namespace fw
