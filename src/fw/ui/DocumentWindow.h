#pragma once

#include "fw/ui/Window.h"

#include <QString>

namespace fw {

// A window that shows a data file.
class DocumentWindow : public Window {
public:
    // Native path of the file the window shows; empty until set.
    QString documentFile;
};

} // namespace fw
