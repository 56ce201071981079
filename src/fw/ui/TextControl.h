#pragma once

#include "fw/ui/Control.h"
#include "fw/ui/InputLimit.h"
#include "fw/ui/LastText.h"
#include "fw/ui/RaiseEvent.h"

#include <QString>

#include <functional>

namespace fw {

// What the text controls (TextField, ComboBox, TextArea) offer alike: the
// text and its selection, the TextChange event and the limits of what the
// user can put in, with the layout settings for them. Each keeps its own
// widget, text and selection.
//
// Positions and lengths count characters from 0. Setting SelStart puts the
// caret there with nothing selected; setting SelLength then selects that
// many characters from SelStart.
//
// TextChange fires once per actual change of the text, from the user or
// from code: a subclass passes its widget's change signal to
// TextChangedByWidget, which lets only a real change through.
class TextControl : public Control {
public:
    TextControl() { DeclareEvent("TextChange", TextChange); }

    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual int SelStart() const = 0;
    virtual void SetSelStart(int start) = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelLength(int length) = 0;
    virtual QString SelText() const = 0;

    // The most characters the control takes; 0 for no limit.
    int LimitText() const { return mLimit.maxChars; }
    virtual void SetLimitText(int limit) = 0;
    // The most UTF-8 bytes the user can put in, never cutting a character;
    // 0 for no limit. Text set from code is taken whole.
    int LimitBytes() const { return mLimit.maxBytes; }
    virtual void SetLimitBytes(int bytes) = 0;

    std::function<void()> TextChange;
    virtual void OnTextChange() { RaiseEvent(TextChange); }

    // The layout table's text becomes the control's text.
    void SetLayoutText(const QString& text) override { SetText(text); }
    // "LimitText" (also "MaximumCharactersAllowed"), "LimitBytes" and "Text";
    // the rest goes to Control.
    bool ApplySetting(const QString& key, const QVariant& value) override;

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
