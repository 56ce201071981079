/*
 * Holds one toolbar button and draws it in several display modes. mIcon keeps one picture per
 * state: normal, pressed and disabled. Draw derives the pressed and disabled pictures from the
 * normal one through DrawPressed and DrawDisabled the first time it needs them. Close empties
 * mIcon; after that, requireIconSet makes setIcon, Draw and label-mode width queries throw, and
 * Icon returns nullptr.
 */
#include "controls/drawn/ICToolbarItem.h"

#include "controls/drawn/ICToolbarKit.h"
#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "fw/ui/Graphics.h"

#include <cmath>

ICToolbarItem::ICToolbarItem() : mIcon(3) {}

ICToolbarItem::~ICToolbarItem() = default;

void ICToolbarItem::requireIconSet() const
{
    if (mIcon.size() < 3)
        throw fw::OutOfBoundsException("toolbar item used after Close");
}

fw::PicturePtr ICToolbarItem::Icon(int state) const
{
    if (state < 0 || std::size_t(state) >= mIcon.size())
        return nullptr;
    return mIcon[std::size_t(state)];
}

void ICToolbarItem::setIcon(const fw::PicturePtr& icon)
{
    requireIconSet();
    if (!icon)
        mIcon.assign(3, nullptr);
    mIcon[0] = icon;
}

qint64 ICToolbarItem::WidthForDisplayMode(int mode)
{
    // Modes 4 and 2 have fixed widths; other modes take the larger of the icon width and the
    // truncated label width, so a label of 41.7 beside a 32-pixel icon gives 41.
    if (mode == 4)
        return 20;
    if (mode == 2)
        return 32;
    requireIconSet();
    // A 1×1 scratch picture supplies a Graphics for measuring in the label font.
    fw::Picture scratch(1, 1, 1);
    fw::Graphics& g = scratch.Graphics();
    g.SetTextFont(ICToolbarKit::ICToolbarLabelTextFont());
    g.SetTextSize(ICToolbarKit::ICToolbarLabelTextSize());
    const qint64 wi = mIcon[0] ? mIcon[0]->Width() : 0;
    const qint64 wl = qint64(std::trunc(g.StringWidth(Label)));
    return wl >= wi ? wl : wi;
}

void ICToolbarItem::Draw(fw::Graphics& g, int state, int mode)
{
    requireIconSet();
    // Out-of-range states fall back to normal, which keeps the mIcon index below within its three
    // slots.
    if (state < 0 || state > 2)
        state = kNormal;
    const fw::PicturePtr normal = mIcon[0];
    // A missing picture leaves the label to stand alone.
    const double c = normal ? normal->Width() : 0;
    if (normal) {
        if (state == kDisabled && !mIcon[2])
            CreateDisabledIcon(normal);
        if (state == kPressed && !mIcon[1])
            CreatePressedIcon(normal);
    }
    const fw::PicturePtr p = normal ? mIcon[std::size_t(state)] : nullptr;

    double v = c;
    // Only modes 1 and 3 show the label; there v becomes the label width and the icon is centred
    // over it, while elsewhere v stays the icon width.
    if (mode == 1 || mode == 3) {
        g.SetTextFont(ICToolbarKit::ICToolbarLabelTextFont());
        g.SetTextSize(ICToolbarKit::ICToolbarLabelTextSize());
        v = std::trunc(g.StringWidth(Label));
    }

    if (p) {
        // Mode 1 puts the icon at y 6 and mode 2 at y 4; mode 4 shrinks a 32×32 source area to
        // 16×16, and mode 3 shows no icon.
        if (mode == 1)
            g.DrawPicture(p, Left + v / 2 - c / 2, 6);
        else if (mode == 2)
            g.DrawPicture(p, Left + v / 2 - c / 2, 4);
        else if (mode == 4)
            g.DrawPicture(p, Left + v / 2 - 8, 6, 16, 16, 0, 0, 32, 32);
    }

    if (mode == 1 || mode == 3) {
        const double y = g.Height() - g.TextHeight() / 2;
        // A pressed label first gets a grey copy one pixel lower, beneath the black text.
        if (state == kPressed) {
            g.SetForeColor(fw::Color(0x555555));
            g.DrawString(Label, Left, y + 1);
        }
        g.SetForeColor(state == kDisabled ? fw::RGB(100, 100, 100) : fw::Color(0x000000));
        g.DrawString(Label, Left, y);
    }
}

void ICToolbarItem::CreatePressedIcon(const fw::PicturePtr& icon)
{
    requireIconSet();
    fw::PicturePtr p = DrawPressed(icon);
    p->SetTransparent(icon->Transparent());
    mIcon[1] = p;
}

void ICToolbarItem::CreateDisabledIcon(const fw::PicturePtr& icon)
{
    requireIconSet();
    fw::PicturePtr p = DrawDisabled(icon);
    p->SetTransparent(icon->Transparent());
    mIcon[2] = p;
}

fw::PicturePtr ICToolbarItem::DrawPressed(const fw::PicturePtr& icon)
{
    if (!icon)
        throw fw::NilObjectException("no icon");
    fw::PicturePtr P = fw::Picture::New(32, 32, 32);
    P->Graphics().DrawPicture(icon, 0, 0);
    fw::RGBSurface& S = P->RGBSurface();
    const fw::Color white(0xFFFFFF);
    for (int x = 0; x < P->Width(); ++x) {
        for (int y = 0; y < P->Height(); ++y) {
            const fw::Color c = S.Pixel(x, y);
            // Non-white pixels drop to three fifths per channel, so (200,100,50) becomes
            // (120,60,30).
            if (c != white)
                S.SetPixel(x, y, fw::RGB(c.Red() * 3 / 5, c.Green() * 3 / 5, c.Blue() * 3 / 5));
            fw::BackgroundTask();
        }
        fw::BackgroundTask();
    }
    P->Mask(true)->Graphics().DrawPicture(icon->Mask(true), 0, 0);
    return P;
}

fw::PicturePtr ICToolbarItem::DrawDisabled(const fw::PicturePtr& icon)
{
    if (!icon)
        throw fw::NilObjectException("no icon");
    fw::PicturePtr P = fw::Picture::New(32, 32, 32);
    P->Graphics().DrawPicture(icon, 0, 0);
    fw::PicturePtr mask = P->Mask(true);
    mask->Graphics().DrawPicture(icon->Mask(true), 0, 0);
    std::vector<int> map(256);
    for (int i = 0; i < 256; ++i) {
        // Mask values below 150 are raised to 150 and the rest are kept, so 0 becomes 150 and 200
        // stays 200.
        map[std::size_t(i)] = i < 150 ? 150 : i;
        fw::BackgroundTask();
    }
    // Our masks always offer pixel access.
    mask->RGBSurface().Transform(map);
    return P;
}

void ICToolbarItem::Close()
{
    mIcon.clear();
}
