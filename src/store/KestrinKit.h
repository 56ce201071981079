#pragma once

#include "fw/core/FolderItem.h"

// Where the program keeps its files: a folder found next to the program's
// folder or on the desktop wins over the user's standard folders.
namespace KestrinKit {

// The folder of the data file "Horavel Data".
fw::FolderItem DocumentsFolder();
// The folder of the preferences file "Horavel Preferences".
fw::FolderItem PreferencesFolder();

} // namespace KestrinKit
