#pragma once

// Every outside effect of the window layer goes through one of these small
// services, so tests can answer dialogs, record web addresses and hold the
// keyboard state. Each Set* call installs a service (not owned); nullptr
// restores the standard one. ServiceScope installs one for a block.

#include "fw/core/FolderItem.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <Qt>

#include <functional>

namespace fw {

class MenuItem;
class Window;

// A two-button alert: the action button answers true, the cancel button false.
struct AlertRequest {
    QString text;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString cancelCaption = QStringLiteral("Cancel");
    bool actionIsDefault = true;
};

class AlertService {
public:
    virtual ~AlertService() = default;
    virtual bool Ask(const AlertRequest& request) = 0;
};

// Open and save dialogs. Paths are native; an empty path is a cancel.
// filter names a registered file type ("TextSpreadsheet"), empty for any file.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString GetOpenFile(const QString& filter) = 0;
    virtual QString SaveAs(const QString& suggestedName, const QString& filter) = 0;
};

class UrlService {
public:
    virtual ~UrlService() = default;
    virtual void ShowURL(const QString& url) = 0;
};

class KeyboardService {
public:
    virtual ~KeyboardService() = default;
    virtual Qt::KeyboardModifiers Modifiers() = 0;
};

class BeepService {
public:
    virtual ~BeepService() = default;
    virtual void Beep() = 0;
};

// Chooses an item of a contextual menu; nullptr when the menu was dismissed.
class ContextMenuService {
public:
    virtual ~ContextMenuService() = default;
    virtual MenuItem* Choose(MenuItem& root, QPoint globalPos) = 0;
};

// Runs a modal window until it closes. The standard runner spins a local
// event loop; a test runner can drive the window instead.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual void Run(Window& window) = 0;
};

// Printing: filled in by the printing layer.
class PrinterService {
public:
    virtual ~PrinterService() = default;
};

AlertService& Alerts();
void SetAlerts(AlertService* service);
FileDialogService& FileDialogs();
void SetFileDialogs(FileDialogService* service);
UrlService& Urls();
void SetUrls(UrlService* service);
KeyboardService& KeyboardState();
void SetKeyboardState(KeyboardService* service);
BeepService& Beeper();
void SetBeeper(BeepService* service);
ContextMenuService& ContextMenus();
void SetContextMenus(ContextMenuService* service);
ModalRunner& Modals();
void SetModals(ModalRunner* service);
PrinterService* Printers();
void SetPrinters(PrinterService* service);

// Installs the modal message box as the MsgBox presenter.
void InstallMessageBoxPresenter();

// Convenience calls on the services.
bool TwoButtonAlert(const QString& text, const QString& explanation,
                    const QString& actionCaption, const QString& cancelCaption,
                    bool actionIsDefault = true);
// A nil FolderItem when the user cancelled.
FolderItem GetOpenFolderItem(const QString& filter = QString());
FolderItem SaveAsDialog(const QString& suggestedName, const QString& filter = QString());
void ShowURL(const QString& url);
void Beep();
bool ShiftKey();
bool ControlKey();
bool OptionKey(); // Alt
bool CommandKey(); // same as ControlKey on this platform

// Resources: files in the resources folder, by default <exe dir>/resources.
QString ResourcesFolder();
void SetResourcesFolder(const QString& path); // empty restores the default
// Null image when the file is missing or unreadable.
QImage LoadResourceImage(const QString& name);
// Empty text when the file is missing; read as UTF-8.
QString LoadResourceText(const QString& name);

// Installs a service for the life of the scope, then puts the earlier one back.
template <class Service>
class ServiceScope {
public:
    using Getter = Service& (*)();
    using Setter = void (*)(Service*);
    ServiceScope(Service* service, Getter get, Setter set) : mSet(set), mOld(&get())
    {
        mSet(service);
    }
    ~ServiceScope() { mSet(mOld); }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

private:
    Setter mSet;
    Service* mOld;
};

} // namespace fw
