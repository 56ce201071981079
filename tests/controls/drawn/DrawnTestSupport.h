#pragma once

// Hosts a drawn control in a small window and holds the keyboard state, so
// tests can drive the control as a window would.

#include "fw/core/ServiceScope.h"
#include "fw/ui/LayoutTable.h"
#include "fw/ui/Services.h"
#include "fw/ui/Window.h"

#include <QImage>

#include <cstdlib>

#include <functional>
#include <memory>
#include <vector>

namespace drawntest {

class HostWindow : public fw::Window {
public:
    HostWindow(int width, int height) : mWidth(width), mHeight(height) {}

protected:
    void Layout() override
    {
        fw::WindowLayout rec;
        rec.title = QStringLiteral("Host");
        rec.width = mWidth;
        rec.height = mHeight;
        ApplyLayout(rec);
    }

private:
    int mWidth, mHeight;
};

// The control placed at (0, 0) in a window of its size; its Open has been
// raised. The window closes when the host goes.
template <class C>
struct Hosted {
    std::shared_ptr<HostWindow> window;
    C* control = nullptr;

    Hosted() = default;
    Hosted(Hosted&&) = default;
    Hosted& operator=(Hosted&&) = default;
    ~Hosted()
    {
        if (window)
            window->Close();
    }
    C* operator->() const { return control; }
    C& operator*() const { return *control; }
};

// bind runs before the control opens, as a window binds its handlers while
// it builds itself; adjust changes the layout record.
template <class C>
Hosted<C> host(int width, int height, std::vector<fw::ControlSetting> settings = {},
               std::function<void(C&)> bind = {}, std::function<void(fw::ControlRecord&)> adjust = {})
{
    Hosted<C> h;
    h.window = fw::New<HostWindow>(width, height);
    auto control = std::make_unique<C>();
    C* raw = control.get();
    if (bind)
        bind(*raw);
    fw::ControlRecord rec;
    rec.name = QStringLiteral("Control");
    rec.width = width;
    rec.height = height;
    rec.settings = std::move(settings);
    if (adjust)
        adjust(rec);
    h.window->AddControl(std::move(control), rec);
    raw->SetActiveOverride(true);
    h.control = raw;
    return h;
}

// Holds modifier keys down while it lives.
class HeldKeys final : public fw::KeyboardService {
public:
    explicit HeldKeys(Qt::KeyboardModifiers mods) : mods(mods) {}
    Qt::KeyboardModifiers Modifiers() override { return mods; }
    Qt::KeyboardModifiers mods;

private:
    fw::ServiceScope<fw::KeyboardService> mScope{*this};
};

inline QRgb rgbAt(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}

// Number of pixels of exactly that colour inside the rectangle.
inline int countColour(const QImage& img, QRect r, QRgb colour)
{
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

// Pixels within tolerance of the colour in every channel: text is drawn
// antialiased, so its colour shows in the cores of the strokes.
inline int countNear(const QImage& img, QRect r, QRgb colour, int tolerance = 24)
{
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                ++n;
        }
    return n;
}

} // namespace drawntest
