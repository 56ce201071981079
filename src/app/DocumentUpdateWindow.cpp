/*
 * Builds the modal conversion prompt and keeps at most one open at a time through a weak pointer.
 * Instance reuses the prompt while it is still open and otherwise makes a fresh hidden one.
 * ShouldUpdate shows it modally and, once ShowModal returns, answers the choice the buttons stored
 * in mUpdate.
 */
#include "app/DocumentUpdateWindow.h"

#include <QApplication>
#include <QStyle>

namespace {

// The pointer is weak, so a closed prompt that nothing else holds is freed instead of kept for
// reuse.
std::weak_ptr<DocumentUpdateWindow> gOpen;

const fw::WindowLayout kWindow = {
    .title = "Document Update",
    .width = 400,
    .height = 200,
    .type = fw::Window::kModalDialog,
    .closeBox = false,
    .placement = fw::Window::kMainScreen,
    .visible = false,
};

const std::vector<fw::ControlRecord> kControls = {
    {.name = "PushButton1", .cls = "PushButton", .left = 300, .top = 160, .width = 80,
     .height = 20, .text = "Update", .settings = {{"Default", true}}},
    {.name = "PushButton2", .cls = "PushButton", .left = 208, .top = 160, .width = 80,
     .height = 20, .text = "Cancel"},
    {.name = "Canvas1", .cls = "ImageWell", .left = 20, .top = 14, .width = 32, .height = 32},
    {.name = "StaticText1", .cls = "Label", .left = 64, .top = 14, .width = 316, .height = 20,
     .text = "New document format required.", .bold = true},
    {.name = "StaticText2", .cls = "Label", .left = 64, .top = 78, .width = 310, .height = 55,
     .text = "The document can be opened, however it must be converted to our current "
             "version.  A backup copy of your document will be saved in the same folder, "
             "with a \"~\" before the file name.",
     .font = "SmallSystem", .settings = {{"Multiline", true}}},
    {.name = "StaticText3", .cls = "Label", .left = 64, .top = 46, .width = 310, .height = 20,
     .text = "Do you want to \"Update\" this file?"},
};

} // namespace

std::shared_ptr<DocumentUpdateWindow> DocumentUpdateWindow::Instance()
{
    // A prompt that still exists but has closed is not reused, so a new one starts with mUpdate
    // false.
    if (auto open = gOpen.lock(); open && open->IsOpen())
        return open;
    auto w = fw::New<DocumentUpdateWindow>();
    gOpen = w;
    return w;
}

DocumentUpdateWindow::DocumentUpdateWindow() : fw::Window(kWindow, kControls)
{
    // The system's caution icon.
    Canvas1().SetImage(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32).toImage());
    PushButton1().Action = [this] { PushButton1_Action(); };
    PushButton2().Action = [this] { PushButton2_Action(); };
}

bool DocumentUpdateWindow::ShouldUpdate()
{
    ShowModal();
    // A reused prompt that was answered before still holds that answer until a button sets a new
    // one.
    return mUpdate;
}

void DocumentUpdateWindow::PushButton1_Action()
{
    // The answer is stored before Close so it is in place when ShouldUpdate reads it.
    mUpdate = true;
    Close();
}

void DocumentUpdateWindow::PushButton2_Action()
{
    mUpdate = false;
    Close();
}
