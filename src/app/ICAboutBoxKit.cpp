#include "app/ICAboutBoxKit.h"

#include "app/AboutWindow.h"
#include "fw/ui/Application.h"
#include "fw/ui/DocumentWindow.h"

namespace ICAboutBoxKit {
namespace {

// The frontmost window that shows a data file: the main window the about
// box was asked for from.
fw::Window* frontDocumentWindow()
{
    fw::Application* app = fw::Application::Instance();
    for (int i = 0; app && i < app->WindowCount(); ++i) {
        fw::Window* w = app->WindowAt(i);
        if (w->IsOpen() && w->Visible() && dynamic_cast<fw::DocumentWindow*>(w))
            return w;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<AboutWindow> ICAboutBoxWindow;

void ICAboutShowStandardAbout(const fw::PicturePtr& icon, const QString& name,
                              const QString& copyright)
{
    if (ICAboutBoxWindow) {
        ICAboutBoxWindow->Show();
        return;
    }
    auto w = fw::New<AboutWindow>(frontDocumentWindow());
    ICAboutBoxWindow = w;
    w->Setup(icon, name, copyright);
    w->Show();
}

void ICAboutWindowDidClose()
{
    ICAboutBoxWindow.reset();
}

} // namespace ICAboutBoxKit
