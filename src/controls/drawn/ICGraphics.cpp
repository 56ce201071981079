/*
 * Splits a double-height picture into a new picture of its upper half, whose mask is drawn from
 * the lower half; a source 65 rows high gives a result 32 rows high.
 */
#include "controls/drawn/ICGraphics.h"

#include "fw/core/Exceptions.h"
#include "fw/ui/Graphics.h"

namespace ICGraphics {

fw::PicturePtr PictureAndMask(const fw::PicturePtr& source)
{
    if (!source)
        throw fw::NilObjectException("PictureAndMask: no picture");
    const int W = source->Width();
    const int H = source->Height();
    const double h = H / 2.0;

    fw::PicturePtr result = fw::Picture::New(W, H / 2, 32);
    result->Graphics().DrawPicture(source, 0, 0, W, h, 0, 0, W, h);
    fw::PicturePtr mask = result->Mask(true);
    mask->Graphics().DrawPicture(source, 0, 0, W, h, 0, h, W, h);
    return result;
}

} // namespace ICGraphics
