/*
 * A gtest fixture that points the standard folders, the lock folder and the resources at a fresh
 * temporary folder tree, and records or scripts messages, URLs, modals, alerts and file dialogs
 * through members that live as long as the test does. SetUp makes the subfolders and resets user
 * defaults, program resources, file types and the about box before any App exists. start() then
 * builds and launches the App, which the test owns through `app`. TearDown drops the about box and
 * the App before resetting the defaults again. makeDataFile and storedVersion write and read a
 * data file's version, a little-endian 32-bit integer at byte 8.
 */
#pragma once

// A start-up fixture: every folder the program looks at points into a
// temporary folder, every dialog is answered by a script, and the App is
// made by the test.

#include "TestSupport.h"
#include "UiTestServices.h"

#include "app/App.h"
#include "program/ProgramResources.h"
#include "app/FileTypes.h"
#include "app/ICAboutBoxKit.h"
#include "fw/core/StandardFolders.h"
#include "fw/ui/Services.h"
#include "model/HRVDocument.h"
#include "store/UserDefaults.h"
#include "windows/main/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir root(tmp.path());
        // "run" backs lockFolder and "elsewhere" is mapped to no folder kind, so a file made there
        // lies outside every folder the program looks at.
        for (const char* d : {"docs", "prefs", "desktop", "prog/bin", "run", "elsewhere"})
            root.mkpath(QString::fromLatin1(d));
        UserDefaults::UDResetForTesting();
        ResetProgramResourcesForTesting();
        FileTypes::Initialize();
        // The about box is kept in a static, so a window left by an earlier test would otherwise
        // still be there.
        ICAboutBoxKit::ICAboutBoxWindow.reset();
    }

    void TearDown() override
    {
        // The about box goes before the App that showed it.
        ICAboutBoxKit::ICAboutBoxWindow.reset();
        app.reset();
        UserDefaults::UDResetForTesting();
    }

    App& start(const QStringList& files = {})
    {
        // The new App is constructed before the assignment destroys any earlier one, so both exist
        // for a moment unless `app` is reset first.
        app = std::make_unique<App>();
        app->Launch(files);
        return *app;
    }

    QString dataPath() const { return tmp.file("docs/Horavel Data"); }

    // A data file holding only its header, stamped with the given version
    // (times 100).
    QString makeDataFile(const QString& path, qint32 versionTimes100 = 130)
    {
        {
            auto doc = std::make_shared<HRVDocument>();
            // The inner scope ends the document's lifetime before QFile reopens the same file
            // below.
            EXPECT_TRUE(doc->Create(fw::FolderItem(path)));
        }
        // Only a version other than the default 130 is patched into the header.
        if (versionTimes100 != 130) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // Overwrites bytes 8 to 11 in the in-memory copy, which is written back whole from
            // offset 0, so the file keeps its size.
            qToLittleEndian<qint32>(versionTimes100, bytes.data() + 8);
            f.seek(0);
            f.write(bytes);
        }
        return path;
    }

    static qint32 storedVersion(const QString& path)
    {
        QByteArray b = hrvtest::readFile(path);
        // A file shorter than 12 bytes gives -1.
        return b.size() >= 12 ? qFromLittleEndian<qint32>(b.constData() + 8) : -1;
    }

    std::vector<MainWindow*> mainWindows() const
    {
        std::vector<MainWindow*> out;
        // Checking `app` on each pass yields an empty list before start() and after app.reset();
        // windows that are not MainWindows are skipped.
        for (int i = 0; app && i < app->WindowCount(); ++i)
            if (auto* w = dynamic_cast<MainWindow*>(app->WindowAt(i)))
                out.push_back(w);
        return out;
    }

    using Kind = fw::StandardFolders::Kind;
    // tmp must stay declared before folders and lockFolder, whose initializers call tmp.file.
    hrvtest::TempFolder tmp;
    hrvtest::FixedFolders folders{{
        {Kind::Documents, fw::FolderItem(tmp.file("docs"))},
        {Kind::Preferences, fw::FolderItem(tmp.file("prefs"))},
        {Kind::Desktop, fw::FolderItem(tmp.file("desktop"))},
        {Kind::Program, fw::FolderItem(tmp.file("prog/bin"))},
    }};
    hrvtest::FixedLockFolder lockFolder{tmp.file("run")};
    // The program's resources come from the folder named by HRV_RESOURCES_DIR at build time.
    hrvtest::FixedResources resources{QStringLiteral(HRV_RESOURCES_DIR)};
    hrvtest::RecordedMessages messages;
    hrvtest::ScriptedModals modals;
    hrvtest::ScriptedAlerts alerts;
    hrvtest::ScriptedFileDialogs files;
    hrvtest::RecordedUrls urls;
    std::unique_ptr<App> app;
};
