/*
 * Checks the window-layer services and the printing and save-location paths. The first test gives
 * each service kind a probe for expectScopesNest: a probe returns true only when calling the
 * framework function reached the double that is in scope. The printing test prints through a PDF
 * printing double and then reads the file it wrote. The two save-location tests cover both routes:
 * a real QFileDialog answered by simulated keys, and a scripted double that records each request
 * it receives.
 */
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "UiTestServices.h"

#include "fw/core/SaveLocationService.h"
#include "fw/ui/Application.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/PrinterGraphics.h"
#include "fw/ui/Services.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using hrvtest::expectScopesNest;

// Counts the calls that reach a double through its recorded list.
template <class List>
auto grows(List& list, const std::function<void()>& call)
{
    // The size is taken before the call, so a list that already holds entries from earlier probes
    // still works. For example, 3 entries before and 4 after gives true. If the call went to
    // another double, the list stays at 3 and the probe fails. If the call added two entries, the
    // probe also fails.
    const auto before = list.size();
    call();
    return list.size() == before + 1;
}

} // namespace

TEST(Services, EachWindowLayerServiceIsReplacedInAScopeAndRestoredAfterItAlsoNested)
{
    expectScopesNest<hrvtest::ScriptedAlerts>([](hrvtest::ScriptedAlerts& a) {
        const auto before = a.asked.size();
        fw::TwoButtonAlert("Delete?", "", "Delete", "Cancel");
        return a.asked.size() == before + 1;
    });
    expectScopesNest<hrvtest::ScriptedFileDialogs>([](hrvtest::ScriptedFileDialogs& f) {
        return grows(f.openFilters, [] { fw::GetOpenFolderItem(); })
            && grows(f.saveNames, [] { fw::SaveAsDialog("x"); });
    });
    expectScopesNest<hrvtest::RecordedUrls>([](hrvtest::RecordedUrls& u) {
        return grows(u.urls, [] { fw::ShowURL("https://example.org/"); });
    });
    {
        // The test programs run with the held-modifiers double; the nesting
        // starts from the standard service.
        fw::ServiceScope<fw::KeyboardService> standard(fw::KeyboardService::Standard());
        // The standard-service scope above is the outer level that the nested doubles replace.
        // When that scope closes, the held-modifiers double in force before it comes back.
        expectScopesNest<hrvtest::FixedKeyboard>([](hrvtest::FixedKeyboard& k) {
            // Each double is probed with its own state.
            k.modifiers = k.modifiers == Qt::ShiftModifier ? Qt::NoModifier : Qt::ShiftModifier;
            // The state is flipped before each probe, so successive probes of the same double
            // expect different answers. A ShiftKey that always gave the same answer would fail one
            // of them.
            return fw::ShiftKey() == (k.modifiers == Qt::ShiftModifier);
        });
    }
    expectScopesNest<hrvtest::CountingBeep>([](hrvtest::CountingBeep& b) {
        const int before = b.count;
        fw::Beep();
        return b.count == before + 1;
    });
    expectScopesNest<hrvtest::ScriptedContextMenus>([](hrvtest::ScriptedContextMenus& m) {
        const int before = m.shown;
        fw::MenuItem root("root");
        root.Append(std::make_unique<fw::MenuItem>("One"));
        root.PopUp(0, 0);
        return m.shown == before + 1;
    });
    expectScopesNest<hrvtest::ScriptedModals>([](hrvtest::ScriptedModals& m) {
        // ScriptedModals answers no call that leaves a trace, so the probe compares addresses with
        // the runner that is current.
        return &fw::ModalRunner::Current() == &m;
    });
    // This overload builds each double from its nesting depth. Depth 1 gets /tmp/resources-1,
    // depth 2 gets /tmp/resources-2, and so on. Each level reports a different folder, so a match
    // identifies which scope is active.
    expectScopesNest<fw::ResourcesService>(
        [](int n) {
            return std::make_unique<hrvtest::FixedResources>(QStringLiteral("/tmp/resources-%1").arg(n));
        },
        [](hrvtest::FixedResources& r) { return fw::ResourcesFolder() == r.Folder(); });
    expectScopesNest<hrvtest::RecordingPrinting>([](hrvtest::RecordingPrinting& p) {
        const int before = p.opened;
        fw::OpenPrinterDialog();
        return p.opened == before + 1;
    });
}

