#pragma once

#include <QString>

namespace fw {

// The text a control last reported with TextChange. The widget's change
// signal also fires for edits that leave the text as it was (a refused
// edit, the same text set again); only a real change passes.
class LastText {
public:
    void Reset(const QString& text) { mText = text; }
    // True (and remembers text) when text differs from the last one.
    bool Changed(const QString& text)
    {
        if (text == mText)
            return false;
        mText = text;
        return true;
    }

private:
    QString mText;
};

} // namespace fw
