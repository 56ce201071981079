#include "windows/main/MainWindow.h"

#include "fw/ui/Application.h"
#include "model/HRVDocument.h"

namespace {

const fw::WindowLayout kWindow = {
    .title = "Horavel",
    .width = 560,
    .height = 650,
    .placement = fw::Window::kMainScreen,
};

} // namespace

MainWindow::MainWindow() : fw::DocumentWindow(kWindow)
{
    // The application's one menu bar, shared by every document window.
    if (fw::Application* app = fw::Application::Instance())
        SetMenuBar(app->MenuBar());
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
}

void MainWindow::OnOpen()
{
    if (fw::Application* app = fw::Application::Instance())
        app->AllowAutoQuit = true;
}

void MainWindow::OpenFile(const std::shared_ptr<HRVDocument>& document)
{
    mDocument = document;
}

bool MainWindow::_FileClose_Action()
{
    Close();
    return true;
}

void MainWindow::OnClose()
{
    if (mDocument)
        mDocument->Close();
}
