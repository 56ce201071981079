#pragma once

// Test doubles for the services of fw/core: each installs itself through a
// fw::ServiceScope while it lives and puts the previous service back when
// it goes, so doubles nest.

#include "fw/core/Clock.h"
#include "fw/core/FolderItem.h"
#include "fw/core/LockFolder.h"
#include "fw/core/MessageService.h"
#include "fw/core/QuitService.h"
#include "fw/core/SaveLocationService.h"
#include "fw/core/ServiceScope.h"
#include "fw/core/StandardFolders.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace hrvtest {

// Records every MsgBox text.
class RecordedMessages final : public fw::MessageService {
public:
    void Present(const QString& text) override { texts << text; }
    QStringList texts;

private:
    fw::ServiceScope<fw::MessageService> mScope{*this};
};

// "Now" stands still at a given time until told otherwise.
class FixedClock final : public fw::Clock {
public:
    explicit FixedClock(double totalSeconds) : mNow(totalSeconds) {}
    double Now() override { return mNow; }
    void Set(double totalSeconds) { mNow = totalSeconds; }
    void Advance(double seconds) { mNow += seconds; }

private:
    double mNow;
    fw::ServiceScope<fw::Clock> mScope{*this};
};

// Counts quit requests instead of quitting.
class RecordedQuits final : public fw::QuitService {
public:
    void Quit() override { ++count; }
    int count = 0;

private:
    fw::ServiceScope<fw::QuitService> mScope{*this};
};

// Answers every save-location question with `answer` (nil: cancelled).
class ScriptedSaveLocation final : public fw::SaveLocationService {
public:
    fw::FolderItem AskSaveLocation(const fw::SaveLocationRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }
    std::vector<fw::SaveLocationRequest> requests;
    fw::FolderItem answer;

private:
    fw::ServiceScope<fw::SaveLocationService> mScope{*this};
};

// Standard folders of the test's choosing; a kind not set answers as the
// service in force before this one.
class FixedFolders final : public fw::StandardFolders {
public:
    FixedFolders() = default;
    explicit FixedFolders(std::map<Kind, fw::FolderItem> folders) : mFolders(std::move(folders)) {}
    void Set(Kind kind, const fw::FolderItem& folder) { mFolders[kind] = folder; }
    fw::FolderItem Folder(Kind kind) override
    {
        const auto it = mFolders.find(kind);
        return it != mFolders.end() ? it->second : mPrevious.Folder(kind);
    }

private:
    std::map<Kind, fw::FolderItem> mFolders;
    fw::StandardFolders& mPrevious = fw::StandardFolders::Current();
    fw::ServiceScope<fw::StandardFolders> mScope{*this};
};

// The single-instance lock lives in the given folder.
class FixedLockFolder final : public fw::LockFolder {
public:
    explicit FixedLockFolder(const QString& path) : mPath(path) {}
    QString Path() override { return mPath; }

private:
    QString mPath;
    fw::ServiceScope<fw::LockFolder> mScope{*this};
};

// Two doubles of one service nest: each is in force while it lives and the
// program's own call reaches it; when it goes, the one before it is back.
// make(n) makes the outer (1) and the inner (2) double; reaches(double)
// makes the call and answers whether that double took it.
template <class Interface, class Make, class Reaches>
void expectScopesNest(Make make, Reaches reaches)
{
    Interface* const before = &Interface::Current();
    EXPECT_EQ(before, &Interface::Standard());
    {
        auto outer = make(1);
        EXPECT_EQ(&Interface::Current(), outer.get());
        EXPECT_TRUE(reaches(*outer));
        {
            auto inner = make(2);
            EXPECT_EQ(&Interface::Current(), inner.get());
            EXPECT_TRUE(reaches(*inner));
            EXPECT_FALSE(reaches(*outer));
        }
        EXPECT_EQ(&Interface::Current(), outer.get());
        EXPECT_TRUE(reaches(*outer));
    }
    EXPECT_EQ(&Interface::Current(), before);
}

// The same for a double made by its default constructor.
template <class Double, class Reaches>
void expectScopesNest(Reaches reaches)
{
    expectScopesNest<typename Double::ServiceType>([](int) { return std::make_unique<Double>(); },
                                                   reaches);
}

} // namespace hrvtest
