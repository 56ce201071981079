#include "controls/lists/HRVTimeCardListBox.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "fw/core/Format.h"
#include "model/HRVDocument.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"

#include <QStringList>

namespace {

const QString kUnknownJob = QStringLiteral("<Unknown>");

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
    if (!entry || !*entry)
        throw fw::NilObjectException("time list row without an entry");
    return *entry;
}

void HRVTimeCardListBox::initWithTimeList(const HRVTimeListPtr& list)
{
    if (!list)
        throw fw::NilObjectException("no time list");
    DeleteAllRows();
    SetVisible(false);
    {
        ShowAtEnd show(*this);
        const qint64 n = list->Count();
        std::shared_ptr<HRVJobList> jobs;
        const QString hoursMask = QString::fromLatin1(kHoursMask);
        const QString payMask = QString::fromLatin1(kPayMask);
        for (qint64 i = 0; i < n; ++i) {
            HRVTimeCardPtr entry = list->Item(i);
            if (!entry)
                throw fw::NilObjectException("time list without an entry");
            if (!jobs) {
                HRVDocument* doc = entry->Document();
                if (!doc)
                    throw fw::NilObjectException("time entry without a document");
                jobs = doc->GetJobList();
            }
            HRVJobPtr job = jobs->jobByIDMatch(entry->Job);
            AddRow(QStringList{job ? job->Label : kUnknownJob, entry->StartTime.ShortDate(),
                               entry->StartTime.ShortTime(), entry->EndTime.ShortTime(),
                               fw::Format(entry->totalHours(), hoursMask),
                               fw::Format(entry->totalPay(), payMask)});
            SetCellTag(LastIndex(), 0, entry);
            fw::BackgroundTask();
        }
    }
    mTimeList = list;
    SetSortedColumn(0);
    Sort();
}

bool HRVTimeCardListBox::OnCompareRows(int row1, int row2, int, int& result)
{
    // Equal starts compare equal, so the stable sort keeps their order.
    const double a = EntryAt(row1)->StartTime.TotalSeconds();
    const double b = EntryAt(row2)->StartTime.TotalSeconds();
    result = a > b ? 1 : a < b ? -1 : 0;
    return true;
}

qint64 HRVTimeCardListBox::GetSelectedID()
{
    if (ListIndex() == -1)
        return -1;
    return EntryAt(ListIndex())->ID();
}

void HRVTimeCardListBox::SelectRecord(qint64 id)
{
    const int count = ListCount();
    for (int row = 0; row < count; ++row) {
        if (EntryAt(row)->ID() == id) {
            SetListIndex(row);
            return;
        }
        fw::BackgroundTask();
    }
}
