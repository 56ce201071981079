/*
 * Gives tests a document over a file in a temporary folder, with helpers to create, reopen and
 * fill it. Each creates or opens through HRVDocument and records any failed open or commit as a
 * test failure through EXPECT, without stopping the test. The adders work on the `doc` member,
 * which must be set first.
 */
#include "DocFixture.h"

#include "fw/core/Date.h"

#include <gtest/gtest.h>

namespace hrvtest {

namespace {

// Keeps every time entry of the document.
class AllEntries : public HRVTimeList {
protected:
    // Matches every card, so MatchForList fills the list with all entries.
    bool DoesMatch(HRVTimeCard&) override { return true; }
};

} // namespace

double DocFixture::fixedNow()
{
    return fw::Date(2024, 3, 14, 14, 37, 22).TotalSeconds();
}

// mPath is built from mFolder, which the header declares first, so the folder exists before the
// path is formed.
DocFixture::DocFixture() : clock(fixedNow()), mPath(mFolder.file(QStringLiteral("Horavel Data")))
{
}

DocFixture::~DocFixture()
{
    // Closes only a document the test has set.
    if (doc)
        doc->Close();
}

qint64 DocFixture::fileSize() const
{
    return fw::FolderItem(mPath).Length();
}

HRVDocumentPtr DocFixture::createAndOpen()
{
    {
        // The creating document is released at the end of this block, before a second document
        // opens the same file.
        auto maker = std::make_shared<HRVDocument>();
        EXPECT_TRUE(maker->Create(file()));
    }
    auto opened = std::make_shared<HRVDocument>();
    EXPECT_TRUE(opened->Open(file()));
    return opened;
}

HRVDocumentPtr DocFixture::openBytes(const QByteArray& bytes)
{
    writeFile(mPath, bytes);
    auto opened = std::make_shared<HRVDocument>();
    EXPECT_TRUE(opened->Open(file()));
    return opened;
}

HRVDocumentPtr DocFixture::reopen(const HRVDocumentPtr& old)
{
    // The old document is closed before the file is opened again, so two documents never hold it
    // at once.
    if (old)
        old->Close();
    auto again = std::make_shared<HRVDocument>();
    EXPECT_TRUE(again->Open(file()));
    return again;
}

HRVJobPtr DocFixture::addJob(const QString& label, bool disabled)
{
    auto job = doc->NewJob();
    job->Label = label;
    job->Disabled = disabled;
    EXPECT_TRUE(job->DoCommit());
    return job;
}

HRVTimeCardPtr DocFixture::addEntry(qint64 job, double start, double end, qint64 unpaid,
                                    double rate, double bonus)
{
    auto card = doc->NewTimeCard();
    card->Job = job;
    card->StartTime.SetTotalSeconds(start);
    card->EndTime.SetTotalSeconds(end);
    card->Unpaid = unpaid;
    card->Rate = rate;
    card->Bonus = bonus;
    EXPECT_TRUE(card->DoCommit());
    return card;
}

HRVTimeListPtr DocFixture::allEntries()
{
    auto list = std::make_shared<AllEntries>();
    // The document fills the list with the entries that AllEntries accepts.
    doc->MatchForList(*list);
    return list;
}

} // namespace hrvtest
