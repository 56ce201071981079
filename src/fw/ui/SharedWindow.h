#pragma once

// A window of which at most one exists (the help, statistics and job
// delete windows): its accessor answers the open one, or makes a new one.
//
//     std::shared_ptr<HelpWindow> HelpWindow() { return fw::Instance<HelpWindow>(); }
//
// Making one runs fw::New: the window is built and its Open events have
// run when Instance returns. Once it has closed, the next call makes a new
// window.

#include "fw/ui/Application.h"
#include "fw/ui/Window.h"

#include <memory>

namespace fw {

// The open window of class W, or nullptr.
template <class W>
std::shared_ptr<W> OpenInstance()
{
    if (Application* app = Application::Instance()) {
        for (int i = 0; i < app->WindowCount(); ++i) {
            Window* w = app->WindowAt(i);
            if (w && w->IsOpen())
                if (auto* found = dynamic_cast<W*>(w))
                    return std::static_pointer_cast<W>(found->shared_from_this());
        }
    }
    return nullptr;
}

template <class W>
std::shared_ptr<W> Instance()
{
    if (auto open = OpenInstance<W>())
        return open;
    return New<W>();
}

} // namespace fw
