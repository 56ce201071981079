/*
 * Checks that a document built from damaged or odd bytes can be opened, used and closed without a
 * crash. Each test writes bytes to the fixture's file and opens an HRVDocument on it. It then runs
 * useEverything, which walks the job list, the note list and the timer, matches all entries and
 * one month, and feeds the full match into an OvertimeEngine. Results are mostly left unchecked,
 * because the point is that every call returns.
 */
#include "ModelFixtures.h"
#include "model/HRVJobList.h"
#include "model/HRVJobMatchList.h"
#include "model/HRVNoteList.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimeDateMatchList.h"
#include "model/HRVTimerBlock.h"
#include "model/OvertimeEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace modeltest;

namespace {

// Everything a window would do with an opened document.
void useEverything(HRVDocument& doc)
{
    auto jobs = doc.GetJobList();
    for (const auto& job : jobs->Item) {
        job->isChanged();
        jobs->jobByLabelMatch(job->Label);
    }
    doc.GetNoteList();
    if (auto timer = doc.GetTCTimer())
        timer->totalPay();
    HRVJobMatchList all;
    all.Job = -1;
    doc.MatchForList(all);
    all.TotalHours();
    all.TotalPay();
    // The month match covers 1 to 31 March 2024. Its result is not read; only the matching itself
    // is exercised.
    HRVTimeDateMatchList month;
    month.Job = -1;
    month.FromYear = month.ToYear = 2024;
    month.FromMonth = month.ToMonth = 3;
    month.FromDay = 1;
    month.ToDay = 31;
    doc.MatchForList(month);
    OvertimeEngine engine;
    engine.initWithList(all);
    engine.totalHours();
    engine.totalPay();
}

} // namespace

// Any one byte of a data file changed: the model reads what it can and
// never crashes (the sanitizers watch for undefined behaviour too).
TEST(DamagedData, EveryByteFlippedOpensWithoutHarm)
{
    const QByteArray original = readFile(hrvtest::dataFile(QStringLiteral("model-sample.hrvdb")));
    ASSERT_FALSE(original.isEmpty());
    for (qsizetype i = 0; i < original.size(); ++i) {
        SCOPED_TRACE(i);
        DocFixture fx;
        QByteArray bytes = original;
        // XOR with 0xFF flips all eight bits of byte i. Each position, header and payload alike,
        // is damaged once, in a fresh fixture file per iteration, and SCOPED_TRACE names the
        // position in any failure.
        bytes[i] = char(bytes[i] ^ 0xFF);
        writeFile(fx.path(), bytes);
        auto doc = std::make_shared<HRVDocument>();
        // Open may reject the damaged file. Only a document that opened is used, but Close runs
        // either way.
        if (doc->Open(fx.file()))
            useEverything(*doc);
        doc->Close();
    }
}

TEST(DamagedData, OddNumbersInAnEntryGiveNumbersNotCrashes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QByteArray job = jobPayload(1000, "Weekly");
    job[319] = 1;  // calculates overtime, weekly
    // Byte 326 is the byte that JobTest's golden payload marks as Monday for the value 2.
    job[326] = 2;
    QByteArray bytes = headerFrame() + frame(QStringLiteral("JOB_"), job);
    qint32 id = 1000;
    // Each start is also the end, so the six entries, IDs 1000 to 1005, carry NaN, both
    // infinities, huge values and zero.
    for (double start : {nan, inf, -inf, 1e300, -1e300, 0.0}) {
        QByteArray p = timePayload(id++, 1000, start, start);
        // Bytes 56 and 57 are set to all ones and an infinite float goes at offset 58 of each
        // payload. The test only asks that reading and totalling finish.
        p[56] = char(0xFF);
        p[57] = char(0xFF);
        const float oddMultiplier = std::numeric_limits<float>::infinity();
        std::memcpy(p.data() + 58, &oddMultiplier, 4);
        bytes += frame(QStringLiteral("TIME"), p);
    }
    DocFixture fx;
    auto doc = fx.openBytes(bytes);
    HRVJobMatchList all;
    all.Job = -1;
    doc->MatchForList(all);
    // All six entries are read despite their numbers, so none is dropped as damage.
    EXPECT_EQ(all.Count(), 6);
    OvertimeEngine engine;
    engine.initWithList(all);
    engine.totalHours();
    engine.totalPay();
    useEverything(*doc);
}
