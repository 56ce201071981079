#pragma once

#include "fw/core/FolderItem.h"

namespace fw {

// The system's special folders. The real ones come from QStandardPaths
// (documents; the program's configuration folder for preferences, made
// when missing; desktop) and from the folder of the running program. Tests point any of them at
// a folder of their own with setOverride; clearOverrides() restores the
// real ones.
class StandardFolders {
public:
    enum class Kind { Documents, Preferences, Desktop, Program };

    static FolderItem Documents();
    static FolderItem Preferences();
    static FolderItem Desktop();
    // The folder that holds the program file.
    static FolderItem Program();

    static void setOverride(Kind kind, const FolderItem& folder);
    static void clearOverride(Kind kind);
    static void clearOverrides();
};

} // namespace fw
