#include "help/HelpWindow.h"

namespace {

std::weak_ptr<HelpWindow> gOpen;

const fw::WindowLayout kWindow = {
    .title = "Horavel Help",
    .width = 500,
    .height = 400,
    .resizable = true,
    .placement = fw::Window::kMainScreen,
};

const std::vector<fw::ControlRecord> kControls = {
    {.name = "TopicText", .cls = "Label", .left = 20, .top = 20, .width = 460, .height = 360,
     .locks = {.right = true, .bottom = true},
     .text = "The help topics are not available yet.", .settings = {{"Multiline", true}}},
};

} // namespace

std::shared_ptr<HelpWindow> HelpWindow::Instance()
{
    if (auto open = gOpen.lock(); open && open->IsOpen())
        return open;
    auto w = fw::New<HelpWindow>();
    gOpen = w;
    return w;
}

HelpWindow::HelpWindow() : fw::Window(kWindow, kControls) {}
