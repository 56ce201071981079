/*
 * Implements Label over a plain-text QLabel that takes no focus. Each setter stores its value in a
 * member first and applies it only once the QLabel exists. ApplySetting maps layout-table keys
 * onto those setters and hands unknown keys to Control.
 */
#include "fw/ui/Label.h"

#include <QLabel>

namespace fw {

QWidget* Label::CreateWidget(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFocusPolicy(Qt::NoFocus);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLabel* Label::label() const
{
    return static_cast<QLabel*>(Widget());
}

void Label::SetText(const QString& text)
{
    mText = text;
    if (label())
        label()->setText(text);
}

void Label::SetTextAlignment(int alignment)
{
    mAlignment = alignment;
    if (!label())
        return;
    // 0, 1 and any other value give left alignment; e.g. 2 becomes AlignHCenter | AlignTop. The
    // vertical alignment always stays at the top.
    Qt::Alignment h = alignment == 2 ? Qt::AlignHCenter : alignment == 3 ? Qt::AlignRight : Qt::AlignLeft;
    label()->setAlignment(h | Qt::AlignTop);
}

void Label::SetMultiline(bool on)
{
    mMultiline = on;
    if (label())
        label()->setWordWrap(on);
}

void Label::SetTextColor(const QColor& color)
{
    mColor = color;
    if (!label())
        return;
    // Only WindowText changes, in a copy of the label's palette, so the label's other colour roles
    // are kept.
    QPalette p = label()->palette();
    p.setColor(QPalette::WindowText, color);
    label()->setPalette(p);
}

bool Label::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("TextAlignment")) {
        SetTextAlignment(value.toInt());
        return true;
    }
    if (key == QLatin1String("Multiline")) {
        SetMultiline(value.toBool());
        return true;
    }
    if (key == QLatin1String("TextColor")) {
        // A value that cannot become a QColor is read as a packed QRgb integer.
        SetTextColor(value.canConvert<QColor>() ? value.value<QColor>()
                                                : QColor(QRgb(value.toUInt())));
        return true;
    }
    if (key == QLatin1String("Text")) {
        SetText(value.toString());
        return true;
    }
    if (key == QLatin1String("Selectable")) {
        // Selectable is not stored in a member, so it takes effect only when the widget already
        // exists.
        if (label())
            label()->setTextInteractionFlags(value.toBool() ? Qt::TextSelectableByMouse
                                                            : Qt::NoTextInteraction);
        return true;
    }
    return Control::ApplySetting(key, value);
}

} // namespace fw
