#include "windows/main/MainWindow.h"

#include "app/App.h"
#include "app/MainMenu.h"
#include "model/HRVDocument.h"

void MainWindow::Layout()
{
    SetMenuBar(&MainMenu::Instance());
    ApplyLayout({.title = "Horavel",
                 .width = 560,
                 .height = 650,
                 .type = kDocument,
                 .closeBox = true,
                 .minimizeBox = true,
                 .maximizeBox = false,
                 .resizable = false,
                 .placement = 2,
                 .visible = true});
}

void MainWindow::AddMenuHandlers()
{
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
