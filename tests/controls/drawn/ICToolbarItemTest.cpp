/*
 * Tests ICToolbarItem: its empty starting state, WidthForDisplayMode, and what Draw renders for
 * each display mode and state (0 normal, 1 pressed, 2 disabled). The helpers draw into scratch
 * Pictures and measure the result. labelWidth measures text in the toolbar font, darkestBelow and
 * inkOf locate label ink by grey, and extentOf locates the red icon. Draw derives pressed and
 * disabled icons on demand from the top-left 32x32 pixels of the icon given to setIcon and keeps
 * them until setIcon(nullptr). The tests read these icons back through Icon(state).
 */
#include "GuiTestSupport.h"

#include "controls/drawn/ICToolbarItem.h"
#include "controls/drawn/ICToolbarKit.h"
#include "fw/core/Exceptions.h"
#include "fw/ui/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

using fw::Color;
using fw::Picture;
using fw::PicturePtr;
using hrvtest::inkOf;
using Box = hrvtest::Extent;

namespace {

PicturePtr solid(int w, int h, Color c)
{
    PicturePtr p = Picture::New(w, h);
    p->Graphics().SetForeColor(c);
    p->Graphics().FillRect(0, 0, w, h);
    return p;
}

// Uses the toolbar label font and size and truncates toward zero, matching the integer widths that
// the width cases expect for labels.
double labelWidth(const QString& label)
{
    Picture scratch(1, 1);
    scratch.Graphics().SetTextFont(ICToolbarKit::ICToolbarLabelTextFont());
    scratch.Graphics().SetTextSize(ICToolbarKit::ICToolbarLabelTextSize());
    return std::trunc(scratch.Graphics().StringWidth(label));
}

// A label wider than a 32-pixel icon.
const QString kWide = QStringLiteral("Create a new entry");

// Where a real coordinate lands on the pixel grid.
int pixel(double x)
{
    // Rounds halves upward: 12.5 becomes 13 and -0.5 becomes 0.
    return int(std::floor(x + 0.5));
}

// The darkest grey below the icon, where the label is drawn.
int darkestBelow(const QImage& img, int fromY)
{
    // Starts at white, so a region with no ink reports 255 while a drawn label pulls the value
    // near 0.
    int darkest = 255;
    for (int y = fromY; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            darkest = std::min(darkest, qGray(img.pixel(x, y)));
    return darkest;
}

// Antialiased text may cover no pixel whole: the darkest pixel of a label
// lies at most this much above its pen's grey.
constexpr int kInk = 12;

QImage drawItem(ICToolbarItem& item, int state, int mode, int w = 160, int h = 60)
{
    Picture target(w, h);
    item.Draw(target.Graphics(), state, mode);
    return target.Image();
}

} // namespace

TEST(ToolbarItem, StartsEmpty)
{
    ICToolbarItem item;
    EXPECT_FALSE(item.Enabled);
    EXPECT_EQ(item.Left, 0);
    EXPECT_TRUE(item.Label.isEmpty());
    EXPECT_EQ(item.Icon(0), nullptr);
    // The later width measurements all rest on these defaults, "System" at size 0.
    EXPECT_EQ(ICToolbarKit::ICToolbarLabelTextFont(), "System");
    EXPECT_EQ(ICToolbarKit::ICToolbarLabelTextSize(), 0);
}

TEST(ToolbarItem, WidthForDisplayMode)
{
    struct Case {
        int iconWidth; // 0: no icon
        QString label;
        int mode;
        qint64 expected;
    };
    const QString narrow = QStringLiteral("ab");
    // These guards keep the cases meaningful: the narrow label must fit inside a 32-pixel icon and
    // kWide must not.
    ASSERT_LT(labelWidth(narrow), 32);
    ASSERT_GT(labelWidth(kWide), 32);
    // Mode 4 gives 20 and mode 2 gives 32 whatever the icon or label. Modes 1 and 3 give 32 for
    // the narrow label but the label width for kWide. Mode 0 gives the label width. Mode 5 with a
    // 48 icon gives 48. No icon with an empty label in mode 1 gives 0.
    const std::vector<Case> cases = {
        {32, kWide, 4, 20},
        {0, kWide, 4, 20},
        {32, kWide, 2, 32},
        {48, QString(), 2, 32},
        {32, narrow, 1, 32},
        {32, kWide, 1, qint64(labelWidth(kWide))},
        {32, kWide, 3, qint64(labelWidth(kWide))},
        {0, QString(), 1, 0},
        {0, narrow, 0, qint64(labelWidth(narrow))},
        {48, narrow, 5, 48},
    };
    for (const Case& c : cases) {
        ICToolbarItem item;
        item.Label = c.label;
        if (c.iconWidth)
            item.setIcon(Picture::New(c.iconWidth, c.iconWidth));
        EXPECT_EQ(item.WidthForDisplayMode(c.mode), c.expected)
            << c.iconWidth << " " << c.label.toStdString() << " mode " << c.mode;
    }
}

TEST(ToolbarItem, ModeOneCentresTheIconOverAnUncentredLabel)
{
    struct Case {
        QString label;
        int left;
        int iconX;
    };
    // With Left 40 and an empty label, the icon centres on 40, so its left edge is 40 - 16 = 24.
    // With a label, the centre moves to Left plus half the label width, rounded by pixel().
    const std::vector<Case> cases = {
        {kWide, 13, pixel(13 + labelWidth(kWide) / 2 - 16)},
        {QString(), 40, 24},
        {QStringLiteral("ab"), 40, pixel(40 + labelWidth("ab") / 2 - 16)},
    };
    for (const Case& c : cases) {
        ICToolbarItem item;
        item.setIcon(solid(32, 32, Color(0xFF0000)));
        item.Label = c.label;
        item.Left = c.left;
        QImage img = drawItem(item, 0, 1);
        Box icon = hrvtest::extentOf(img, 0xFF0000);
        EXPECT_EQ(icon.left, c.iconX) << c.label.toStdString();
        // In every case the icon occupies rows 6..37, which is 32 rows.
        EXPECT_EQ(icon.top, 6);
        EXPECT_EQ(icon.right, c.iconX + 31);
        EXPECT_EQ(icon.bottom, 37);
        if (!c.label.isEmpty()) {
            // The label starts at Left, with its baseline half a text height
            // above the bottom, in black.
            Box ink = inkOf(img, 38);
            EXPECT_GE(ink.left, c.left);
            // Antialiasing may put the first ink up to 2 pixels right of Left.
            EXPECT_LE(ink.left, c.left + 2);
            EXPECT_GT(ink.top, 37);
            EXPECT_LE(darkestBelow(img, 38), kInk);
        }
    }
}

TEST(ToolbarItem, WhatEachModeDraws)
{
    struct Case {
        int mode;
        bool icon, label;
        int iconLeft, iconTop, iconSize;
    };
    // An iconLeft of -1 skips the position checks for mode 1, since its position depends on the
    // label. Mode 4 draws a 16-pixel icon centred in 32 pixels: 20 + 16 - 8 = 28.
    const std::vector<Case> cases = {
        {1, true, true, -1, 6, 32},
        {2, true, false, 20, 4, 32},
        {3, false, true, 0, 0, 0},
        {4, true, false, 20 + 16 - 8, 6, 16},
        {0, false, false, 0, 0, 0},
        {5, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ICToolbarItem item;
        item.setIcon(solid(32, 32, Color(0xFF0000)));
        item.Label = kWide;
        item.Left = 20;
        QImage img = drawItem(item, 0, c.mode);
        Box icon = hrvtest::extentOf(img, 0xFF0000);
        // extentOf reports right as -1 when no red pixel is found.
        EXPECT_EQ(icon.right >= 0, c.icon) << "mode " << c.mode;
        // A grey below 60 from row 40 down counts as a drawn label.
        EXPECT_EQ(darkestBelow(img, 40) < 60, c.label) << "mode " << c.mode;
        if (c.icon && c.iconLeft >= 0) {
            EXPECT_EQ(icon.left, c.iconLeft) << "mode " << c.mode;
            EXPECT_EQ(icon.top, c.iconTop) << "mode " << c.mode;
            EXPECT_EQ(icon.right - icon.left + 1, c.iconSize) << "mode " << c.mode;
            EXPECT_EQ(icon.bottom - icon.top + 1, c.iconSize) << "mode " << c.mode;
        }
    }
}

TEST(ToolbarItem, LabelColoursByState)
{
    ICToolbarItem item;
    item.setIcon(solid(32, 32, Color(0xFF0000)));
    item.Label = kWide;
    item.Left = 10;
    QImage normal = drawItem(item, 0, 3);
    QImage pressed = drawItem(item, 1, 3);
    QImage disabled = drawItem(item, 2, 3);
    EXPECT_LE(darkestBelow(normal, 0), kInk);
    EXPECT_LE(darkestBelow(pressed, 0), kInk);
    // The disabled pen is grey 100, so the darkest pixel lies between 100 and 100 + kInk.
    EXPECT_GE(darkestBelow(disabled, 0), 100) << "&h646464";
    EXPECT_LE(darkestBelow(disabled, 0), 100 + kInk) << "&h646464";
    // Pressed: a &h555555 copy one pixel lower shows below the black label.
    auto lowest = [](const QImage& img) {
        int row = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 200)
                    row = y;
        return row;
    };
    ASSERT_GE(lowest(normal), 0);
    // The pressed shadow is drawn one row lower, so the lowest dark row moves down by exactly 1.
    EXPECT_EQ(lowest(pressed), lowest(normal) + 1);
}

TEST(ToolbarItem, PressedIconDarkensAllButWhite)
{
    struct Case {
        QRgb in, out;
    };
    // Each channel is scaled by 0.6 and truncated: 200 becomes 120, 254 becomes 152, 1 becomes 0
    // and 128 becomes 76. Pure white stays white.
    const Case cases[] = {{0xC86432, 0x783C1E}, // (200,100,50) -> (120,60,30)
                          {0xFFFFFE, 0x999998}, // (255,255,254) -> (153,153,152)
                          {0xFFFFFF, 0xFFFFFF},
                          {0x010101, 0x000000},
                          {0x808080, 0x4C4C4C}};
    PicturePtr icon = Picture::New(32, 32);
    for (int i = 0; i < int(std::size(cases)); ++i)
        icon->RGBSurface().SetPixel(i, 0, Color(cases[i].in));
    // A grey mask pixel at (0,5) must carry over to the pressed copy unchanged, while the
    // untouched (1,5) stays black.
    icon->Mask(true)->RGBSurface().SetPixel(0, 5, Color(0x646464));
    ICToolbarItem item;
    item.setIcon(icon);
    // Derived icons exist only after a Draw in that state, so the item is drawn pressed before
    // Icon(1) is read.
    drawItem(item, 1, 1);
    PicturePtr pressed = item.Icon(1);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->Width(), 32);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(hrvtest::rgbAt(pressed, i, 0), cases[i].out) << std::hex << cases[i].in;
    EXPECT_EQ(hrvtest::rgbAt(pressed->Mask(false), 0, 5), 0x646464u) << "the icon's mask";
    EXPECT_EQ(hrvtest::rgbAt(pressed->Mask(false), 1, 5), 0x000000u);
}

