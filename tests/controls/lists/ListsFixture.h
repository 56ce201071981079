#pragma once

#include "DocFixture.h"
#include "GuiTestSupport.h"

#include "controls/lists/HRVTimeCardListBox.h"
#include "controls/lists/JobPopupMenu.h"
#include "controls/lists/SearchableMenu.h"
#include "fw/ui/Application.h"
#include "fw/ui/Window.h"

#include <QImage>
#include <gtest/gtest.h>
#include <QStringList>

#include <memory>

namespace liststest {

using hrvtest::at;
using hrvtest::DocFixture;
using hrvtest::isDark;

// The list and menus as the windows place them; every event they raise to
// the window is logged.
class ListsWindow : public fw::Window {
public:
    ListsWindow();

    HRVTimeCardListBox& timeList() const { return Get<HRVTimeCardListBox>("TimeList"); }
    JobPopupMenu& jobMenu() const { return Get<JobPopupMenu>("JobMenu"); }
    SearchableMenu& otMenu() const { return Get<SearchableMenu>("OTMultiplierMenu"); }

    QStringList log;
};

// Qt's application object and a data document made for the test.
class ListsTest : public ::testing::Test {
protected:
    ListsTest();
    ~ListsTest() override;
    std::shared_ptr<ListsWindow> makeWindow();

    fw::Application app;
    DocFixture fx;
    std::shared_ptr<ListsWindow> window;
};

} // namespace liststest
