#pragma once

// What the window and control tests share: the body of every gui test main,
// one window made from tables that the test gives, and pixel counters for
// drawn output.

#include "TestSupport.h"

#include "fw/ui/LayoutTable.h"
#include "fw/ui/Picture.h"
#include "fw/ui/Window.h"

#include <QImage>
#include <QRect>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

namespace hrvtest {

// Runs the tests under an offscreen QApplication in the en_US locale, after
// making fw's standard controls known to layout tables and calling each of
// registerControls. Each gui test folder's main passes the Register…Controls
// of the control libraries it links.
int RunGuiTests(int argc, char** argv, std::initializer_list<void (*)()> registerControls = {});

// A window whose tables the test gives. Given a log, it records its own
// events and those of its controls ("window Open", "OK GotFocus", "Month2
// Close" for a member of a control set).
class TableWindow : public fw::Window {
public:
    TableWindow(fw::WindowLayout window, const std::vector<fw::ControlRecord>& controls,
                QStringList* log = nullptr);

    // CancelClose answers this.
    bool refuseClose = false;
    // Runs in the window's EnableMenuItems.
    std::function<void()> enableMenuItems;

    void OnOpen() override;
    void OnClose() override;
    bool OnCancelClose(bool quitting) override;
    void OnActivate() override;
    void OnDeactivate() override;
    bool OnKeyDown(const QString& key) override;
    void OnEnableMenuItems() override;

private:
    void note(const QString& s);
    QStringList* mLog;
};

// A window record with a title and a size; everything else the default.
fw::WindowLayout windowRecord(int width = 400, int height = 300, int type = fw::Window::kDocument);

// Pixels, ignoring alpha.
QRgb rgbAt(const QImage& img, int x, int y);
QRgb rgbAt(const fw::Picture& picture, int x, int y);
QRgb rgbAt(const fw::PicturePtr& picture, int x, int y);

// Number of pixels of exactly that colour inside the rectangle.
int countColour(const QImage& img, QRect r, QRgb colour);
// Pixels within tolerance of the colour in every channel: text is drawn
// antialiased, so its colour shows in the cores of the strokes.
int countNear(const QImage& img, QRect r, QRgb colour, int tolerance = 24);
// Whether a pixel is text-dark.
bool isDark(QRgb pixel);

// The box around the pixels that match (right and bottom inclusive).
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
// Pixels of exactly that colour.
Extent extentOf(const QImage& img, QRgb colour);
// Pixels clearly darker than white (text on a white picture), from row fromY down.
Extent inkOf(const QImage& img, int fromY = 0);

} // namespace hrvtest
