#pragma once

#include "fw/ui/Graphics.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace fw {

// A page surface that records what is drawn instead of painting it: every
// page, fill, outline, line and text with its position, size, wrap width,
// font, bold and colour. It measures text like the measuring picture and a
// printer page, so a layout on it is the layout a printer gets. For tests,
// and for measuring a layout without a printer.
class RecordingGraphics : public Graphics {
public:
    struct Op {
        enum Kind { Page, Fill, Outline, Line, Text };
        Kind kind = Fill;
        int page = 0;           // counted from 0
        double x = 0, y = 0;    // Line: the first end
        double w = 0, h = 0;    // Line: the second end (x2, y2)
        double wrap = 0;
        QString text;
        QString font;
        double size = 0;
        bool bold = false;
        Color color;
        int pen = 1;            // pen height of lines and outlines
    };

    // The page's printable area, in points.
    RecordingGraphics(double width = 576, double height = 756);

    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawRect(double x, double y, double width, double height) override;
    void FillRect(double x, double y, double width, double height) override;
    void DrawString(const QString& text, double x, double y, double wrap = 0) override;
    bool NextPage() override;

    const std::vector<Op>& Ops() const { return mOps; }
    // The recorded calls of one kind, in order.
    std::vector<Op> OpsOf(Op::Kind kind) const
    {
        std::vector<Op> out;
        for (const Op& op : mOps)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }
    int PageCount() const { return mPage + 1; }
    int CurrentPage() const { return mPage; }
    // The texts drawn, in order; page -1 means every page.
    QStringList Texts(int page = -1) const;
    void Clear();

protected:
    Op make(Op::Kind kind) const;
    void recordBox(Op::Kind kind, double x, double y, double w, double h);
    void record(const Op& op) { mOps.push_back(op); }

private:
    QImage mMetrics;
    std::vector<Op> mOps;
    int mPage = 0;
};

} // namespace fw
