#include "app/FileDoctorWindow.h"

#include "fw/core/MessageService.h"
#include "fw/ui/Application.h"
#include "fw/ui/DocumentWindow.h"
#include "fw/ui/Services.h"
#include "model/HRVDocument.h"

namespace {

const fw::WindowLayout kWindow = {
    .title = "Horavel File Doctor",
    .width = 600,
    .height = 400,
    .resizable = true,
};

const std::vector<fw::ControlRecord> kControls = {
    {.name = "SelectFileButton", .cls = "PushButton", .left = 500, .top = 14, .width = 80,
     .height = 20, .text = "Choose..."},
    {.name = "FilePathLabel", .cls = "Label", .left = 20, .top = 14, .width = 468, .height = 20,
     .text = "no file selected"},
    {.name = "PushButton1", .cls = "PushButton", .left = 20, .top = 46, .width = 141,
     .height = 20, .text = "Quick Repair"},
};

const QString kNoFile = QStringLiteral("no file selected");

// A main window showing the file, if any.
bool fileIsOpenInAWindow(const fw::FolderItem& file)
{
    fw::Application* app = fw::Application::Instance();
    for (int i = 0; app && i < app->WindowCount(); ++i) {
        auto* w = dynamic_cast<fw::DocumentWindow*>(app->WindowAt(i));
        if (w && !w->documentFile.isNull() && w->documentFile == file)
            return true;
    }
    return false;
}

} // namespace

FileDoctorWindow::FileDoctorWindow() : fw::Window(kWindow, kControls)
{
    SelectFileButton().Action = [this] { SelectFileButton_Action(); };
    PushButton1().Action = [this] { PushButton1_Action(); };
}

void FileDoctorWindow::SelectFileButton_Action()
{
    selectedFile = fw::GetOpenFolderItem(QString());
    FilePathLabel().SetText(selectedFile.isNull() ? kNoFile : selectedFile.NativePath());
}

void FileDoctorWindow::PushButton1_Action()
{
    // Nothing to read without a chosen file.
    if (selectedFile.isNull())
        return;
    // Two documents on one file would write over each other's blocks.
    if (fileIsOpenInAWindow(selectedFile)) {
        fw::MsgBox(QStringLiteral("This file is open in a window. Close that window first, "
                                  "then repair the file."));
        return;
    }
    // The document of an earlier repair goes first, and with it any hold
    // it still has on its file.
    databaseDocument.reset();
    databaseDocument = std::make_shared<HRVDocument>();
    databaseDocument->repairMode = true;
    // The repair takes the file's lock like any document: another program
    // or window holding the file is told of by the store, and nothing is
    // read or repaired. What the opening repairs is written and synced by
    // then, so the window lets the file go; it keeps the document.
    databaseDocument->Open(selectedFile);
    databaseDocument->Close();
}
