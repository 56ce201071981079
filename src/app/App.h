#pragma once

#include "fw/core/FolderItem.h"
#include "fw/ui/Application.h"

#include <QLockFile>
#include <QString>

#include <memory>

// The program's application object: version data, the shared menu bar, the
// launch events that open the data file, the single-instance lock and the
// application's own menu commands. One at a time; App::Instance() answers it.
class App : public fw::Application {
public:
    // Sets the version data and the menu bar, and registers the
    // application's menu handlers.
    App();
    ~App() override;

    // The application object; throws fw::NilObjectException when there is none.
    static App& Instance();

    // The single-instance lock: none until the first isAppAlreadyRunning.
    std::unique_ptr<QLockFile> instanceMutex;
    // True when another running copy holds the lock. Only the first call
    // tries the lock; later calls answer false.
    bool isAppAlreadyRunning();
    // The lock file, in the lock folder service's folder.
    static QString LockFilePath();

    // True when an open document window shows file; that window is shown.
    bool CheckForOpenFile(const fw::FolderItem& file);
    fw::FolderItem GetDocumentsFolder();

    bool _AppleAbout_Action();
    bool _HelpFileDoctor_Action();
    bool _HelpHoravelHelp_Action();
    bool _HelpProvideFeedback_Action();
    bool _HelpVisitKestrinSoftware_Action();

    // Always false: no system events are handled.
    bool HandleAppleEvent(const QString& eventClass, const QString& eventID);

    void OnOpen() override;
    void OnNewDocument() override;
    void OnOpenDocument(const fw::FolderItem& file) override;
    void OnEnableMenuItems() override;
};

// Registers the application's own menu handlers (once, at start-up).
void ApplicationAddMenuHandlers();
