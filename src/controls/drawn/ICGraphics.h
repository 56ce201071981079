#pragma once

#include "fw/ui/Picture.h"

// Picture functions shared by the drawn controls.
namespace ICGraphics {

// A double-height picture (image above, its mask below) turned into a new
// picture of half the height (truncated) whose mask is the lower half, grey
// values as they are. The source is left alone. A null source raises
// fw::NilObjectException.
fw::PicturePtr PictureAndMask(const fw::PicturePtr& source);

} // namespace ICGraphics
