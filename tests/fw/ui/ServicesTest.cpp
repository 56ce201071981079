#include "TestSupport.h"
#include "UiTestServices.h"

#include "fw/core/ServiceScope.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/PrinterGraphics.h"
#include "fw/ui/Services.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Two doubles of one service nest: each is in force while it lives and the
// program's own call reaches it; when it goes, the one before it is back.
// reaches(double) makes the call and answers whether that double took it.
template <class Double, class Reaches>
void expectScopesNest(Reaches reaches)
{
    using Interface = typename Double::ServiceType;
    Interface* const before = &Interface::Current();
    EXPECT_EQ(before, &Interface::Standard());
    {
        Double outer;
        EXPECT_EQ(&Interface::Current(), &outer);
        EXPECT_TRUE(reaches(outer));
        {
            Double inner;
            EXPECT_EQ(&Interface::Current(), &inner);
            EXPECT_TRUE(reaches(inner));
            EXPECT_FALSE(reaches(outer));
        }
        EXPECT_EQ(&Interface::Current(), &outer);
        EXPECT_TRUE(reaches(outer));
    }
    EXPECT_EQ(&Interface::Current(), before);
}

// Counts the calls that reach a double through its recorded list.
template <class List>
auto grows(List& list, const std::function<void()>& call)
{
    const auto before = list.size();
    call();
    return list.size() == before + 1;
}

class TempResources final : public fw::ResourcesService {
public:
    TempResources() : mFolder(QStringLiteral("/tmp/resources-%1").arg(++sCount)) {}
    QString Folder() override { return mFolder; }

private:
    static inline int sCount = 0;
    QString mFolder;
    fw::ServiceScope<fw::ResourcesService> mScope{*this};
};

class CancellingPrinter final : public fw::PrinterService {
public:
    std::unique_ptr<fw::Graphics> Open() override
    {
        ++opened;
        return nullptr;
    }
    int opened = 0;

private:
    fw::ServiceScope<fw::PrinterService> mScope{*this};
};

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
    expectScopesNest<hrvtest::FixedKeyboard>([](hrvtest::FixedKeyboard& k) {
        // Each double is probed with its own state.
        k.modifiers = k.modifiers == Qt::ShiftModifier ? Qt::NoModifier : Qt::ShiftModifier;
        return fw::ShiftKey() == (k.modifiers == Qt::ShiftModifier);
    });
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
        return &fw::ModalRunner::Current() == &m;
    });
    expectScopesNest<TempResources>(
        [](TempResources& r) { return fw::ResourcesFolder() == r.Folder(); });
    expectScopesNest<CancellingPrinter>([](CancellingPrinter& p) {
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
        std::unique_ptr<fw::Graphics> page = fw::OpenPrinterDialog();
        ASSERT_NE(page, nullptr);
        // The surface measures in points: an A4 or Letter page less margins.
        EXPECT_GT(page->Width(), 400);
        EXPECT_LT(page->Width(), 700);
        page->DrawString("first", 10, 20);
        page->NextPage();
        page->DrawString("second", 10, 20);
        EXPECT_EQ(static_cast<fw::PrinterGraphics&>(*page).PageCount(), 2);
    }
    QFile pdf(dir.file("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);

    printing.cancel = true;
    EXPECT_EQ(fw::OpenPrinterDialog(), nullptr);
    EXPECT_EQ(printing.opened, 2);
}
