#pragma once

// Layout tables: a window's record and one record per control, as data in
// code, handed to fw::Window's constructor. A record names only what differs
// from the defaults below (a window: a shown document window of 300 x 300,
// with close and minimise boxes, fixed in size, placed by the window system;
// a control: enabled, visible, locked to the left and top, "System" font);
// designated initialisers keep the tables readable:
//     {.name = "PushButton1", .cls = "PushButton", .left = 300, .top = 160,
//      .width = 80, .height = 20, .text = "Update", .settings = {{"Default", true}}}

#include "fw/ui/Control.h"

// Layout tables use designated initialisers and leave most fields at their
// defaults; GCC 12 warns about every omitted field of such an initialiser.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

// Where a window first appears: where the window system puts it, centred on
// the parent window, centred on the main screen, or the alert position
// (centred across, a third down the main screen).
enum class Placement { kDefaultPlacement = 0, kParentWindow = 1, kMainScreen = 2, kAlertPosition = 3 };

struct WindowLayout {
    QString title;
    int width = 300;
    int height = 300;
    int minWidth = 64;
    int minHeight = 64;
    int maxWidth = 32000;
    int maxHeight = 32000;
    // fw::Window::Types: 0 document, 1 modal dialog, 2 plain box, 3 floating,
    // 8 modal within its parent.
    int type = 0;
    bool closeBox = true;
    bool minimizeBox = true;
    bool maximizeBox = false;
    bool resizable = false;
    Placement placement = Placement::kDefaultPlacement;
    bool visible = true;
    bool menuBarVisible = true;
    bool hasBackgroundColor = false;
    QColor backgroundColor;
};

using ControlSetting = std::pair<QString, QVariant>;

struct ControlRecord {
    QString name;
    int index = -1;
    QString cls;
    // Name of the control it is placed in ("" for the window), and the
    // page of that control (panels count pages from 1; 0 for any other parent).
    QString parent;
    int page = 0;
    // Window coordinates.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    EdgeLocks locks{};
    int tabIndex = 0;
    QString text;
    QString font = QStringLiteral("System");
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool visible = true;
    bool enabled = true;
    QString helpTag;
    std::vector<ControlSetting> settings;
    // Makes the control instead of the class registry.
    std::function<std::unique_ptr<Control>()> make;
};

} // namespace fw
