#pragma once

#include "fw/core/Service.h"

#include <QString>

namespace fw {

// Where MsgBox texts go. The standard service writes them to standard error;
// the program installs the window layer's modal box (fw::MessageBoxes()),
// tests one that records the texts.
class MessageService : public Service<MessageService> {
public:
    virtual void Present(const QString& text) = 0;

    static MessageService& Standard();
};

// Shows a message to the user through the service in force.
void MsgBox(const QString& text);

} // namespace fw
