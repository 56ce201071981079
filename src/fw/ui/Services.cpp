/*
 * Gives each window-layer service a standard Qt-backed implementation and provides the free
 * convenience calls, which route through whatever each Current() returns. Every Standard() comes
 * from StandardInstance<T>, except ModalRunner's, which comes from StandardModalRunner. The
 * convenience calls only build requests and forward them, so installing another service changes
 * what every caller gets. PdfPrinter fixes its paper so that layouts come out the same on every
 * machine.
 */
#include "fw/ui/Services.h"

#include "fw/core/MessageService.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/PrinterGraphics.h"
#include "fw/ui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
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
        // Return presses the button chosen by actionIsDefault, and Esc presses cancel.
        box.setDefaultButton(r.actionIsDefault ? action : cancel);
        box.setEscapeButton(cancel);
        box.exec();
        // Any way out other than the action button answers false.
        return box.clickedButton() == action;
    }
};

class StandardFileDialogs final : public FileDialogService {
public:
    QString GetOpenFile(const QString& filter) override
    {
        // A cancelled dialog returns an empty string, which stays empty through
        // toNativeSeparators.
        return QDir::toNativeSeparators(
            QFileDialog::getOpenFileName(nullptr, QString(), QString(), FileTypeFilter(filter)));
    }
    QString SaveAs(const SaveLocationRequest& r) override
    {
        // When the owner gives no widget, the dialog below falls back to being application-modal.
        QWidget* parent = windowOf(r.parent);
        QFileDialog dialog(parent, r.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QString types = FileTypeFilter(r.filter);
        // An empty filter leaves the dialog's own file filter in place.
        if (!types.isEmpty())
            dialog.setNameFilter(types);
        if (!r.folder.isNull())
            dialog.setDirectory(r.folder.NativePath());
        if (!r.suggestedName.isEmpty())
            dialog.selectFile(r.suggestedName);
        if (!r.prompt.isEmpty())
            dialog.setLabelText(QFileDialog::FileName, r.prompt);
        if (!r.actionCaption.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, r.actionCaption);
        if (!r.cancelCaption.isEmpty())
            dialog.setLabelText(QFileDialog::Reject, r.cancelCaption);
        dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        // An accepted dialog with no selected file is treated as a cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }

private:
    // The top-level widget of a window-layer window or a plain widget.
    static QWidget* windowOf(QObject* owner)
    {
        // A Window is tried before the plain-widget case; a Window with no Frame yields no parent.
        if (auto* w = dynamic_cast<Window*>(owner))
            return w->Frame() ? w->Frame()->window() : nullptr;
        if (auto* widget = qobject_cast<QWidget*>(owner))
            return widget->window();
        return nullptr;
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
        // Asks the window system for the current state instead of the state of the last event, so
        // it stays right between events.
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

class DialogPrinter final : public PrinterService {
public:
    std::unique_ptr<Graphics> Open() override
    {
        // Fresh settings for every job: the program keeps no printer
        // settings. Every page prints, so no range or selection is offered.
        auto printer = std::make_unique<QPrinter>();
        QPrintDialog dialog(printer.get(), nullptr);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                          | QAbstractPrintDialog::PrintCollateCopies);
        // On cancel, the printer is freed when the unique_ptr goes out of scope.
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        // Ownership of the printer moves into the PrinterGraphics surface.
        return std::make_unique<PrinterGraphics>(std::move(printer));
    }
};

class StandardResources final : public ResourcesService {
public:
    QString Folder() override
    {
        // The path is resolved against the executable's folder, not the working directory, so
        // launching from another folder finds the same files.
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources"));
    }
};

class MessageBoxMessages final : public MessageService {
public:
    void Present(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text);
        box.exec();
    }
};

} // namespace

AlertService& AlertService::Standard() { return StandardInstance<StandardAlerts>(); }
FileDialogService& FileDialogService::Standard() { return StandardInstance<StandardFileDialogs>(); }
UrlService& UrlService::Standard() { return StandardInstance<StandardUrls>(); }
KeyboardService& KeyboardService::Standard() { return StandardInstance<StandardKeyboard>(); }
BeepService& BeepService::Standard() { return StandardInstance<StandardBeep>(); }
ContextMenuService& ContextMenuService::Standard() { return StandardInstance<StandardContextMenus>(); }
ModalRunner& ModalRunner::Standard() { return StandardModalRunner(); }
PrinterService& PrinterService::Standard() { return StandardInstance<DialogPrinter>(); }
ResourcesService& ResourcesService::Standard() { return StandardInstance<StandardResources>(); }

// This is handed out as a plain instance, not through a Service Standard().
MessageService& MessageBoxes() { return StandardInstance<MessageBoxMessages>(); }

std::unique_ptr<Graphics> PdfPrinter::Open()
{
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    // Each job writes to the same path, replacing the previous file.
    printer->setOutputFileName(mPath);
    // A fixed paper, so that tests and the benchmark lay out the same pages
    // on every machine: Letter, a quarter inch from each edge.
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    return std::make_unique<PrinterGraphics>(std::move(printer));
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
    return AlertService::Current().Ask(r);
}

FolderItem GetOpenFolderItem(const QString& filter)
{
    // The path is passed on unchanged, including the empty path a cancel gives.
    return FolderItem(FileDialogService::Current().GetOpenFile(filter));
}

FolderItem SaveAsDialog(const QString& suggestedName, const QString& filter)
{
    SaveLocationRequest r;
    r.suggestedName = suggestedName;
    r.filter = filter;
    // Forwards to the request overload so both take the same service path; the other request
    // fields keep their defaults.
    return SaveAsDialog(r);
}

FolderItem SaveAsDialog(const SaveLocationRequest& request)
{
    return FolderItem(FileDialogService::Current().SaveAs(request));
}

void ShowURL(const QString& url) { UrlService::Current().ShowURL(url); }
void Beep() { BeepService::Current().Beep(); }

namespace {
bool modifierDown(Qt::KeyboardModifier m)
{
    // Each call asks the service afresh, so a test double's modifiers take effect at once.
    return KeyboardService::Current().Modifiers().testFlag(m);
}
} // namespace

bool ShiftKey() { return modifierDown(Qt::ShiftModifier); }
bool ControlKey() { return modifierDown(Qt::ControlModifier); }
// Option reads the Alt modifier.
bool OptionKey() { return modifierDown(Qt::AltModifier); }
// Command follows Control, so a held Ctrl makes both answer true.
bool CommandKey() { return ControlKey(); }

std::unique_ptr<Graphics> OpenPrinterDialog()
{
    return PrinterService::Current().Open();
}

QString ResourcesFolder()
{
    return ResourcesService::Current().Folder();
}

QImage LoadResourceImage(const QString& name)
{
    QImage image;
    // A failed load leaves the image null instead of throwing.
    image.load(QDir(ResourcesFolder()).filePath(name));
    return image;
}

QString LoadResourceText(const QString& name)
{
    QFile f(QDir(ResourcesFolder()).filePath(name));
    // A missing file and an unreadable one both give empty text, which cannot be told apart from
    // an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace fw
