#include "help/HelpWindow.h"

namespace {

std::weak_ptr<HelpWindow> gOpen;

} // namespace

std::shared_ptr<HelpWindow> HelpWindow::Instance()
{
    if (auto open = gOpen.lock(); open && open->IsOpen())
        return open;
    auto w = fw::New<HelpWindow>();
    gOpen = w;
    return w;
}

void HelpWindow::Layout()
{
    ApplyLayout({.title = "Horavel Help",
                 .width = 500,
                 .height = 400,
                 .type = kDocument,
                 .closeBox = true,
                 .resizable = true,
                 .placement = 2,
                 .visible = true});
}

void HelpWindow::CreateControls()
{
    BuildControls({{.name = "TopicText",
                    .cls = "Label",
                    .left = 20,
                    .top = 20,
                    .width = 460,
                    .height = 360,
                    .locks = {.left = true, .top = true, .right = true, .bottom = true},
                    .text = "The help topics are not available yet.",
                    .settings = {{"Multiline", true}}}});
}
