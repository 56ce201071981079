#pragma once

#include "fw/ui/Control.h"
#include "fw/ui/InputLimit.h"
#include "fw/ui/LastText.h"
#include "fw/ui/RaiseEvent.h"

#include <QString>

#include <functional>

namespace fw {

// What the text controls (TextField, ComboBox, TextArea) keep alike: the
// TextChange event and the limits of what the user can put in. Each keeps
// its own widget, text and selection.
//
// TextChange fires once per actual change of the text, from the user or
// from code: a subclass passes its widget's change signal to
// TextChangedByWidget, which lets only a real change through.
class TextControl : public Control {
public:
    TextControl() { DeclareEvent("TextChange", TextChange); }

    // The most characters the control takes; 0 for no limit.
    int LimitText() const { return mLimit.maxChars; }
    // The most UTF-8 bytes the user can put in, never cutting a character;
    // 0 for no limit. Text set from code is taken whole.
    int LimitBytes() const { return mLimit.maxBytes; }

    std::function<void()> TextChange;
    virtual void OnTextChange() { RaiseEvent(TextChange); }

protected:
    // Raises OnTextChange when text differs from the text it last raised it
    // for.
    void TextChangedByWidget(const QString& text)
    {
        if (mLastText.Changed(text))
            OnTextChange();
    }

    InputLimit mLimit;
    LastText mLastText;
};

} // namespace fw
