#include "ListsFixture.h"

#include "controls/lists/ListControls.h"
#include "fw/core/Date.h"
#include "fw/core/FolderItem.h"

#include <QApplication>

namespace liststest {

double at(int year, int month, int day, int hour, int minute)
{
    return fw::Date(year, month, day, hour, minute, 0).TotalSeconds();
}

DocFixture::DocFixture() : clock(at(2024, 3, 14, 14, 37))
{
    const fw::FolderItem file(folder.file(QStringLiteral("Horavel Data")));
    {
        auto maker = std::make_shared<HRVDocument>();
        EXPECT_TRUE(maker->Create(file));
    }
    doc = std::make_shared<HRVDocument>();
    EXPECT_TRUE(doc->Open(file));
}

DocFixture::~DocFixture()
{
    if (doc)
        doc->Close();
}

HRVJobPtr DocFixture::addJob(const QString& label, bool disabled)
{
    auto job = doc->NewJob();
    job->Label = label;
    job->Disabled = disabled;
    EXPECT_TRUE(job->DoCommit());
    return job;
}

HRVTimeCardPtr DocFixture::addEntry(qint64 job, double start, double end, qint64 unpaid,
                                    double rate, double bonus)
{
    auto card = doc->NewTimeCard();
    card->Job = job;
    card->StartTime.SetTotalSeconds(start);
    card->EndTime.SetTotalSeconds(end);
    card->Unpaid = unpaid;
    card->Rate = rate;
    card->Bonus = bonus;
    EXPECT_TRUE(card->DoCommit());
    return card;
}

HRVTimeListPtr DocFixture::allEntries()
{
    auto list = std::make_shared<AllEntries>();
    doc->MatchForList(*list);
    return list;
}

void ListsWindow::Layout()
{
    fw::WindowLayout s;
    s.title = "Lists";
    s.width = 600;
    s.height = 420;
    ApplyLayout(s);
}

void ListsWindow::CreateControls()
{
    BuildControls({
        {.name = "JobMenu", .cls = "JobPopupMenu", .left = 380, .top = 13, .width = 160,
         .height = 20, .settings = {{"SelectedRowIndex", 0}}},
        {.name = "OTMultiplierMenu", .cls = "SearchableMenu", .left = 10, .top = 13, .width = 80,
         .height = 20, .text = "x1.0\r\nx1.5\r\nx2.0\r\nx2.5\r\nx3.0\r\nx3.5\r\nx4.0",
         .settings = {{"SelectedRowIndex", 0}}},
        {.name = "TimeList", .cls = "HRVTimeCardListBox", .left = -1, .top = 60, .width = 562,
         .height = 324, .text = "Job\tDate\tBegin\tEnd\tHours\tPay",
         .settings = {{"ColumnCount", 6}, {"ColumnWidths", "1*,75,75,75,75,75"},
                      {"HasHeader", true}, {"HeadingIndex", -1}, {"DefaultRowHeight", 20},
                      {"RowSelectionType", 0}, {"RequiresSelection", false}, {"HasBorder", true},
                      {"HasVerticalScrollbar", true}, {"HasHorizontalScrollbar", false},
                      {"AllowResizableColumns", false}}},
    });
    auto& list = timeList();
    list.MouseDown = [this](int x, int y) {
        log << QStringLiteral("TimeList_MouseDown %1,%2").arg(x).arg(y);
        return y < 18;
    };
    list.Change = [this] { log << QStringLiteral("TimeList_Change"); };
    list.Open = [this] { log << QStringLiteral("TimeList_Open"); };
    auto& jobs = jobMenu();
    jobs.Change = [this] {
        log << QStringLiteral("JobMenu_Change %1").arg(jobMenu().GetSelectedID());
    };
    jobs.Open = [this] { log << QStringLiteral("JobMenu_Open"); };
    jobs.MouseDown = [this](int, int) {
        log << QStringLiteral("JobMenu_MouseDown");
        return false;
    };
}

ListsTest::ListsTest()
{
    RegisterListControls();
}

ListsTest::~ListsTest()
{
    if (window)
        window->Close();
}

std::shared_ptr<ListsWindow> ListsTest::makeWindow()
{
    window = fw::New<ListsWindow>();
    QApplication::processEvents();
    return window;
}

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 110;
}

} // namespace liststest
