#pragma once

#include <QString>

namespace fw {

// Where MsgBox texts go. The window layer installs one that shows a modal
// box; tests install one that records the texts.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void Present(const QString& text) = 0;
};

// Shows a message to the user through the installed presenter.
void MsgBox(const QString& text);

// Installs a presenter (not owned); nullptr restores the default, which
// writes the text to standard error.
void SetMessagePresenter(MessagePresenter* presenter);
MessagePresenter* CurrentMessagePresenter();

} // namespace fw
