/*
 * Builds a tab panel from a TabPanelWidget that holds a QTabBar and a pane, and gives each page a
 * plain QWidget child of the pane, kept in mPages. Only the page whose index equals mValue is
 * visible. A click on a tab goes through the bar's currentChanged signal to SetValue, then to
 * showPage and OnChange. When code moves the bar itself, it sets mQuiet first, so that signal is
 * ignored. Pages are only ever added, and layout pages numbered from 1 map to mPages through
 * ContainerFor.
 */
#include "fw/ui/TabPanel.h"

#include "fw/core/Exceptions.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Guard.h"

#include <QEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace fw {

// The widget: a tab bar along the top and a framed pane below it that holds
// one widget per page. The pane's place depends on the tab bar's height
// alone, so controls placed on the pages keep their window coordinates.
class TabPanelWidget final : public QWidget {
public:
    TabPanelWidget(TabPanel* owner, QWidget* parent) : QWidget(parent), mOwner(owner)
    {
        // The bar draws no base line because paintEvent draws the tab-widget frame that joins it.
        bar = new QTabBar(this);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setDrawBase(false);
        bar->setExpanding(false);
        pane = new QWidget(this);
    }
    void Detach() { mOwner = nullptr; }

    QTabBar* bar;
    QWidget* pane;

    void layoutParts()
    {
        // The pane starts where the bar's preferred height ends, and its height is clamped at 0. A
        // 20-pixel-high widget under a 26-pixel bar gets an empty pane rather than a negative one.
        const int h = bar->sizeHint().height();
        bar->setGeometry(0, 0, width(), h);
        pane->setGeometry(0, h, width(), std::max(0, height() - h));
        // Only direct children of the pane are pages, so controls placed on a page keep their own
        // geometry. Each page fills the whole pane.
        for (QWidget* page : pane->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            page->setGeometry(0, 0, pane->width(), pane->height());
    }

protected:
    void resizeEvent(QResizeEvent*) override { layoutParts(); }
    void changeEvent(QEvent* e) override
    {
        // A font or style change alters the bar's size hint, which moves the pane.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            layoutParts();
        QWidget::changeEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        // The style needs both the pane's rectangle and the bar's rectangle to draw a frame that
        // meets the tabs.
        opt.rect = pane->geometry();
        opt.tabBarSize = bar->sizeHint();
        opt.shape = QTabBar::RoundedNorth;
        opt.tabBarRect = bar->geometry();
        p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
    }

private:
    TabPanel* mOwner;
};

TabPanel::TabPanel() = default;
TabPanel::~TabPanel() = default;

QWidget* TabPanel::CreateWidget(QWidget* parent)
{
    auto* w = new TabPanelWidget(this, parent);
    // Bar changes made by code arrive while mQuiet is set. Qt reports -1 when the bar has no
    // current tab. A repeat of the shown page is ignored as well, so SetValue runs only for a real
    // click on another tab.
    QObject::connect(w->bar, &QTabBar::currentChanged, this, [this](int index) {
        if (mQuiet || index < 0 || index == mValue)
            return;
        Guarded([this, index] { SetValue(index); });
    });
    // The pane gets its size now, so pages added later start at the right size.
    w->layoutParts();
    return w;
}

QTabBar* TabPanel::TabBar() const
{
    // Returns null before the widget exists, and every caller below tolerates that.
    auto* w = static_cast<TabPanelWidget*>(Widget());
    return w ? w->bar : nullptr;
}

void TabPanel::layoutParts()
{
    if (auto* w = static_cast<TabPanelWidget*>(Widget()))
        w->layoutParts();
}

void TabPanel::SetPanelCount(int count)
{
    auto* w = static_cast<TabPanelWidget*>(Widget());
    // Before the widget exists there is nowhere to put pages, so the call does nothing.
    if (!w)
        return;
    // Adding the first tab makes the bar's current index change. mQuiet keeps that from turning
    // into SetValue and a Change event.
    mQuiet = true;
    while (PanelCount() < count) {
        // With 1 page and count 3, this loop adds two pages. With count at or below PanelCount it
        // adds none.
        auto* page = new QWidget(w->pane);
        page->setGeometry(0, 0, w->pane->width(), w->pane->height());
        mPages.push_back(page);
        w->bar->addTab(QString());
    }
    mQuiet = false;
    w->layoutParts();
    // Newly added pages are hidden unless one of them is the page at mValue.
    showPage();
}

QString TabPanel::Caption(int page) const
{
    // Pages here are 0-based, unlike the 1-based page numbers passed to ContainerFor.
    if (page < 0 || page >= PanelCount())
        throw OutOfBoundsException("tab panel page " + std::to_string(page));
    return TabBar()->tabText(page);
}

void TabPanel::SetCaption(int page, const QString& caption)
{
    if (page < 0 || page >= PanelCount())
        throw OutOfBoundsException("tab panel page " + std::to_string(page));
    TabBar()->setTabText(page, caption);
    // A longer caption can change the bar's height, so the pane is laid out again.
    layoutParts();
}

void TabPanel::Append(const QString& caption)
{
    SetPanelCount(PanelCount() + 1);
    SetCaption(PanelCount() - 1, caption);
}

void TabPanel::SetValue(int page)
{
    // An out-of-range page or the page already shown is ignored without raising Change.
    if (page == mValue || page < 0 || page >= PanelCount())
        return;
    mValue = page;
    showPage();
    OnChange();
}

void TabPanel::showPage()
{
    mQuiet = true;
    // Moving the bar under mQuiet keeps its currentChanged echo from re-entering SetValue.
    if (QTabBar* bar = TabBar(); bar && mValue >= 0 && mValue < bar->count())
        bar->setCurrentIndex(mValue);
    mQuiet = false;
    // When mValue is out of range, no page is visible.
    for (int i = 0; i < PanelCount(); ++i)
        mPages[size_t(i)]->setVisible(i == mValue);
}

QWidget* TabPanel::ContainerFor(int page)
{
    // Layout page 1 maps to mPages[0]. Asking for page 5 when there are 2 pages first grows the
    // panel to 5. Page 0 or less returns the widget itself, so controls there stand over every
    // page.
    if (page >= 1) {
        if (page > PanelCount())
            SetPanelCount(page);
        return mPages[size_t(page - 1)];
    }
    return Widget();
}

bool TabPanel::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("TabDefinition")) {
        // Three lines give three captions, set to pages 0 to 2. Pages beyond that count stay, with
        // their old captions.
        const QStringList captions = SplitLines(value.toString());
        SetPanelCount(int(captions.size()));
        for (int i = 0; i < int(captions.size()); ++i)
            SetCaption(i, captions[i]);
        return true;
    }
    if (key == QLatin1String("PanelCount")) {
        SetPanelCount(value.toInt());
        return true;
    }
    if (key == QLatin1String("Value")) {
        // The layout's page is not a change.
        mValue = value.toInt();
        showPage();
        return true;
    }
    // These keys are accepted and have no effect.
    if (key == QLatin1String("SmallTabs") || key == QLatin1String("Underline")
        || key == QLatin1String("TabStyle"))
        return true;
    return Control::ApplySetting(key, value);
}

} // namespace fw
