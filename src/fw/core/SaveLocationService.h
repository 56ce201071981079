#pragma once

#include "fw/core/FolderItem.h"
#include "fw/core/Service.h"

#include <QObject>
#include <QString>

namespace fw {

// Asking the user where to save a file, for code below the window layer.
// The application object installs one that shows its save dialog; tests
// install one that answers as scripted. The standard service answers a nil
// FolderItem, as when the user cancels.
struct SaveLocationRequest {
    QString prompt;        // the text above the name field
    QString suggestedName; // the file name offered
    QString title;         // the dialog's title
    FolderItem folder;     // the folder the dialog opens in
    QString actionCaption; // the buttons; empty: the dialog's own
    QString cancelCaption;
    QString filter;        // a registered file type's name; empty: any file
    QObject* parent = nullptr; // the window the dialog is modal within, or none
};

class SaveLocationService : public Service<SaveLocationService> {
public:
    // The chosen file, or a nil FolderItem when the user cancelled.
    virtual FolderItem AskSaveLocation(const SaveLocationRequest& request) = 0;

    static SaveLocationService& Standard();
};

FolderItem AskSaveLocation(const SaveLocationRequest& request);

} // namespace fw
