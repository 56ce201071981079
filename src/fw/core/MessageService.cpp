/*
 * Supplies the standard message service, which prints each text and a newline to standard error,
 * and MsgBox, which forwards to Current().
 */
#include "fw/core/MessageService.h"

#include <cstdio>

namespace fw {
namespace {

class StderrMessages final : public MessageService {
public:
    void Present(const QString& text) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
};

} // namespace

MessageService& MessageService::Standard()
{
    return StandardInstance<StderrMessages>();
}

void MsgBox(const QString& text)
{
    MessageService::Current().Present(text);
}

} // namespace fw
