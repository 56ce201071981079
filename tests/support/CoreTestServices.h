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

#include <map>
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

} // namespace hrvtest
