/*
 * Supports the gui tests: a window whose controls are given as tables, pixel tests on drawn
 * images, and a record of frame show and hide events. TableWindow appends to a log owned by the
 * caller, if one is given. FrameShowings stays installed as an application-wide event filter for
 * as long as it exists, and drops its entries only when clear is called.
 */
#include "GuiTestSupport.h"

#include <QApplication>
#include <QEvent>

#include <cstdlib>

namespace hrvtest {

TableWindow::TableWindow(fw::WindowLayout window, const std::vector<fw::ControlRecord>& controls,
                         QStringList* log)
    : fw::Window(std::move(window), controls), mLog(log)
{
    if (!mLog)
        return;
    // Each control's Open, Close, GotFocus and LostFocus handlers are replaced with loggers. A
    // control set's index is added to its name, so the log shows "Month2", while an index of -1
    // gives the bare name.
    for (fw::Control* c : Controls()) {
        QString n = c->Name() + (c->Index() >= 0 ? QString::number(c->Index()) : QString());
        c->Open = [this, n] { note(n + " Open"); };
        c->Close = [this, n] { note(n + " Close"); };
        c->GotFocus = [this, n] { note(n + " GotFocus"); };
        c->LostFocus = [this, n] { note(n + " LostFocus"); };
    }
}

void TableWindow::OnOpen()
{
    note("window Open");
}

void TableWindow::OnClose()
{
    note("window Close");
}

bool TableWindow::OnCancelClose(bool quitting)
{
    note(quitting ? "window CancelClose quitting" : "window CancelClose");
    // The test chooses whether to refuse the close through refuseClose.
    return refuseClose;
}

void TableWindow::OnActivate()
{
    note("window Activate");
}

void TableWindow::OnDeactivate()
{
    note("window Deactivate");
}

bool TableWindow::OnKeyDown(const QString& key)
{
    // Logs the first character's code point, or 0 for an empty key, and returns false.
    note("window KeyDown " + QString::number(key.isEmpty() ? 0 : key.at(0).unicode()));
    return false;
}

void TableWindow::OnEnableMenuItems()
{
    if (enableMenuItems)
        enableMenuItems();
}

void TableWindow::note(const QString& s)
{
    if (mLog)
        *mLog << s;
}

fw::WindowLayout windowRecord(int width, int height, int type)
{
    return {.title = QStringLiteral("Test"), .width = width, .height = height, .type = type};
}

QRgb rgbAt(const QImage& img, int x, int y)
{
    // Masks away the alpha byte, so a colour compares by RGB alone.
    return img.pixel(x, y) & 0xFFFFFF;
}

QRgb rgbAt(const fw::Picture& picture, int x, int y)
{
    return rgbAt(picture.Image(), x, y);
}

QRgb rgbAt(const fw::PicturePtr& picture, int x, int y)
{
    return rgbAt(picture->Image(), x, y);
}

int countColour(const QImage& img, QRect r, QRgb colour)
{
    int n = 0;
    // Clamps the rectangle to the image, so pixel() is never called out of bounds. A rectangle
    // fully outside the image counts 0.
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

int countNear(const QImage& img, QRect r, QRgb colour, int tolerance)
{
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            QRgb p = img.pixel(x, y);
            // Each channel is compared on its own. With tolerance 24, a pixel (200,30,30) is near
            // (220,20,20), since the differences are 20, 10 and 10.
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance
                && std::abs(qGreen(p) - qGreen(colour)) <= tolerance
                && std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                ++n;
        }
    return n;
}

bool isDark(QRgb pixel)
{
    // Gray below 110 counts as text-dark.
    return qGray(pixel) < 110;
}

namespace {

template <class Match>
Extent extentWhere(const QImage& img, int fromY, Match match)
{
    // The extent starts with right at -1, so an image with no match gives empty().
    Extent e;
    for (int y = fromY; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (match(img.pixel(x, y))) {
                e.left = std::min(e.left, x);
                e.top = std::min(e.top, y);
                e.right = std::max(e.right, x);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

} // namespace

Extent extentOf(const QImage& img, QRgb colour)
{
    return extentWhere(img, 0, [colour](QRgb p) { return (p & 0xFFFFFF) == (colour & 0xFFFFFF); });
}

Extent inkOf(const QImage& img, int fromY)
{
    // A looser cut-off than isDark's 110: gray below 128 counts as ink.
    return extentWhere(img, fromY, [](QRgb p) { return qGray(p) < 128; });
}

FrameShowings::FrameShowings()
{
    // Installed on the application, so the filter sees every object's events.
    qApp->installEventFilter(this);
}

FrameShowings::~FrameShowings()
{
    qApp->removeEventFilter(this);
}

QStringList FrameShowings::of(const fw::Window& window) const
{
    return mSeen.value(window.Frame());
}

bool FrameShowings::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Only top-level widgets that carry the fwFrame property are recorded. Show and hide of
        // other windows are ignored.
        if (w->isWindow() && w->property("fwFrame").toBool())
            mSeen[w] << (event->type() == QEvent::Show ? "show" : "hide");
    }
    // Returns false, so the event still reaches its target.
    return false;
}

} // namespace hrvtest
