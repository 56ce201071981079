/*
 * Checks the window that the StatisticsWindow() accessor returns. While it is open it is one
 * shared instance, and after it closes the accessor makes a new one. The test also checks its
 * title, a toolbar holding a single disabled Print item, a read-only report field with welcome
 * text, two hidden controls, and how the toolbar and field follow the window's size.
 */
#include "print/StatisticsWindow.h"

#include "GuiTestSupport.h"

#include "fw/ui/Application.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(StatisticsWindow, OneSharedWindowWithADisabledPrintItemAndReadOnlyText)
{
    fw::Application app; // keeps the window list the accessor looks in
    // Here "class StatisticsWindow" names the type, because the function of the same name hides it
    // in this scope.
    std::shared_ptr<class StatisticsWindow> w = StatisticsWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(StatisticsWindow(), w) << "one shared window";
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Title(), "Horavel Statistics");
    EXPECT_TRUE(w->Resizable());

    ICToolbar& bar = w->MainToolbar();
    ASSERT_EQ(bar.ItemCount(), 1);
    EXPECT_EQ(bar.Item(0)->identifier, "print");
    EXPECT_EQ(bar.Item(0)->Label, "Print");
    EXPECT_EQ(bar.Item(0)->HelpTag, "Print report");
    EXPECT_FALSE(bar.Item(0)->Enabled);

    EXPECT_EQ(w->StatReportField().Text(), "Welcome to the statistics engine");
    EXPECT_TRUE(w->StatReportField().ReadOnly());
    EXPECT_FALSE(w->ChasingArrows1().Visible());
    EXPECT_FALSE(w->StaticText1().Visible());

    // The window system refuses anything smaller.
    EXPECT_EQ(w->Content()->minimumSize(), QSize(640, 480));
    // After a resize to 800 by 600, the toolbar spans the full width and the report field is two
    // pixels wider than the window.
    w->SetWidth(800);
    w->SetHeight(600);
    EXPECT_EQ(w->StatReportField().Width(), 802);
    EXPECT_EQ(w->MainToolbar().Width(), 800);

    // Closing the window lets the accessor build a new one on the next call.
    w->Close();
    auto again = StatisticsWindow();
    EXPECT_NE(again, w) << "a new window after the old one closed";
    again->Close();
}