TEST(ToolbarItem, DisabledIconLiftsTheMaskTo150)
{
    PicturePtr icon = solid(32, 32, Color(0x3366CC));
    PicturePtr mask = icon->Mask(true);
    // Mask values below 150 are raised to 150 and higher ones are kept: 0 and 149 become 150,
    // while 150 and 255 stay.
    const int in[] = {0, 149, 150, 255, 100};
    const int out[] = {150, 150, 150, 255, 150};
    for (int i = 0; i < 5; ++i)
        mask->RGBSurface().SetPixel(i, 0, fw::RGB(in[i], in[i], in[i]));
    ICToolbarItem item;
    item.setIcon(icon);
    drawItem(item, 2, 1);
    PicturePtr disabled = item.Icon(2);
    ASSERT_NE(disabled, nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(hrvtest::rgbAt(disabled->Mask(false), i, 0), fw::RGB(out[i], out[i], out[i]).Value()) << in[i];
    EXPECT_EQ(hrvtest::rgbAt(disabled, 10, 10), 0x3366CCu) << "the icon's own colours";
}

TEST(ToolbarItem, DerivedIconsHoldTheTopLeft32Pixels)
{
    // Red lies only outside the top-left 32x32 square, and blue sits at its last pixel (31,31).
    // Derived icons showing blue but no red prove they are cropped to that square.
    PicturePtr icon = solid(48, 48, Color(0x00FF00));
    icon->Graphics().SetForeColor(Color(0xFF0000));
    icon->Graphics().FillRect(32, 32, 16, 16);
    icon->RGBSurface().SetPixel(31, 31, Color(0x0000FF));
    ICToolbarItem item;
    item.setIcon(icon);
    drawItem(item, 1, 1);
    drawItem(item, 2, 1);
    for (int state : {1, 2}) {
        PicturePtr p = item.Icon(state);
        ASSERT_EQ(p->Width(), 32);
        ASSERT_EQ(p->Height(), 32);
        Box red = hrvtest::extentOf(p->Image(), 0xFF0000);
        EXPECT_EQ(red.right, -1) << state;
    }
    EXPECT_EQ(hrvtest::rgbAt(item.Icon(2), 31, 31), 0x0000FFu);
}

TEST(ToolbarItem, DerivedIconsAreMadeOnceAndFollowSetIcon)
{
    PicturePtr first = solid(32, 32, Color(0x804020));
    PicturePtr second = solid(32, 32, Color(0x204080));
    first->SetTransparent(1);
    ICToolbarItem item;
    item.setIcon(first);
    // Nothing is derived until a Draw needs it.
    EXPECT_EQ(item.Icon(2), nullptr);
    drawItem(item, 2, 1);
    PicturePtr disabled = item.Icon(2);
    ASSERT_NE(disabled, nullptr);
    // The disabled copy keeps the source's Transparent setting.
    EXPECT_EQ(disabled->Transparent(), 1);
    drawItem(item, 2, 1);
    EXPECT_EQ(item.Icon(2), disabled) << "reused";

    // Replacing the picture keeps the cached disabled icon, which still holds the first picture's
    // pixels.
    item.setIcon(second);
    EXPECT_EQ(item.Icon(0), second);
    drawItem(item, 2, 1);
    EXPECT_EQ(item.Icon(2), disabled) << "a new picture replaces only the normal icon";

    // setIcon(nullptr) also clears the derived icons, so the next Draw derives fresh ones from
    // second, as the colour check shows.
    item.setIcon(nullptr);
    EXPECT_EQ(item.Icon(0), nullptr);
    EXPECT_EQ(item.Icon(2), nullptr);
    item.setIcon(second);
    drawItem(item, 2, 1);
    ASSERT_NE(item.Icon(2), nullptr);
    EXPECT_NE(item.Icon(2), disabled);
    EXPECT_EQ(hrvtest::rgbAt(item.Icon(2), 5, 5), 0x204080u);
}

TEST(ToolbarItem, WithoutAnIconOnlyTheLabelIsDrawn)
{
    ICToolbarItem item;
    item.Label = kWide;
    item.Left = 13;
    for (int state : {0, 1, 2}) {
        QImage img;
        // Without an icon, mode 1 must not throw in any state and still draws a label at grey 100
        // or darker.
        ASSERT_NO_THROW(img = drawItem(item, state, 1)) << state;
        EXPECT_LE(darkestBelow(img, 30), 100 + kInk) << state;
    }
    ASSERT_NO_THROW(drawItem(item, 0, 4));
    ASSERT_NO_THROW(drawItem(item, 0, 2));
}

TEST(ToolbarItem, CloseDropsEveryIcon)
{
    ICToolbarItem item;
    item.setIcon(solid(32, 32, Color(0xFF0000)));
    item.Close();
    EXPECT_EQ(item.Icon(0), nullptr);
    EXPECT_EQ(item.WidthForDisplayMode(2), 32);
    EXPECT_EQ(item.WidthForDisplayMode(4), 20);
    // Modes 2 and 4 still return their fixed widths after Close, while mode 1, Draw and setIcon
    // throw OutOfBoundsException.
    EXPECT_THROW(item.WidthForDisplayMode(1), fw::OutOfBoundsException);
    Picture target(10, 10);
    EXPECT_THROW(item.Draw(target.Graphics(), 0, 1), fw::OutOfBoundsException);
    EXPECT_THROW(item.setIcon(nullptr), fw::OutOfBoundsException);
}
