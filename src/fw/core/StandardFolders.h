#pragma once

#include "fw/core/FolderItem.h"
#include "fw/core/Service.h"

namespace fw {

// The system's special folders. The standard service answers the real ones
// from QStandardPaths (documents; the program's configuration folder for
// preferences, made when missing; desktop) and the folder of the running
// program. Tests point them at folders of their own through a ServiceScope.
class StandardFolders : public Service<StandardFolders> {
public:
    enum class Kind { Documents, Preferences, Desktop, Program };

    virtual FolderItem Folder(Kind kind) = 0;

    static StandardFolders& Standard();

    // The folders of the service in force.
    static FolderItem Documents() { return Current().Folder(Kind::Documents); }
    static FolderItem Preferences() { return Current().Folder(Kind::Preferences); }
    static FolderItem Desktop() { return Current().Folder(Kind::Desktop); }
    // The folder that holds the program file.
    static FolderItem Program() { return Current().Folder(Kind::Program); }
};

} // namespace fw
