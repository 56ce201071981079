#include "fw/ui/Services.h"

#include "fw/core/MessageService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace fw {

// Defined beside the classes they need.
ModalRunner& StandardModalRunner();
MenuItem* ChooseFromQMenu(MenuItem& root, QPoint globalPos);
QString FileTypeFilter(const QString& typeName);

namespace {

class StandardAlerts final : public AlertService {
public:
    bool Ask(const AlertRequest& r) override
    {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), r.text);
        box.setInformativeText(r.explanation);
        QPushButton* action = box.addButton(r.actionCaption, QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(r.cancelCaption, QMessageBox::RejectRole);
        box.setDefaultButton(r.actionIsDefault ? action : cancel);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == action;
    }
};

class StandardFileDialogs final : public FileDialogService {
public:
    QString GetOpenFile(const QString& filter) override
    {
        return QDir::toNativeSeparators(
            QFileDialog::getOpenFileName(nullptr, QString(), QString(), FileTypeFilter(filter)));
    }
    QString SaveAs(const QString& suggestedName, const QString& filter) override
    {
        return QDir::toNativeSeparators(QFileDialog::getSaveFileName(
            nullptr, QString(), suggestedName, FileTypeFilter(filter)));
    }
};

class StandardUrls final : public UrlService {
public:
    void ShowURL(const QString& url) override { QDesktopServices::openUrl(QUrl(url)); }
};

class StandardKeyboard final : public KeyboardService {
public:
    Qt::KeyboardModifiers Modifiers() override
    {
        return QGuiApplication::queryKeyboardModifiers();
    }
};

class StandardBeep final : public BeepService {
public:
    void Beep() override { QApplication::beep(); }
};

class StandardContextMenus final : public ContextMenuService {
public:
    MenuItem* Choose(MenuItem& root, QPoint globalPos) override
    {
        return ChooseFromQMenu(root, globalPos);
    }
};

class MessageBoxPresenter final : public MessagePresenter {
public:
    void Present(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text);
        box.exec();
    }
};

StandardAlerts gStdAlerts;
StandardFileDialogs gStdFiles;
StandardUrls gStdUrls;
StandardKeyboard gStdKeyboard;
StandardBeep gStdBeep;
StandardContextMenus gStdMenus;
MessageBoxPresenter gMessageBoxPresenter;

AlertService* gAlerts = nullptr;
FileDialogService* gFiles = nullptr;
UrlService* gUrls = nullptr;
KeyboardService* gKeyboard = nullptr;
BeepService* gBeep = nullptr;
ContextMenuService* gMenus = nullptr;
ModalRunner* gModals = nullptr;
PrinterService* gPrinters = nullptr;
QString gResources;

} // namespace

AlertService& Alerts() { return gAlerts ? *gAlerts : gStdAlerts; }
void SetAlerts(AlertService* s) { gAlerts = s; }
FileDialogService& FileDialogs() { return gFiles ? *gFiles : gStdFiles; }
void SetFileDialogs(FileDialogService* s) { gFiles = s; }
UrlService& Urls() { return gUrls ? *gUrls : gStdUrls; }
void SetUrls(UrlService* s) { gUrls = s; }
KeyboardService& KeyboardState() { return gKeyboard ? *gKeyboard : gStdKeyboard; }
void SetKeyboardState(KeyboardService* s) { gKeyboard = s; }
BeepService& Beeper() { return gBeep ? *gBeep : gStdBeep; }
void SetBeeper(BeepService* s) { gBeep = s; }
ContextMenuService& ContextMenus() { return gMenus ? *gMenus : gStdMenus; }
void SetContextMenus(ContextMenuService* s) { gMenus = s; }
ModalRunner& Modals() { return gModals ? *gModals : StandardModalRunner(); }
void SetModals(ModalRunner* s) { gModals = s; }
PrinterService* Printers() { return gPrinters; }
void SetPrinters(PrinterService* s) { gPrinters = s; }

void InstallMessageBoxPresenter()
{
    SetMessagePresenter(&gMessageBoxPresenter);
}

bool TwoButtonAlert(const QString& text, const QString& explanation,
                    const QString& actionCaption, const QString& cancelCaption,
                    bool actionIsDefault)
{
    AlertRequest r;
    r.text = text;
    r.explanation = explanation;
    r.actionCaption = actionCaption;
    r.cancelCaption = cancelCaption;
    r.actionIsDefault = actionIsDefault;
    return Alerts().Ask(r);
}

FolderItem GetOpenFolderItem(const QString& filter)
{
    return FolderItem(FileDialogs().GetOpenFile(filter));
}

FolderItem SaveAsDialog(const QString& suggestedName, const QString& filter)
{
    return FolderItem(FileDialogs().SaveAs(suggestedName, filter));
}

void ShowURL(const QString& url) { Urls().ShowURL(url); }
void Beep() { Beeper().Beep(); }
bool ShiftKey() { return KeyboardState().Modifiers().testFlag(Qt::ShiftModifier); }
bool ControlKey() { return KeyboardState().Modifiers().testFlag(Qt::ControlModifier); }
bool OptionKey() { return KeyboardState().Modifiers().testFlag(Qt::AltModifier); }
bool CommandKey() { return ControlKey(); }

QString ResourcesFolder()
{
    if (!gResources.isEmpty())
        return gResources;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources"));
}

void SetResourcesFolder(const QString& path) { gResources = path; }

QImage LoadResourceImage(const QString& name)
{
    QImage image;
    image.load(QDir(ResourcesFolder()).filePath(name));
    return image;
}

QString LoadResourceText(const QString& name)
{
    QFile f(QDir(ResourcesFolder()).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace fw
