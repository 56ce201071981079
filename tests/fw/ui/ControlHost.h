#pragma once

// A window made of the control records a test gives, with an Edit menu whose
// items only the enabling pass turns on, and helpers that send real key
// and mouse events to it.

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
#include <QKeyEvent>
#include <QTest>
#include <QTextBoundaryFinder>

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
        QApplication::setActiveWindow(window->Frame());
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

    // Types text one character (grapheme) at a time as key presses that
    // carry it, the way an input method or a keyboard layout delivers
    // characters QTest has no key for.
    static void type(QWidget* target, const QString& text)
    {
        QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
        qsizetype from = 0;
        for (qsizetype at = f.toNextBoundary(); at > 0; at = f.toNextBoundary()) {
            const QString ch = text.mid(from, at - from);
            from = at;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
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
