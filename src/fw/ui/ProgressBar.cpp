/*
 * Holds value, maximum and indeterminate state in fields and pushes them onto a QProgressBar
 * through apply(), which every setter calls; apply does nothing while there is no widget.
 */
#include "fw/ui/ProgressBar.h"

#include <QProgressBar>

#include <algorithm>

namespace fw {

QWidget* ProgressBar::CreateWidget(QWidget* parent)
{
    auto* b = new QProgressBar(parent);
    b->setTextVisible(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void ProgressBar::apply()
{
    auto* b = static_cast<QProgressBar*>(Widget());
    if (!b)
        return;
    // A Qt range of 0..0 draws the busy animation, so a maximum of 0 or below counts as
    // indeterminate too.
    if (mIndeterminate || mMaximum <= 0) {
        b->setRange(0, 0);
        return;
    }
    b->setRange(0, mMaximum);
    // The value is clamped into range: with maximum 100, a value of 150 shows full and -5 shows
    // empty.
    b->setValue(std::clamp(mValue, 0, mMaximum));
}

void ProgressBar::SetValue(int value)
{
    mValue = value;
    apply();
}

void ProgressBar::SetMaximum(int maximum)
{
    mMaximum = maximum;
    apply();
}

void ProgressBar::SetIndeterminate(bool on)
{
    mIndeterminate = on;
    apply();
}

bool ProgressBar::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("Value")) {
        SetValue(value.toInt());
        return true;
    }
    if (key == QLatin1String("Maximum")) {
        SetMaximum(value.toInt());
        return true;
    }
    if (key == QLatin1String("Indeterminate")) {
        SetIndeterminate(value.toBool());
        return true;
    }
    return Control::ApplySetting(key, value);
}

} // namespace fw
