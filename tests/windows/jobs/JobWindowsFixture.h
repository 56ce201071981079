#pragma once

// A data document with jobs, entries, a note and a running timer, and the
// job list editor shown modally within a plain stand-in window, driven
// through the scripted modal runner.

#include "DocFixture.h"
#include "GuiTestSupport.h"
#include "UiTestServices.h"

#include "fw/core/BinaryStream.h"
#include "model/HRVJobList.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVTimerBlock.h"
#include "windows/jobs/JobDeleteWindow.h"
#include "windows/jobs/JobListWindow.h"

#include <QDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

class JobWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::IOFaults::Reset();
        // In front before any window opens over it, as the main window is:
        // its own activation, arriving late, would take the keys meant for
        // the window in front of it.
        hrvtest::waitActive(*standIn);
    }
    void TearDown() override { fw::IOFaults::Reset(); }

    // Three jobs with two, one and no entries; a note on Acme's first entry
    // and a timer running for Acme.
    void makeSample()
    {
        fx.doc = fx.createAndOpen();
        acme = fx.addJob("Acme");
        acme->LastRate = 12.5;
        acme->Description = "First client";
        ASSERT_TRUE(acme->DoCommit());
        beta = fx.addJob("Beta");
        gamma = fx.addJob("Gamma");
        note = fx.doc->NewNote();
        note->Text = "kept";
        ASSERT_TRUE(note->DoCommit());
        acme1 = fx.addEntry(acme->ID(), hrvtest::at(2024, 3, 1, 9), hrvtest::at(2024, 3, 1, 17));
        acme1->Note = note->ID();
        ASSERT_TRUE(acme1->DoCommit());
        acme2 = fx.addEntry(acme->ID(), hrvtest::at(2024, 3, 2, 9), hrvtest::at(2024, 3, 2, 12));
        beta1 = fx.addEntry(beta->ID(), hrvtest::at(2024, 3, 3, 9), hrvtest::at(2024, 3, 3, 10));
        timer = fx.doc->NewTCTimer();
        ASSERT_NE(timer, nullptr);
        timer->Job = acme->ID();
        ASSERT_TRUE(timer->DoCommit());
    }

    std::shared_ptr<JobListWindow> makeEditor(qint64 jobID = -1)
    {
        auto editor = fw::New<JobListWindow>();
        editor->setup(fx.doc->GetJobList(), jobID);
        return editor;
    }

    // Shows the editor within the stand-in window; drive runs while it is
    // shown, then further steps answer the windows it shows in turn. An
    // editor left open is closed as the window system would (Cancel).
    void runEditor(const std::shared_ptr<JobListWindow>& editor,
                   std::function<void(JobListWindow&)> drive,
                   std::vector<hrvtest::ScriptedModals::Step> later = {})
    {
        modals.steps.push_back([drive](fw::Window& w) {
            auto* e = dynamic_cast<JobListWindow*>(&w);
            ASSERT_NE(e, nullptr);
            drive(*e);
        });
        for (auto& step : later)
            modals.steps.push_back(std::move(step));
        editor->ShowModalWithin(standIn.get());
    }

    // A step that answers the delete window with one of its buttons.
    static hrvtest::ScriptedModals::Step pressInDeleteWindow(const char* button)
    {
        const QString name = QString::fromLatin1(button);
        return [name](fw::Window& w) {
            auto* d = dynamic_cast<JobDeleteWindow*>(&w);
            ASSERT_NE(d, nullptr);
            d->Get<fw::PushButton>(name).Push();
        };
    }

    // A person's click into a field, then Ctrl+A: what is typed next
    // replaces the whole text.
    static void clickAndSelectAll(const fw::Control& field)
    {
        hrvtest::click(field);
        ASSERT_TRUE(hrvtest::waitFor([&] { return field.HasFocus(); })) << field.Name().toStdString();
        hrvtest::key(Qt::Key_A, Qt::ControlModifier);
    }

    // HRV_SAVE_RENDERS=<folder> saves the window's content as <name>.png.
    static void saveRender(const QString& name, fw::Window& window)
    {
        const QString folder = qEnvironmentVariable("HRV_SAVE_RENDERS");
        if (folder.isEmpty() || !window.Content())
            return;
        QDir().mkpath(folder);
        window.Content()->grab().save(QDir(folder).filePath(name + ".png"));
    }

    // A user's click on the check box of a row.
    static void clickRowBox(NSListBox& list, int row)
    {
        const QRect cell = list.CellBounds(row, 0);
        hrvtest::click(list.View(), cell.topLeft() + QPoint(8, 10));
    }
    // A user's click on a row's label, right of its check box.
    static void clickRow(NSListBox& list, int row)
    {
        const QRect cell = list.CellBounds(row, 0);
        hrvtest::click(list.View(), QPoint(cell.left() + 60, cell.center().y()));
    }

    // The type code of the frame at a file offset (a block's Pointer).
    static QString frameTypeAt(const hrvtest::DocFixture& file, qint64 offset)
    {
        const QByteArray bytes = hrvtest::readFile(file.path());
        if (offset < 0 || offset + 8 > bytes.size())
            return QString();
        return QString::fromLatin1(bytes.mid(offset + 4, 4));
    }

    hrvtest::DocFixture fx;
    hrvtest::ScriptedModals modals;
    std::shared_ptr<fw::Window> standIn = fw::New<fw::Window>(hrvtest::windowRecord());
    HRVJobPtr acme, beta, gamma;
    std::shared_ptr<HRVNoteBlock> note;
    HRVTimeCardPtr acme1, acme2, beta1;
    std::shared_ptr<HRVTimerBlock> timer;
};
