#pragma once

#include "fw/core/FolderItem.h"

#include <QString>

namespace fw {

// Asking the user where to save a file, for code below the window layer.
// The window layer installs a presenter that shows its save dialog; tests
// install one that answers as scripted. Without a presenter the answer is
// a nil FolderItem, as when the user cancels.
struct SaveLocationRequest {
    QString prompt;        // the text above the name field
    QString suggestedName; // the file name offered
    QString title;         // the dialog's title
    FolderItem folder;     // the folder the dialog opens in
};

class SaveLocationPresenter {
public:
    virtual ~SaveLocationPresenter() = default;
    // The chosen file, or a nil FolderItem when the user cancelled.
    virtual FolderItem AskSaveLocation(const SaveLocationRequest& request) = 0;
};

FolderItem AskSaveLocation(const SaveLocationRequest& request);
// Installs a presenter (not owned); nullptr restores the default.
void SetSaveLocationPresenter(SaveLocationPresenter* presenter);
SaveLocationPresenter* CurrentSaveLocationPresenter();

} // namespace fw
