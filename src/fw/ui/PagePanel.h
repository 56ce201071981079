#pragma once

#include "fw/ui/Control.h"
#include "fw/ui/RaiseEvent.h"

#include <vector>

class QStackedWidget;

namespace fw {

// Pages of controls, one shown at a time. Layout tables number pages from
// 1; Value() is the 0-based selected page. Change fires once per change.
// Controls on page 0 stand on every page.
class PagePanel : public Control {
public:
    PagePanel() { DeclareEvent("Change", Change); }

    int PanelCount() const { return int(mPages.size()); }
    void SetPanelCount(int count);
    int Value() const { return mValue; }
    void SetValue(int index);
    int SelectedPanelIndex() const { return Value(); }
    void SetSelectedPanelIndex(int index) { SetValue(index); }

    std::function<void()> Change;
    virtual void OnChange() { RaiseEvent(Change); }

    bool ApplySetting(const QString& key, const QVariant& value) override;
    bool AcceptsFocus() const override { return false; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    QWidget* ContainerFor(int page) override;

private:
    QStackedWidget* stack() const;
    std::vector<QWidget*> mPages;
    int mValue = 0;
};

} // namespace fw
