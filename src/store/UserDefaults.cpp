#include "store/UserDefaults.h"

#include "fw/core/MessageService.h"
#include "fw/core/QuitService.h"
#include "store/Journal.h"
#include "store/KestrinKit.h"

namespace UserDefaults {
namespace {

HRVPrefDocumentPtr& theDocument()
{
    static HRVPrefDocumentPtr document;
    return document;
}

} // namespace

fw::FolderItem UDPreferencesFile()
{
    return KestrinKit::PreferencesFolder().Child(QStringLiteral("Horavel Preferences"));
}

void UDDeletePreferenceFile()
{
    const fw::FolderItem file = UDPreferencesFile();
    if (file.Exists())
        file.Delete();
    Journal::Remove(file);
}

HRVPrefDocumentPtr UDGetPreferences()
{
    HRVPrefDocumentPtr& document = theDocument();
    if (document)
        return document;
    document = std::make_shared<HRVPrefDocument>();
    const fw::FolderItem file = UDPreferencesFile();
    if (file.Exists()) {
        if (document->Open(file))
            return document;
        // Forget the document that failed; a later call starts afresh.
        document.reset();
        UDDeletePreferenceFile();
        fw::MsgBox(QStringLiteral("The preferences file could not be read.  It has been deleted and a new "
                                  "one will be created in it's place on next launch."));
        fw::RequestQuit();
        return nullptr;
    }
    if (!document->Create(file)) {
        // Create has told the user why; the program runs on without
        // preferences, and a later call tries again.
        document.reset();
        return nullptr;
    }
    return document;
}

void UDResetForTesting()
{
    theDocument().reset();
}

} // namespace UserDefaults
