#include "fw/core/SaveLocationService.h"

namespace fw {
namespace {

class CancellingPresenter final : public SaveLocationPresenter {
public:
    FolderItem AskSaveLocation(const SaveLocationRequest&) override { return FolderItem(); }
};

CancellingPresenter gDefault;
SaveLocationPresenter* gPresenter = nullptr;

} // namespace

FolderItem AskSaveLocation(const SaveLocationRequest& request)
{
    return CurrentSaveLocationPresenter()->AskSaveLocation(request);
}

void SetSaveLocationPresenter(SaveLocationPresenter* presenter)
{
    gPresenter = presenter;
}

SaveLocationPresenter* CurrentSaveLocationPresenter()
{
    return gPresenter ? gPresenter : &gDefault;
}

} // namespace fw
