#pragma once

#include "fw/core/Date.h"
#include "model/UnsetDate.h"
#include "model/HRVDocument.h"
#include "store/HRVBlock.h"

#include <QString>
#include <cstddef>
#include <memory>

class HRVJob;

// A time entry ("TIME" block): one span of work for one job with its
// unpaid time, rate, bonus, overtime and note. Payload, 64 bytes:
//   0 ID (Int32)            4 CreationDate (Double)   12 StartTime (Double)
//  20 EndTime (Double)     28 Rate (Double)           36 Job (Int32; 0 reads as 1000)
//  40 Bonus (Double)       48 Note (Int32; 0 = none)  52 Unpaid (Int32, seconds)
//  56 OTHours (UInt8)      57 OTMinutes (UInt8)       58 OTMultiplier (Single)
//  62 two reserved bytes.
// Dates are stored as their TotalSeconds.
//
// The fields are plain members, read and written directly; the dates are
// values held inside the entry (a million entries stay small), so a caller
// that wants to change one in place takes a reference to it.
class HRVTimeCard : public HRVBlock {
public:
    // The frame type code of this block class.
    static constexpr QLatin1String kType{"TIME"};

    static constexpr qint64 kPayloadSize = 64;

    // Declared for a tight layout, not in the order of the payload.
    bool isNew = false;          // made by Open and not yet committed or read back
    float OTMultiplier = 0;      // pay multiplier for the overtime time
    // StartTime and Job first: the list filters read them for every entry.
    fw::Date StartTime = UnsetDate();
    qint64 Job = 0;              // the job's block ID; -1 is stored as it is
    fw::Date EndTime = UnsetDate();
    fw::Date CreationDate = UnsetDate();
    double Rate = 0;             // pay per hour
    double Bonus = 0;            // added once to the pay
    qint64 Note = 0;             // the note's block ID; 0 = no note
    qint64 Unpaid = 0;           // unpaid seconds within the span
    qint64 OTHours = 0;          // whole hours of overtime (0..255 stored)
    qint64 OTMinutes = 0;        // further minutes of overtime (0..255 stored)

    // The owning data document; null while the entry is bound to none.
    HRVDocument* Document() const override;
    // The entry's job, looked up in the document on every call; null when
    // there is none (no document, job -1, a missing or deleted job).
    virtual std::shared_ptr<HRVJob> jobObject() const;
    // ((end - start) - unpaid) / 3600; negative when the end lies before
    // the start or the unpaid time exceeds the span.
    virtual double totalHours() const;
    // hours x rate + bonus + (OTHours + OTMinutes / 60) x (rate x multiplier - rate).
    virtual double totalPay() const;

    // Bytes from the start of an entry (as an HRVBlock) to StartTime, which
    // Job follows: what a walk over many entries fetches ahead.
    static std::ptrdiff_t FilterFieldsOffset();

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};

using HRVTimeCardPtr = std::shared_ptr<HRVTimeCard>;
