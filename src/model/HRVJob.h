#pragma once

#include "fw/core/Date.h"
#include "model/UnsetDate.h"
#include "store/HRVBlock.h"

#include <QString>
#include <memory>

// A job ("JOB_" block). Payload, 512 bytes:
//   0 ID (Int32)
//   4 Label (32-byte slot: at most 31 bytes of UTF-8 and a NUL)
//  36 Description (255-byte slot: at most 254 bytes and a NUL)
// 291 LastRate (Double)   299 LastStart (Double)   307 LastEnd (Double)
// 315 LastUnpaid (Int32)  319 CalculateOvertime (byte)
// 320 OvertimeMultiplier x 100 (Int16, truncated)  322 OvertimeHourlyUnit (byte)
// 324 OvertimeExceed (Int16, whole hours, truncated)
// 326 FirstDayOfWeek (byte)  327 Disabled (byte)  323 and 328..511 reserved.
// Flag bytes read as true only when they hold 1. An empty text is stored as
// one space.
//
// A committed label is the label as stored (cut to its slot at a whole
// character), so what is read back is what HRVJobList::jobByLabelMatch
// compares with; the other fields keep the values they were given.
class HRVJob : public HRVBlock {
public:
    // The frame type code of this block class.
    static constexpr QLatin1String kType{"JOB_"};

    static constexpr qint64 kPayloadSize = 512;
    static constexpr qint64 kLabelSlot = 32;
    static constexpr qint64 kDescriptionSlot = 255;

    // A text as a job label reads back once stored.
    static QString StoredLabel(const QString& label);

    // The overtime rules a job made in the editors starts with: past 40
    // hours a week at 1.5 times the rate, weeks starting on Monday.
    void SetNewJobOvertime();

    bool CalculateOvertime = false;
    bool Disabled = false;            // hidden from job menus and every entry filter
    bool OvertimeHourlyUnit = false;  // true: the threshold counts per day; false: per week
    float OvertimeExceed = 0;         // threshold in hours
    float OvertimeMultiplier = 0;
    qint64 FirstDayOfWeek = 0;        // 1 Sunday .. 7 Saturday; 0 when never set
    qint64 LastUnpaid = 0;            // seconds
    double LastRate = 0;              // the job's pay rate
    fw::Date LastStart = UnsetDate();
    fw::Date LastEnd = UnsetDate();
    QString Description;
    QString Label;

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;

private:
    QString untitledLabel() const;
};

using HRVJobPtr = std::shared_ptr<HRVJob>;
