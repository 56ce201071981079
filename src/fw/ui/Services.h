#pragma once

// The window layer's outside effects, each a service in the one shape of
// fw/core/Service.h: an interface with its standard implementation,
// reached through Interface::Current() or the convenience calls below, and
// replaced only through fw::ServiceScope (fw/core/ServiceScope.h), which
// puts the previous one back when it ends. Tests use the doubles of
// tests/support/UiTestServices.h, which install themselves while they live.

#include "fw/core/FolderItem.h"
#include "fw/core/SaveLocationService.h"
#include "fw/core/Service.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <Qt>

#include <memory>

namespace fw {

class Graphics;
class MenuItem;
class MessageService;
class Window;

// A two-button alert: the action button answers true, the cancel button false.
struct AlertRequest {
    QString text;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString cancelCaption = QStringLiteral("Cancel");
    bool actionIsDefault = true;
};

class AlertService : public Service<AlertService> {
public:
    virtual bool Ask(const AlertRequest& request) = 0;
    static AlertService& Standard(); // a modal QMessageBox
};

// Open and save dialogs. Paths are native; an empty path is a cancel.
// filter names a registered file type ("TextSpreadsheet"), empty for any file.
class FileDialogService : public Service<FileDialogService> {
public:
    virtual QString GetOpenFile(const QString& filter) = 0;
    // The standard one shows the request's title, prompt (as the name
    // field's label) and button captions, modal within request.parent's
    // window when there is one; an empty path when cancelled.
    virtual QString SaveAs(const SaveLocationRequest& request) = 0;
    static FileDialogService& Standard(); // QFileDialog
};

class UrlService : public Service<UrlService> {
public:
    virtual void ShowURL(const QString& url) = 0;
    static UrlService& Standard(); // the default browser
};

class KeyboardService : public Service<KeyboardService> {
public:
    virtual Qt::KeyboardModifiers Modifiers() = 0;
    static KeyboardService& Standard(); // the keyboard's state right now
};

class BeepService : public Service<BeepService> {
public:
    virtual void Beep() = 0;
    static BeepService& Standard();
};

// Chooses an item of a contextual menu; nullptr when the menu was dismissed.
class ContextMenuService : public Service<ContextMenuService> {
public:
    virtual MenuItem* Choose(MenuItem& root, QPoint globalPos) = 0;
    static ContextMenuService& Standard(); // a QMenu at the position
};

// Runs a modal window until it closes. The standard runner spins a local
// event loop; a test runner can drive the window instead.
class ModalRunner : public Service<ModalRunner> {
public:
    virtual void Run(Window& window) = 0;
    static ModalRunner& Standard();
};

// The print dialog. Open answers the first page of a print job as a surface
// in points (72 per inch), or nullptr when the user cancelled; the surface's
// NextPage starts a new page and the job ends when the surface is released.
class PrinterService : public Service<PrinterService> {
public:
    virtual std::unique_ptr<Graphics> Open() = 0;
    static PrinterService& Standard(); // QPrintDialog
};

// Stands in for the printer where no dialog can be shown: every job is
// written to one PDF file, replaced by the next job, on Letter paper with a
// printable area of 576 x 756 points.
class PdfPrinter : public PrinterService {
public:
    explicit PdfPrinter(const QString& path) : mPath(path) {}
    std::unique_ptr<Graphics> Open() override;
    QString Path() const { return mPath; }

private:
    QString mPath;
};

// The folder that pictures and the help book are loaded from.
class ResourcesService : public Service<ResourcesService> {
public:
    virtual QString Folder() = 0;
    static ResourcesService& Standard(); // <exe dir>/resources
};

// The modal message box, for the program to install as its MsgBox service.
MessageService& MessageBoxes();

// Convenience calls on the services in force.
bool TwoButtonAlert(const QString& text, const QString& explanation,
                    const QString& actionCaption, const QString& cancelCaption,
                    bool actionIsDefault = true);
// A nil FolderItem when the user cancelled.
FolderItem GetOpenFolderItem(const QString& filter = QString());
FolderItem SaveAsDialog(const QString& suggestedName, const QString& filter = QString());
FolderItem SaveAsDialog(const SaveLocationRequest& request);
void ShowURL(const QString& url);
void Beep();
bool ShiftKey();
bool ControlKey();
bool OptionKey(); // Alt
bool CommandKey(); // same as ControlKey on this platform
std::unique_ptr<Graphics> OpenPrinterDialog();

QString ResourcesFolder();
// Null image when the file is missing or unreadable.
QImage LoadResourceImage(const QString& name);
// Empty text when the file is missing; read as UTF-8.
QString LoadResourceText(const QString& name);

} // namespace fw