TEST(Services, PrintingToThePdfStandInWritesOnePagePerNextPage)
{
    hrvtest::TempFolder dir;
    hrvtest::PdfPrinting printing(dir.file("out.pdf"));
    {
        // page is destroyed at the closing brace below, before the PDF is opened and read.
        std::unique_ptr<fw::Graphics> page = fw::OpenPrinterDialog();
        ASSERT_NE(page, nullptr);
        // The surface measures in points: an A4 or Letter page less margins.
        EXPECT_GT(page->Width(), 400);
        EXPECT_LT(page->Width(), 700);
        page->DrawString("first", 10, 20);
        page->NextPage();
        page->DrawString("second", 10, 20);
        // One NextPage after the first page gives two pages.
        EXPECT_EQ(static_cast<fw::PrinterGraphics&>(*page).PageCount(), 2);
    }
    QFile pdf(dir.file("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Each page object carries "/Type /Page" followed by whitespace. The page-tree node reads
    // "/Type /Pages", and requiring a newline, carriage return or space after the name keeps it
    // out of the count. Two pages give a total of 2.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);

    // With cancel set, the dialog gives no surface. opened still counts the refused call, so the
    // two calls make 2.
    printing.cancel = true;
    EXPECT_EQ(fw::OpenPrinterDialog(), nullptr);
    EXPECT_EQ(printing.opened, 2);
}

namespace {

// Fills in the captions and the suggested name shared by both save tests. filter, folder and
// parent are left at their defaults for each test to set.
fw::SaveLocationRequest exportRequest()
{
    fw::SaveLocationRequest r;
    r.title = QStringLiteral("Horavel Export");
    r.prompt = QStringLiteral("Text Spreadsheet export");
    r.actionCaption = QStringLiteral("Save");
    r.cancelCaption = QStringLiteral("Cancel");
    r.suggestedName = QStringLiteral("Report.txt");
    return r;
}

} // namespace

TEST(Services, TheSaveDialogShowsTheRequestsCaptionsModalWithinItsWindow)
{
    hrvtest::TempFolder dir;
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    hrvtest::waitActive(&owner);
    fw::SaveLocationRequest r = exportRequest();
    r.folder = fw::FolderItem(dir.path());
    r.parent = &owner;

    // The dialog is gone once it is answered, so what it showed is copied out while it is still
    // up.
    struct Seen {
        QString title, nameLabel, accept, reject, name;
        QWidget* parent = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
    };
    // Reads the dialog as it stands once it is active, then answers it with
    // Return or Esc.
    const auto run = [&](bool accept, Seen& seen) {
        hrvtest::whenDialogShows([&seen, accept](QWidget* dialog) {
            auto* d = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(d, nullptr);
            // selectedFiles().value(0) gives an empty string rather than failing when nothing is
            // selected.
            seen = {d->windowTitle(), d->labelText(QFileDialog::FileName),
                    d->labelText(QFileDialog::Accept), d->labelText(QFileDialog::Reject),
                    d->selectedFiles().value(0), d->parentWidget(), d->windowModality()};
            hrvtest::key(accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        return fw::SaveAsDialog(r);
    };

    Seen seen;
    // Esc rejects the dialog, so SaveAsDialog returns a null FolderItem. The captions are still
    // checked from the copy taken while the dialog was up.
    EXPECT_TRUE(run(false, seen).isNull());
    EXPECT_EQ(seen.title, r.title);
    EXPECT_EQ(seen.nameLabel, r.prompt);
    EXPECT_EQ(seen.accept, r.actionCaption);
    EXPECT_EQ(seen.reject, r.cancelCaption);
    EXPECT_EQ(seen.parent, &owner);
    EXPECT_EQ(seen.modality, Qt::WindowModal);
    // Both sides pass through absoluteFilePath, so a relative path and an absolute path to the
    // same file compare equal.
    EXPECT_EQ(QFileInfo(seen.name).absoluteFilePath(), QFileInfo(dir.file("Report.txt")).absoluteFilePath());

    // Return accepts the name the dialog had preselected: the suggested Report.txt in the
    // request's folder.
    const fw::FolderItem chosen = run(true, seen);
    EXPECT_EQ(QFileInfo(chosen.NativePath()).absoluteFilePath(),
              QFileInfo(dir.file("Report.txt")).absoluteFilePath());
}

TEST(Services, TheApplicationsSaveLocationsHandTheWholeRequestToTheDialog)
{
    fw::Application app;
    hrvtest::ScriptedFileDialogs files;
    // The scripted double answers the next save request with this queued path instead of showing a
    // dialog.
    files.saveAnswers.push_back(QStringLiteral("/tmp/chosen.txt"));
    QObject owner;
    fw::SaveLocationRequest r = exportRequest();
    r.filter = QStringLiteral("TextSpreadsheet");
    r.parent = &owner;
    EXPECT_EQ(fw::AskSaveLocation(r).NativePath(), QStringLiteral("/tmp/chosen.txt"));
    // Asserting the count first keeps saveRequests[0] from being read when no request arrived.
    ASSERT_EQ(files.saveRequests.size(), 1u);
    const fw::SaveLocationRequest& seen = files.saveRequests[0];
    EXPECT_EQ(seen.title, r.title);
    EXPECT_EQ(seen.prompt, r.prompt);
    EXPECT_EQ(seen.actionCaption, r.actionCaption);
    EXPECT_EQ(seen.cancelCaption, r.cancelCaption);
    EXPECT_EQ(seen.suggestedName, r.suggestedName);
    EXPECT_EQ(seen.filter, r.filter);
    EXPECT_EQ(seen.parent, &owner);
}
