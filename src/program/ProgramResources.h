#pragma once

#include "fw/ui/Picture.h"

#include <QString>

// The program's resource files, read from the resources folder beside the
// program on first use and kept for the run.

// "HelpBook.text": read once, whatever that read gave; a failed read is
// reported once (naming the file) and gives the empty text for the run.
QString HelpBook();
// "HRVIconPic.png", "newTimePic.png", "PrintIcon.png": a picture kept once
// loaded; while a load yields none, the next call tries again.
fw::PicturePtr HRVIconPic();
fw::PicturePtr newTimePic();
fw::PicturePtr PrintIcon();

// Forgets everything loaded (tests).
void ResetProgramResourcesForTesting();
