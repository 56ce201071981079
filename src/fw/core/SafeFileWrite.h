#pragma once

#include "fw/core/BinaryStream.h"
#include "fw/core/FolderItem.h"

#include <QString>
#include <functional>

namespace fw {

// Writes a file so that it appears whole or not at all: fill writes the
// content into a temporary "<target>.tmp-XXXXXX" beside the target (every
// write checked), which is then synced, closed, renamed over the target and
// the folder synced. On any failure the temporary file is removed, the
// target is left as it was and reason gets the system's reason.
//
// fill answers 0, or the errno of what failed. mode gives the new file's
// permissions; -1 takes those of a newly made file (0666 less the umask).
bool WriteFileSafely(const FolderItem& target, const std::function<int(BinaryStream& out)>& fill,
                     QString* reason = nullptr, int mode = -1);

// Copies everything source holds to target through WriteFileSafely. Only
// the data regions are read and written and the length is set at the end,
// so a hole in the source stays a hole in the copy.
bool CopyStreamTo(BinaryStream& source, const FolderItem& target, QString* reason = nullptr, int mode = -1);

// Makes a new entry in folder last across a power cut.
void SyncFolder(const FolderItem& folder);

} // namespace fw
