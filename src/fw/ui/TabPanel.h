#pragma once

#include "fw/ui/Control.h"

#include <QStringList>

#include <functional>
#include <vector>

class QTabBar;

namespace fw {

// Pages of controls under a row of tabs ("TabPanel" in layout tables).
// Layout tables number pages from 1 (a control's page); Value() is the
// 0-based page shown. The tabs come from the layout setting TabDefinition,
// one caption per line. Change fires once per change of Value, from the
// user's click on a tab or from code; the layout's Value is no change.
// Controls on page 0 stand on every page. The tabs take no focus.
class TabPanel : public Control {
public:
    TabPanel();
    ~TabPanel() override;

    int PanelCount() const { return int(mPages.size()); }
    // Adds pages up to count (captions empty); never removes one.
    void SetPanelCount(int count);
    QString Caption(int page) const;
    void SetCaption(int page, const QString& caption);
    void Append(const QString& caption);

    int Value() const { return mValue; }
    void SetValue(int page);

    std::function<void()> Change;
    virtual void OnChange()
    {
        if (Change)
            Change();
    }

    bool ApplySetting(const QString& key, const QVariant& value) override;
    bool AcceptsFocus() const override { return false; }

    QTabBar* TabBar() const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    QWidget* ContainerFor(int page) override;

private:
    friend class TabPanelWidget;
    void showPage();
    void layoutParts();

    std::vector<QWidget*> mPages;
    int mValue = 0;
    bool mQuiet = false;
};

} // namespace fw
