#pragma once

#include "fw/ui/Picture.h"

#include <QString>

#include <memory>

class AboutWindow;

// Keeps at most one about box open.
namespace ICAboutBoxKit {

// The about box that is open, or null.
extern std::shared_ptr<AboutWindow> ICAboutBoxWindow;

// Brings the open about box to the front, or makes, fills and shows one.
void ICAboutShowStandardAbout(const fw::PicturePtr& icon, const QString& name,
                              const QString& copyright);
// Forgets the open about box (its Close event calls this).
void ICAboutWindowDidClose();

} // namespace ICAboutBoxKit
