#pragma once

// A window made of the control records a test gives, shown and active, with
// an Edit menu whose items only the enabling pass turns on.

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "UiTestServices.h"

#include "fw/ui/Application.h"
#include "fw/ui/LayoutTable.h"
#include "fw/ui/MenuBar.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace hrvtest {

class ControlHost : public ::testing::Test {
protected:
    ControlHost()
    {
        fw::MenuItem* edit = bar.AppendNew(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        for (const char* name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
            fw::MenuItem* item =
                edit->AppendNew(QString::fromLatin1(name), QString::fromLatin1(name).mid(4));
            item->SetAutoEnabled(false);
        }
        app.SetMenuBar(&bar);
    }
    ~ControlHost() override
    {
        if (window)
            window->Close();
        window.reset();
        QCoreApplication::sendPostedEvents();
    }

    void open(std::vector<fw::ControlRecord> records, int width = 400, int height = 300)
    {
        fw::WindowLayout record = windowRecord(width, height);
        record.title = QStringLiteral("Host");
        window = fw::New<TableWindow>(record, records);
        waitActive(*window);
    }
    template <class T>
    T& get(const QString& name, int index = -1)
    {
        return window->Get<T>(name, index);
    }

    // Runs a menu item as the menu bar would; false when it was disabled.
    bool choose(const char* name)
    {
        app.UpdateMenus();
        fw::MenuItem* item = fw::FindMenuItem(QString::fromLatin1(name));
        if (!item || !item->Enabled())
            return false;
        item->QtAction()->trigger();
        return true;
    }
    bool enabled(const char* name)
    {
        app.UpdateMenus();
        return fw::FindMenuItem(QString::fromLatin1(name))->Enabled();
    }

    // Saves a picture of the window when HRV_SHOT_DIR names a folder.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("HRV_SHOT_DIR");
        if (dir.isEmpty() || !window)
            return;
        QDir().mkpath(dir);
        const QImage shot = window->Content()->grab().toImage();
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        // Pixels three times as large, to look at edges.
        shot.scaled(shot.size() * 3).save(dir + QLatin1Char('/') + name + QStringLiteral("@3x.png"));
    }

    fw::MenuBar bar;
    fw::Application app;
    RecordedMessages messages;
    CountingBeep beeps;
    std::shared_ptr<TableWindow> window;
};

} // namespace hrvtest
