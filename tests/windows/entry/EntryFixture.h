#pragma once

// A data document on a fixed clock, the application, a parent window and
// scripted modal runs: what every entry-window test starts from.

#include "DocFixture.h"
#include "GuiTestSupport.h"
#include "UiTestServices.h"

#include "fw/core/BinaryStream.h"
#include "fw/core/Date.h"
#include "fw/core/MemoryBlock.h"
#include "fw/ui/Application.h"
#include "model/HRVJobList.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVNoteList.h"
#include "store/Journal.h"
#include "windows/entry/TimeCardWindow.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace entrytest {

using hrvtest::at;

class EntryFixture : public ::testing::Test {
protected:
    EntryFixture()
    {
        fx.doc = fx.createAndOpen();
        parent = fw::New<hrvtest::TableWindow>(hrvtest::windowRecord(), std::vector<fw::ControlRecord>{});
        // In front before any window opens over it, as the main window is:
        // its own activation, arriving late, would take the keys meant for
        // the window in front of it.
        hrvtest::waitActive(*parent);
    }
    ~EntryFixture() override
    {
        fw::IOFaults::Reset();
        for (auto& w : windows)
            if (w->IsOpen())
                w->Close();
        windows.clear();
        if (parent && parent->IsOpen())
            parent->Close();
        parent.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An editor loaded as the main window loads it.
    std::shared_ptr<TimeCardWindow> editor(const HRVTimeCardPtr& card)
    {
        auto w = fw::New<TimeCardWindow>();
        w->Owner = parent.get();
        w->CancelClicked = block;
        w->editTimeCard(card);
        windows.push_back(w);
        return w;
    }

    // Shows the window modally within the parent; step runs inside the run,
    // once the window system has made the window active.
    void runModal(const std::shared_ptr<TimeCardWindow>& w, hrvtest::ScriptedModals::Step step)
    {
        modals.steps.push_back(std::move(step));
        w->ShowModalWithin(parent.get());
    }

    // Closes the document and opens a new, empty file in its place.
    void startOverWithEmptyFile()
    {
        fx.doc->Close();
        QFile::remove(fx.path());
        QFile::remove(Journal::FileFor(fx.file()).NativePath());
        fx.doc = fx.createAndOpen();
    }

    // Runs action with the nth write from now on failing.
    static void withWriteFailing(int n, const std::function<void()>& action)
    {
        fw::IOFaults::Reset();
        fw::IOFaults::FailWrite(n);
        action();
        fw::IOFaults::Reset();
    }

    HRVJobPtr job(const QString& label, double rate = 0, bool overtime = false, bool disabled = false)
    {
        auto j = fx.doc->NewJob();
        j->Label = label;
        j->LastRate = rate;
        j->CalculateOvertime = overtime;
        j->Disabled = disabled;
        j->LastStart.SetTotalSeconds(at(2024, 1, 2, 8, 15));
        j->LastEnd.SetTotalSeconds(at(2024, 1, 2, 16, 45));
        j->LastUnpaid = 1800;
        EXPECT_TRUE(j->DoCommit());
        return j;
    }

    // A person's click into a field, which puts the caret there.
    static void clickInto(const fw::Control& field)
    {
        hrvtest::click(field);
        hrvtest::waitFor([&] { return field.HasFocus(); });
        ASSERT_TRUE(field.HasFocus()) << field.Name().toStdString();
    }

    fw::Application app;
    hrvtest::DocFixture fx;
    hrvtest::CountingBeep beeps;
    hrvtest::ScriptedModals modals;
    fw::MemoryBlock block{6};
    std::shared_ptr<hrvtest::TableWindow> parent;
    std::vector<std::shared_ptr<fw::Window>> windows;
};

} // namespace entrytest
