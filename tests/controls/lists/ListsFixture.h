#pragma once

#include "TestSupport.h"

#include "controls/lists/HRVTimeCardListBox.h"
#include "controls/lists/JobPopupMenu.h"
#include "controls/lists/SearchableMenu.h"
#include "CoreTestServices.h"
#include "fw/ui/Application.h"
#include "fw/ui/Window.h"
#include "model/HRVDocument.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimeList.h"

#include <QImage>
#include <gtest/gtest.h>
#include <QStringList>

#include <memory>

namespace liststest {

// Seconds of a wall-clock moment.
double at(int year, int month, int day, int hour = 0, int minute = 0);

// Keeps every time entry of the document, also those of missing jobs.
class AllEntries : public HRVTimeList {
protected:
    bool DoesMatch(HRVTimeCard&) override { return true; }
};

// A data document in a temporary folder, on a fixed clock.
class DocFixture {
public:
    DocFixture();
    ~DocFixture();

    HRVJobPtr addJob(const QString& label, bool disabled = false);
    // A committed entry from start to end (seconds), with unpaid seconds.
    HRVTimeCardPtr addEntry(qint64 job, double start, double end, qint64 unpaid = 0,
                            double rate = 0, double bonus = 0);
    // Every entry of the document, in file order.
    HRVTimeListPtr allEntries();

    hrvtest::FixedClock clock;
    hrvtest::RecordedMessages messages;
    hrvtest::TempFolder folder;
    HRVDocumentPtr doc;
};

// The list and menus as the windows place them; every event they raise to
// the window is logged.
class ListsWindow : public fw::Window {
public:
    HRVTimeCardListBox& timeList() const { return Get<HRVTimeCardListBox>("TimeList"); }
    JobPopupMenu& jobMenu() const { return Get<JobPopupMenu>("JobMenu"); }
    SearchableMenu& otMenu() const { return Get<SearchableMenu>("OTMultiplierMenu"); }

    QStringList log;

protected:
    void Layout() override;
    void CreateControls() override;
};

// Qt's application object with the list classes registered.
class ListsTest : public ::testing::Test {
protected:
    ListsTest();
    ~ListsTest() override;
    std::shared_ptr<ListsWindow> makeWindow();

    fw::Application app;
    DocFixture fx;
    std::shared_ptr<ListsWindow> window;
};

// Whether a pixel is text-dark.
bool isDark(QRgb pixel);

} // namespace liststest
