#pragma once

#include "fw/core/FolderItem.h"
#include "store/HRVPrefDocument.h"

// The one preferences document of the run.
namespace UserDefaults {

// "Horavel Preferences" in KestrinKit::PreferencesFolder(); need not exist.
fw::FolderItem UDPreferencesFile();
// Deletes the preferences file when it exists.
void UDDeletePreferenceFile();
// The process-wide preferences document, opened or created on the first
// call. A file that cannot be read is deleted, the user is told, the
// program is asked to quit (fw::RequestQuit) and the answer is null; a
// later call starts afresh. A file that cannot be made is told (by
// BlockDocument::Create) and also answers null, without quitting.
HRVPrefDocumentPtr UDGetPreferences();

// Forgets the process-wide document, so the next UDGetPreferences starts
// over (for tests).
void UDResetForTesting();

} // namespace UserDefaults
