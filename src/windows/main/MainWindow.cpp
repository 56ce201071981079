#include "windows/main/MainWindow.h"

#include "app/App.h"
#include "app/MainMenu.h"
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
    SetMenuBar(&MainMenu::Instance());
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
}

void MainWindow::OnOpen()
{
    App::Instance().AllowAutoQuit = true;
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
