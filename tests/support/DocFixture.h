#pragma once

#include "TestSupport.h"

#include "fw/core/Clock.h"
#include "fw/core/FolderItem.h"
#include "model/HRVDocument.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimeList.h"

#include <QByteArray>
#include <QString>

namespace hrvtest {

// A data document over a file in a temporary folder, on a fixed clock.
// The file is made by the test (createAndOpen, openBytes); the helpers that
// add records work on `doc`, which the test sets and the fixture closes.
class DocFixture {
public:
    // 2024-03-14 14:37:22, a Thursday.
    static double fixedNow();

    DocFixture();
    ~DocFixture();
    DocFixture(const DocFixture&) = delete;
    DocFixture& operator=(const DocFixture&) = delete;

    QString path() const { return mPath; }
    fw::FolderItem file() const { return fw::FolderItem(mPath); }
    qint64 fileSize() const;

    // Creates a new data file and opens it in a second document, as the
    // program does.
    HRVDocumentPtr createAndOpen();
    // Writes bytes as the data file and opens it.
    HRVDocumentPtr openBytes(const QByteArray& bytes);
    // Closes doc (when given) and opens the file again.
    HRVDocumentPtr reopen(const HRVDocumentPtr& doc = nullptr);

    // Committed records in `doc`.
    HRVJobPtr addJob(const QString& label, bool disabled = false);
    // An entry from start to end (seconds), with unpaid seconds.
    HRVTimeCardPtr addEntry(qint64 job, double start, double end, qint64 unpaid = 0,
                            double rate = 0, double bonus = 0);
    // Every entry of `doc`, in file order, also those of missing jobs.
    HRVTimeListPtr allEntries();

    FixedClock clock;
    RecordedMessages messages;
    HRVDocumentPtr doc;

private:
    TempFolder mFolder;
    QString mPath;
};

} // namespace hrvtest
