#include "fw/core/MessageService.h"

#include <cstdio>

namespace fw {
namespace {

class StderrPresenter final : public MessagePresenter {
public:
    void Present(const QString& text) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
};

StderrPresenter gDefaultPresenter;
MessagePresenter* gPresenter = nullptr;

} // namespace

void MsgBox(const QString& text)
{
    CurrentMessagePresenter()->Present(text);
}

void SetMessagePresenter(MessagePresenter* presenter)
{
    gPresenter = presenter;
}

MessagePresenter* CurrentMessagePresenter()
{
    return gPresenter ? gPresenter : &gDefaultPresenter;
}

} // namespace fw
