/*
 * Supplies the standard save-location service, which always answers a nil FolderItem as a cancel
 * would, and AskSaveLocation, which forwards each request to Current().
 */
#include "fw/core/SaveLocationService.h"

namespace fw {
namespace {

class CancellingSaveLocation final : public SaveLocationService {
public:
    FolderItem AskSaveLocation(const SaveLocationRequest&) override { return FolderItem(); }
};

} // namespace

SaveLocationService& SaveLocationService::Standard()
{
    return StandardInstance<CancellingSaveLocation>();
}

FolderItem AskSaveLocation(const SaveLocationRequest& request)
{
    return SaveLocationService::Current().AskSaveLocation(request);
}

} // namespace fw
