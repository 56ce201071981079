/*
 * Backs the panel with a QStackedWidget holding one plain QWidget per page. ContainerFor hands
 * layout pages 1..n to child controls and page 0 to the stack itself, adding pages on demand.
 */
#include "fw/ui/PagePanel.h"

#include <QStackedWidget>

namespace fw {

QWidget* PagePanel::CreateWidget(QWidget* parent)
{
    auto* s = new QStackedWidget(parent);
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}

QStackedWidget* PagePanel::stack() const
{
    return static_cast<QStackedWidget*>(Widget());
}

void PagePanel::SetPanelCount(int count)
{
    if (!stack())
        return;
    // The page count only grows; a smaller count leaves the existing pages.
    while (PanelCount() < count) {
        auto* page = new QWidget;
        stack()->addWidget(page);
        mPages.push_back(page);
    }
    // A value stored before its page existed is shown once the page is made.
    if (mValue >= 0 && mValue < PanelCount())
        stack()->setCurrentIndex(mValue);
}

void PagePanel::SetValue(int index)
{
    if (index == mValue)
        return;
    mValue = index;
    if (stack() && index >= 0 && index < PanelCount())
        stack()->setCurrentIndex(index);
    OnChange();
}

QWidget* PagePanel::ContainerFor(int page)
{
    // For example, page 3 on a panel with one page grows it to three and answers mPages[2].
    if (page >= 1) {
        if (page > PanelCount())
            SetPanelCount(page);
        return mPages[size_t(page - 1)];
    }
    return Widget();
}

bool PagePanel::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("PanelCount")) {
        SetPanelCount(value.toInt());
        return true;
    }
    if (key == QLatin1String("Value")) {
        // The layout's page is not a change.
        mValue = value.toInt();
        if (stack() && mValue >= 0 && mValue < PanelCount())
            stack()->setCurrentIndex(mValue);
        return true;
    }
    return Control::ApplySetting(key, value);
}

} // namespace fw
