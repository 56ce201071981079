#pragma once

// A data document with two jobs and entries over several days, and the main
// window opened on it as the shell opens it.

#include "DocFixture.h"
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "UiTestServices.h"

#include "fw/core/Date.h"
#include "fw/ui/Application.h"
#include "fw/ui/MenuBar.h"
#include "fw/ui/MenuItem.h"
#include "model/HRVDocument.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"
#include "windows/main/MainWindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    // The menu items the window binds and enables, as the shell's bar has
    // them: the five the window enables start with automatic enabling off.
    void SetUp() override
    {
        fw::MenuItem* file = bar.AppendNew(QStringLiteral("FileMenu"), QStringLiteral("File"));
        fw::MenuItem* edit = bar.AppendNew(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        const struct {
            fw::MenuItem* menu;
            const char* name;
            bool autoEnabled;
        } items[] = {{file, "FileEnterNewTime", false}, {file, "FileQuickEntry", true},
                     {file, "FileClose", true},         {file, "FileExport", false},
                     {file, "FilePrint", false},        {edit, "EditDelete", false},
                     {edit, "EditEditJobs", false}};
        for (const auto& i : items)
            i.menu->AppendNew(QString::fromLatin1(i.name), QString::fromLatin1(i.name))
                ->SetAutoEnabled(i.autoEnabled);
        app.SetMenuBar(&bar);
    }
    void TearDown() override { closeWindow(); }

    // Acme with entries on 12, 13 and 14 March 2024 (the fixed day), Beta
    // with one on 14 March and one in 2023, a disabled job's entry on the
    // 14th.
    void makeSample()
    {
        using hrvtest::at;
        fx.doc = fx.createAndOpen();
        acme = fx.addJob("Acme");
        beta = fx.addJob("Beta");
        gone = fx.addJob("Gone", true);
        fx.addEntry(acme->ID(), at(2024, 3, 12, 9), at(2024, 3, 12, 17), 1800, 20);
        fx.addEntry(acme->ID(), at(2024, 3, 13, 9), at(2024, 3, 13, 12), 0, 20);
        fx.addEntry(acme->ID(), at(2024, 3, 14, 8), at(2024, 3, 14, 10), 0, 20, 5);
        fx.addEntry(beta->ID(), at(2024, 3, 14, 13), at(2024, 3, 14, 14, 30), 0, 10);
        fx.addEntry(beta->ID(), at(2023, 6, 1, 9), at(2023, 6, 1, 10), 0, 10);
        fx.addEntry(gone->ID(), at(2024, 3, 14, 9), at(2024, 3, 14, 10), 0, 10);
    }

    // The window as the shell makes it: New, documentFile, OpenFile; then
    // the window system makes it the active window.
    MainWindow& open(HRVDocumentPtr doc = nullptr)
    {
        win = fw::New<MainWindow>();
        win->documentFile = fx.file();
        win->OpenFile(doc ? doc : fx.doc);
        hrvtest::waitActive(*win);
        return *win;
    }

    // Closes the window (storing its view) and reopens the file in a new one.
    MainWindow& reopen()
    {
        closeWindow();
        fx.doc = fx.reopen();
        return open();
    }

    void closeWindow()
    {
        if (win && win->IsOpen()) {
            win->Close();
            fx.doc.reset(); // the window closed it
        }
        win.reset();
    }

    // Opens a menu of the window's menu bar with a click and clicks its item,
    // as a person does (the enabling pass runs as the menu opens).
    void choose(const char* menuName, const char* itemName)
    {
        auto* menuBar = win->Frame()->findChild<QMenuBar*>();
        ASSERT_NE(menuBar, nullptr);
        QMenu* menu = bar.Child(QString::fromLatin1(menuName))->QtMenu();
        hrvtest::click(menuBar, menuBar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(hrvtest::waitOpen(menu));
        QAction* item = bar.Child(QString::fromLatin1(menuName))->Child(QString::fromLatin1(itemName))->QtAction();
        hrvtest::click(menu, menu->actionGeometry(item).center());
    }

    // A click in the time list below its rows: the list takes the focus and
    // no row is selected.
    static void clickBelowTheRows(HRVTimeCardListBox& list)
    {
        QWidget* viewport = list.View()->viewport();
        hrvtest::click(viewport, QPoint(30, viewport->height() - 10));
    }

    QStringList listedJobs() const
    {
        QStringList out;
        const HRVTimeCardListBox& list = win->TimeList();
        for (int r = 0; r < list.ListCount(); ++r)
            out << list.Cell(r, 0);
        return out;
    }

    fw::MenuBar bar;
    fw::Application app;
    hrvtest::FixedResources resources{QStringLiteral(HRV_RESOURCES_DIR)};
    hrvtest::DocFixture fx;
    HRVJobPtr acme, beta, gone;
    std::shared_ptr<MainWindow> win;
};
