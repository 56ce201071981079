#include "app/ICAboutBoxKit.h"

#include "app/AboutWindow.h"

namespace ICAboutBoxKit {

std::shared_ptr<AboutWindow> ICAboutBoxWindow;

void ICAboutShowStandardAbout(const fw::PicturePtr& icon, const QString& name,
                              const QString& copyright)
{
    if (ICAboutBoxWindow) {
        ICAboutBoxWindow->Show();
        return;
    }
    auto w = fw::New<AboutWindow>();
    ICAboutBoxWindow = w;
    w->Setup(icon, name, copyright);
    w->Show();
}

void ICAboutWindowDidClose()
{
    ICAboutBoxWindow.reset();
}

} // namespace ICAboutBoxKit
