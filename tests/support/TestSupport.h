#pragma once

#include "fw/core/MessageService.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace hrvtest {

// Records every MsgBox text while it lives.
class RecordedMessages final : public fw::MessagePresenter {
public:
    RecordedMessages();
    ~RecordedMessages() override;
    void Present(const QString& text) override;

    QStringList texts;
};

// A temporary folder removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    QString path() const;
    QString file(const QString& name) const;

private:
    QTemporaryDir mDir;
};

QString dataFile(const QString& name);

} // namespace hrvtest
