#include "app/AboutWindow.h"

#include "app/ICAboutBoxKit.h"
#include "app/MainMenu.h"
#include "fw/ui/Application.h"

namespace {

const fw::WindowLayout kWindow = {
    .width = 285,
    .height = 179,
    .placement = fw::Window::kMainScreen,
};

const std::vector<fw::ControlRecord> kControls = {
    {.name = "StaticAppName", .cls = "Label", .left = 20, .top = 90, .width = 245, .height = 20,
     .text = "Application Name", .bold = true,
     .settings = {{"TextAlignment", 2}}},
    {.name = "IconView", .cls = "ImageWell", .left = 110, .top = 14, .width = 64, .height = 64},
    {.name = "StaticCopyright", .cls = "Label", .left = 0, .top = 150, .width = 285,
     .height = 16, .text = "Copyright", .font = "SmallSystem",
     .settings = {{"TextAlignment", 2}}},
    {.name = "StaticText1", .cls = "Label", .left = 20, .top = 118, .width = 245, .height = 20,
     .font = "SmallSystem", .settings = {{"TextAlignment", 2}}},
};

} // namespace

AboutWindow::AboutWindow(fw::Window* owner) : fw::Window(kWindow, kControls)
{
    SetOwner(owner);
    // StaticText1's Open handler is where the version text comes from, because the layout gives
    // that label no text.
    StaticAppName().Open = [this] { StaticAppName_Open(); };
    StaticText1().Open = [this] { StaticText1_Open(); };
    // Close on the File menu closes this box, and OnEnableMenuItems keeps that item enabled for
    // it.
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
}

void AboutWindow::StaticAppName_Open()
{
    StaticAppName().SetBold(false);
}

QString AboutWindow::VersionText(int major, int minor, int bug, int stage, int nonRelease)
{
    QString shortForm = QString::number(major) + QLatin1Char('.') + QString::number(minor);
    QString suffix;
    switch (stage) {
    case 0:
        suffix = QStringLiteral("dr") + QString::number(nonRelease);
        break;
    case 1:
        suffix = QStringLiteral("a") + QString::number(nonRelease);
        break;
    case 2:
        suffix = QStringLiteral("b") + QString::number(nonRelease);
        break;
    default:
        break;
    }
    // With major 1, minor 8, bug 2, stage 1 and nonRelease 3 this gives "1.8 (1.8.2a3)". A stage
    // outside 0 to 2 adds no suffix and gives "1.8 (1.8.2)".
    return shortForm + QStringLiteral(" (") + shortForm + QLatin1Char('.') + QString::number(bug)
           + suffix + QLatin1Char(')');
}

void AboutWindow::StaticText1_Open()
{
    fw::Application* app = fw::Application::Instance();
    // Without an application object the label keeps its empty text.
    if (!app)
        return;
    StaticText1().SetText(VersionText(app->MajorVersion, app->MinorVersion, app->BugVersion,
                                      app->StageCode, app->NonReleaseVersion));
}

void AboutWindow::Setup(const fw::PicturePtr& icon, const QString& name, const QString& copyright)
{
    // A null icon leaves the image well empty.
    if (icon)
        IconView().SetImage(icon->Composite());
    StaticAppName().SetText(name);
    StaticCopyright().SetText(copyright);
    // A name "X" gives the title "About X".
    SetTitle(QStringLiteral("About ") + name);
}

bool AboutWindow::_FileClose_Action()
{
    Close();
    return true;
}

void AboutWindow::OnClose()
{
    ICAboutBoxKit::ICAboutWindowDidClose();
}

void AboutWindow::OnEnableMenuItems()
{
    if (fw::MenuItem* close = FileClose())
        close->SetEnabled(true);
}
