#pragma once

#include "fw/core/FolderItem.h"
#include "fw/ui/Label.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/Window.h"

#include <memory>

class HRVDocument;

// Opens a chosen file as a data document with the store's repair flag set
// ("Quick Repair"), which reads it through the store's checks and repairs,
// then closes it so the file is free again.
class FileDoctorWindow : public fw::Window {
public:
    FileDoctorWindow();

    // The document of the last Quick Repair, closed; null until then.
    std::shared_ptr<HRVDocument> databaseDocument;
    // The chosen file; nil until one is chosen and after a cancelled choice.
    fw::FolderItem selectedFile;

    fw::PushButton& SelectFileButton() const { return Get<fw::PushButton>("SelectFileButton"); }
    fw::Label& FilePathLabel() const { return Get<fw::Label>("FilePathLabel"); }
    fw::PushButton& PushButton1() const { return Get<fw::PushButton>("PushButton1"); }

    void SelectFileButton_Action();
    void PushButton1_Action();
};
