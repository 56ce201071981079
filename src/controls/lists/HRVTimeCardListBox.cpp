/*
 * Fills a six-column list with job, date, start, end, hours and pay from a time list. Each row's
 * entry is stored as the tag of its first cell, and the rows are then sorted by start time. During
 * the fill's sort OnCompareRows reads starts from mSortKeys, collected in row order; after it,
 * starts come from the entries. GetSelectedID and SelectRecord go between the selection and entry
 * IDs through those tags.
 */
#include "controls/lists/HRVTimeCardListBox.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "fw/core/Format.h"
#include "model/HRVDocument.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"

#include <QStringList>

#include <cmath>
#include <unordered_map>

namespace {

const QString kUnknownJob = QStringLiteral("<Unknown>");

// The texts of one fill. Many entries share a day, a time of day or an
// amount, so each text is made once per fill (the locale may change
// between fills) and reused.
class TextCache {
public:
    QString date(const fw::Date& d)
    {
        // Dates are keyed by day number and times by seconds into the day: 90000 seconds gives day
        // 1 and time key 3600, so entries on one day share a date text.
        return cached(mDates, std::floor(d.TotalSeconds() / 86400.0), [&] { return d.ShortDate(); });
    }
    QString time(const fw::Date& d)
    {
        return cached(mTimes, d.TotalSeconds() - 86400.0 * std::floor(d.TotalSeconds() / 86400.0),
                      [&] { return d.ShortTime(); });
    }
    QString hours(double v)
    {
        return cached(mHours, v, [&] { return fw::Format(v, mHoursMask); });
    }
    QString pay(double v)
    {
        return cached(mPay, v, [&] { return fw::Format(v, mPayMask); });
    }

private:
    template <class F>
    static QString cached(std::unordered_map<double, QString>& map, double key, F make)
    {
        // The text is built only on a miss; each later call with the same key returns the stored
        // one.
        auto it = map.find(key);
        if (it == map.end())
            it = map.emplace(key, make()).first;
        return it->second;
    }

    const QString mHoursMask = QString::fromLatin1(HRVTimeCardListBox::kHoursMask);
    const QString mPayMask = QString::fromLatin1(HRVTimeCardListBox::kPayMask);
    std::unordered_map<double, QString> mDates, mTimes, mHours, mPay;
};

// Shows the list again when filling it fails half way, so that a failure
// never leaves the list hidden.
class ShowAtEnd {
public:
    explicit ShowAtEnd(fw::Control& c) : mControl(c) {}
    ~ShowAtEnd() { mControl.SetVisible(true); }
    ShowAtEnd(const ShowAtEnd&) = delete;
    ShowAtEnd& operator=(const ShowAtEnd&) = delete;

private:
    fw::Control& mControl;
};

} // namespace

HRVTimeCardListBox::~HRVTimeCardListBox()
{
    mTimeList.reset();
}

void HRVTimeCardListBox::OnOpen()
{
    // Column 0 uses the default alignment and 1 to 3 are centered. The hours and pay columns, 4
    // and 5, are aligned on the decimal point with an offset of -20.
    SetColumnAlignment(0, kAlignDefault);
    for (int c = 1; c <= 3; ++c)
        SetColumnAlignment(c, kAlignCenter);
    for (int c = 4; c <= 5; ++c) {
        SetColumnAlignmentOffset(c, -20);
        SetColumnAlignment(c, kAlignDecimal);
    }
    for (int c = 0; c < ColumnCount(); ++c) {
        SetHeaderType(c, 1);
        fw::BackgroundTask();
    }
    NSListBox::OnOpen();
}

HRVTimeCardPtr HRVTimeCardListBox::EntryAt(int row) const
{
    const std::any& tag = CellTag(row, 0);
    const HRVTimeCardPtr* entry = std::any_cast<HRVTimeCardPtr>(&tag);
    // A row whose first-cell tag holds no entry throws rather than returning null.
    if (!entry || !*entry)
        throw fw::NilObjectException("time list row without an entry");
    return *entry;
}

void HRVTimeCardListBox::initWithTimeList(const HRVTimeListPtr& list)
{
    if (!list)
        throw fw::NilObjectException("no time list");
    DeleteAllRows();
    // The list fills while hidden; ShowAtEnd shows it again when the block ends, by finishing or
    // by an exception.
    SetVisible(false);
    std::vector<double> keys;
    {
        ShowAtEnd show(*this);
        const qint64 n = list->Count();
        std::shared_ptr<HRVJobList> jobs;
        TextCache texts;
        keys.reserve(size_t(n));
        for (qint64 i = 0; i < n; ++i) {
            HRVTimeCardPtr entry = list->Item(i);
            if (!entry)
                throw fw::NilObjectException("time list without an entry");
            // The job list is taken once, from the first entry's document, and serves every row.
            if (!jobs) {
                HRVDocument* doc = entry->Document();
                if (!doc)
                    throw fw::NilObjectException("time entry without a document");
                jobs = doc->GetJobList();
            }
            // An entry whose job is not found shows "<Unknown>" in the job column.
            HRVJobPtr job = jobs->jobByIDMatch(entry->Job);
            AddRow(QStringList{job ? job->Label : kUnknownJob, texts.date(entry->StartTime),
                               texts.time(entry->StartTime), texts.time(entry->EndTime),
                               texts.hours(entry->totalHours()), texts.pay(entry->totalPay())});
            SetCellTag(LastIndex(), 0, entry);
            keys.push_back(entry->StartTime.TotalSeconds());
            fw::BackgroundTask();
        }
    }
    // mTimeList changes only after every row was added; a fill that throws never reaches this.
    mTimeList = list;
    SetSortedColumn(0);
    mSortKeys = std::move(keys);
    try {
        Sort();
    } catch (...) {
        // The keys are cleared on both paths, so any later sort reads starts from the entries.
        mSortKeys.clear();
        throw;
    }
    mSortKeys.clear();
}

const HRVTimeCard& HRVTimeCardListBox::entryOf(int row) const
{
    const HRVTimeCardPtr* entry = std::any_cast<HRVTimeCardPtr>(&CellTag(row, 0));
    if (!entry || !*entry)
        throw fw::NilObjectException("time list row without an entry");
    return **entry;
}

bool HRVTimeCardListBox::OnCompareRows(int row1, int row2, int, int& result)
{
    // Equal starts compare equal, so the stable sort keeps their order.
    // While a fill sorts, the starts read from the entries as the rows
    // were added (row numbers do not move during a sort).
    const bool keyed = mSortKeys.size() == size_t(ListCount());
    const double a = keyed ? mSortKeys[size_t(row1)] : entryOf(row1).StartTime.TotalSeconds();
    const double b = keyed ? mSortKeys[size_t(row2)] : entryOf(row2).StartTime.TotalSeconds();
    // Example: starts of 100 and 50 seconds give 1, so the later start sorts after.
    result = a > b ? 1 : a < b ? -1 : 0;
    return true;
}

qint64 HRVTimeCardListBox::GetSelectedID()
{
    // With nothing selected the result is -1.
    if (ListIndex() == -1)
        return -1;
    return entryOf(ListIndex()).ID();
}

void HRVTimeCardListBox::SelectRecord(qint64 id)
{
    const int count = ListCount();
    // The first row whose entry has the ID is selected; if no row matches, the selection stays as
    // it was.
    for (int row = 0; row < count; ++row) {
        if (entryOf(row).ID() == id) {
            SetListIndex(row);
            return;
        }
        fw::BackgroundTask();
    }
}
