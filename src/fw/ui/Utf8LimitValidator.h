#pragma once

#include "fw/ui/InputLimit.h"

#include <QString>
#include <QValidator>

namespace fw {

// Holds a line edit's text within a number of UTF-8 bytes for typing,
// pasting, drops and completion: Qt hands every edit of a QLineEdit to its
// validator, which cuts what the edit inserted until the text fits. A
// deletion always passes, so a longer text set from code can be shortened.
//
// The validator compares with the text it last let through; the owner
// tells it that text when it installs it (SetAccepted), and lets text set
// from code pass whole (SetPassing around setText).
class Utf8LimitValidator final : public QValidator {
public:
    explicit Utf8LimitValidator(QObject* parent = nullptr) : QValidator(parent) {}

    int Limit() const { return mLimit.maxBytes; }
    void SetLimit(int bytes) { mLimit.maxBytes = bytes; }
    void SetAccepted(const QString& text) { mAccepted = text; }
    void SetPassing(bool on) { mPassing = on; }

    State validate(QString& input, int& pos) const override;

private:
    InputLimit mLimit;
    mutable QString mAccepted;
    bool mPassing = false;
};

} // namespace fw
