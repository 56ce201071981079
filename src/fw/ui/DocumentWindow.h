#pragma once

#include "fw/core/FolderItem.h"
#include "fw/ui/Window.h"

namespace fw {

// A window that shows a data file.
class DocumentWindow : public Window {
public:
    using Window::Window;

    // The file the window shows; nil until set.
    FolderItem documentFile;
};

} // namespace fw
