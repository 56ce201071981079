/*
 * Declares Label, a static text control whose text, alignment, wrapping and colour are kept in
 * members so they can be set before its QLabel exists.
 */
#pragma once

#include "fw/ui/Control.h"

#include <QColor>

class QLabel;

namespace fw {

// A static text ("Label", "StaticText" in layout tables).
class Label : public Control {
public:
    QString Text() const { return mText; }
    void SetText(const QString& text);
    // 0 default (left), 1 left, 2 centre, 3 right.
    int TextAlignment() const { return mAlignment; }
    void SetTextAlignment(int alignment);
    bool Multiline() const { return mMultiline; }
    void SetMultiline(bool on);
    QColor TextColor() const { return mColor; }
    void SetTextColor(const QColor& color);

    // Layout text becomes the label's text unchanged, line breaks included.
    void SetLayoutText(const QString& text) override { SetText(text); }
    bool ApplySetting(const QString& key, const QVariant& value) override;
    bool AcceptsFocus() const override { return false; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    QLabel* label() const;
    QString mText;
    int mAlignment = 0;
    bool mMultiline = false;
    // The text colour stays black until TextColor or SetTextColor changes it.
    QColor mColor = Qt::black;
};

} // namespace fw
