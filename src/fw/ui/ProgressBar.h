#pragma once

#include "fw/ui/Control.h"

class QProgressBar;

namespace fw {

// A progress bar ("ProgressBar" in layout tables): Value of Maximum;
// Indeterminate (or a Maximum of 0) shows work of unknown length.
class ProgressBar : public Control {
public:
    int Value() const { return mValue; }
    void SetValue(int value);
    int Maximum() const { return mMaximum; }
    void SetMaximum(int maximum);
    bool Indeterminate() const { return mIndeterminate; }
    void SetIndeterminate(bool on);

    bool ApplySetting(const QString& key, const QVariant& value) override;
    bool AcceptsFocus() const override { return false; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    void apply();
    int mValue = 0;
    int mMaximum = 100;
    bool mIndeterminate = false;
};

} // namespace fw
