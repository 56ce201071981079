/*
 * Tests ICGraphics::PictureAndMask, which splits a picture into an image from its top half and a
 * mask from its bottom half, and returns a picture of half the height that carries that mask. The
 * helper builds such a source: columns striped red and green above, and a mask below that is black
 * on the left and white on the right. The tests compare sampled pixels with the source and check
 * that drawing honours the mask. They also check that odd heights are truncated, that results are
 * independent of each other and of the source, and that a null picture throws.
 */
#include "GuiTestSupport.h"

#include "controls/drawn/ICGraphics.h"
#include "fw/core/Exceptions.h"
#include "fw/ui/Graphics.h"

#include <gtest/gtest.h>

using fw::Color;
using fw::Picture;
using fw::PicturePtr;

namespace {

// Rows 0..h-1 striped red and green by column, rows h..2h-1 the mask: black
// on the left half, white on the right.
PicturePtr doubleHeight(int w, int h)
{
    PicturePtr src = Picture::New(w, 2 * h);
    fw::Graphics& g = src->Graphics();
    for (int x = 0; x < w; ++x) {
        g.SetForeColor(x % 2 ? Color(0xFF0000) : Color(0x00FF00));
        g.FillRect(x, 0, 1, h);
    }
    g.SetForeColor(Color(0x000000));
    g.FillRect(0, h, w / 2, h);
    g.SetForeColor(Color(0xFFFFFF));
    // w - w / 2 covers the remaining columns when w is odd; for example, w = 5 gives a black part
    // 2 wide and a white part 3 wide.
    g.FillRect(w / 2, h, w - w / 2, h);
    return src;
}

} // namespace

TEST(PictureAndMask, SplitsImageAndMask)
{
    PicturePtr src = doubleHeight(32, 32);
    PicturePtr pic = ICGraphics::PictureAndMask(src);
    ASSERT_EQ(pic->Width(), 32);
    ASSERT_EQ(pic->Height(), 32);
    ASSERT_TRUE(pic->HasMask());
    PicturePtr mask = pic->Mask(false);
    for (int y : {0, 15, 31})
        for (int x : {0, 1, 15, 16, 31}) {
            EXPECT_EQ(hrvtest::rgbAt(pic, x, y), hrvtest::rgbAt(src, x, y)) << x << "," << y;
            // Mask pixel (x, y) must equal source pixel (x, y + 32), the same position in the
            // lower half.
            EXPECT_EQ(hrvtest::rgbAt(mask, x, y), hrvtest::rgbAt(src, x, y + 32)) << x << "," << y;
        }
    // Drawn, the mask lets the background through on the right half.
    Picture target(32, 32);
    target.Graphics().SetForeColor(Color(0x0000FF));
    target.Graphics().FillRect(0, 0, 32, 32);
    target.Graphics().DrawPicture(pic, 0, 0);
    // Column 3 is odd, so it is red, and its mask is black, so the picture covers the blue fill
    // there; column 20 has a white mask, so the blue shows through.
    EXPECT_EQ(target.Image().pixel(3, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target.Image().pixel(20, 10) & 0xFFFFFF, 0x0000FFu);
}

TEST(PictureAndMask, MaskGreysAreTakenAsTheyAre)
{
    // 0x969696 is a mid grey, used to show that mask values are copied unchanged rather than
    // forced to black or white.
    for (QRgb grey : {0x000000u, 0xFFFFFFu, 0x969696u}) {
        PicturePtr src = Picture::New(8, 8);
        src->Graphics().SetForeColor(Color(grey));
        // Only rows 4..7 are filled, so the whole mask half has the tested grey.
        src->Graphics().FillRect(0, 4, 8, 4);
        PicturePtr mask = ICGraphics::PictureAndMask(src)->Mask(false);
        ASSERT_NE(mask, nullptr);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(hrvtest::rgbAt(mask, x, y), grey);
    }
}

TEST(PictureAndMask, OddHeightTruncates)
{
    PicturePtr pic = ICGraphics::PictureAndMask(doubleHeight(10, 16));
    EXPECT_EQ(pic->Height(), 16);
    // Height 33 halves to 16 by integer division and the extra row is dropped; height 1 gives a
    // picture of height 0.
    PicturePtr src = Picture::New(10, 33);
    PicturePtr odd = ICGraphics::PictureAndMask(src);
    EXPECT_EQ(odd->Width(), 10);
    EXPECT_EQ(odd->Height(), 16);
    EXPECT_EQ(ICGraphics::PictureAndMask(Picture::New(5, 1))->Height(), 0);
}

TEST(PictureAndMask, ResultsAreIndependent)
{
    PicturePtr src = doubleHeight(16, 16);
    PicturePtr a = ICGraphics::PictureAndMask(src);
    PicturePtr b = ICGraphics::PictureAndMask(src);
    // Writing into a's image and mask must not show in b or src, so each call has to produce fresh
    // pictures.
    a->RGBSurface().SetPixel(0, 0, Color(0x123456));
    a->Mask(false)->RGBSurface().SetPixel(0, 0, Color(0x777777));
    EXPECT_EQ(hrvtest::rgbAt(b, 0, 0), 0x00FF00u);
    EXPECT_EQ(hrvtest::rgbAt(b->Mask(false), 0, 0), 0x000000u);
    EXPECT_EQ(hrvtest::rgbAt(src, 0, 0), 0x00FF00u);
    // The call must not attach a mask to the source either.
    EXPECT_FALSE(src->HasMask());
}

TEST(PictureAndMask, NoPictureIsANilObjectError)
{
    EXPECT_THROW(ICGraphics::PictureAndMask(nullptr), fw::NilObjectException);
}
