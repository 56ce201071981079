/*
 * Maps a time entry onto a 64-byte payload and works out its hours and pay. Open makes the buffer
 * and the defaults, Commit writes every field at its offset, Rollback reads them back (turning a
 * stored job 0 into 1000), and hasBeenChanged compares the two. The job is not held as an object:
 * jobObject looks it up by ID in the owning document on each call.
 */
#include "model/HRVTimeCard.h"

#include "model/HRVJob.h"
#include "model/LoadScope.h"
#include "store/HRVDocumentManager.h"

namespace {

enum Offset : qint64 {
    kCreationDate = 4,
    kStartTime = 12,
    kEndTime = 20,
    kRate = 28,
    kJob = 36,
    kBonus = 40,
    kNote = 48,
    kUnpaid = 52,
    kOTHours = 56,
    kOTMinutes = 57,
    kOTMultiplier = 58,
};

constexpr qint64 kDefaultJob = 1000;

} // namespace

std::ptrdiff_t HRVTimeCard::FilterFieldsOffset()
{
    // A default-made entry serves as the probe; every HRVTimeCard has the same layout, so one
    // measurement stands for all.
    const HRVTimeCard probe;
    // Measured from the HRVBlock part, since the list walk holds HRVBlock pointers.
    return reinterpret_cast<const char*>(&probe.StartTime)
        - reinterpret_cast<const char*>(static_cast<const HRVBlock*>(&probe));
}

HRVDocument* HRVTimeCard::Document() const
{
    // Null when the block's document is not an HRVDocument.
    return dynamic_cast<HRVDocument*>(HRVBlock::Document());
}

std::shared_ptr<HRVJob> HRVTimeCard::jobObject() const
{
    HRVDocument* document = Document();
    if (!document)
        return nullptr;
    static const QString kJobType(HRVJob::kType);
    // The "JOB_" block whose ID equals Job; the cast yields null when FindBlock returns none or a
    // block of another class.
    return std::dynamic_pointer_cast<HRVJob>(document->FindBlock(kJobType, Job));
}

double HRVTimeCard::totalHours() const
{
    // Example: 09:00 to 17:30 is 30600 seconds; less 1800 unpaid leaves 28800, which is 8 hours.
    return ((EndTime.TotalSeconds() - StartTime.TotalSeconds()) - double(Unpaid)) / 60.0 / 60.0;
}

double HRVTimeCard::totalPay() const
{
    const double overtime = double(OTHours) + double(OTMinutes) / 60.0;
    // The premium is only the extra part of the overtime rate: at rate 20 and multiplier 1.5 it is
    // 10 per hour.
    const double premium = Rate * double(OTMultiplier) - Rate;
    const double hours = totalHours();
    // Example: 8 hours at 20 plus a bonus of 10 gives 170; with 1 hour 30 of overtime at that
    // premium of 10, the pay is 185.
    return (hours * Rate + Bonus) + overtime * premium;
}

void HRVTimeCard::Open()
{
    Data = HRVDocumentManager::HRVNewMemoryBlock(kPayloadSize);
    if (!LoadScope::active()) {
        // One reading of the clock for all three dates.
        fw::Date now;
        CreationDate = now;
        // Only the start and end get the minute set to 0; the creation date keeps the full time
        // read.
        now.SetMinute(0);
        EndTime = now;
        StartTime = now;
    }
    // Set even during a load; Rollback then puts the stored job in its place.
    Job = kDefaultJob;
    BlockIDLocation = 0;
    OTHours = 0;
    OTMinutes = 0;
    OTMultiplier = 0;
    isNew = true;
}

void HRVTimeCard::Commit()
{
    Data.writeDouble(kCreationDate, CreationDate.TotalSeconds());
    Data.writeDouble(kEndTime, EndTime.TotalSeconds());
    Data.writeInt32(kJob, qint32(Job));
    Data.writeDouble(kRate, Rate);
    Data.writeDouble(kStartTime, StartTime.TotalSeconds());
    Data.writeDouble(kBonus, Bonus);
    Data.writeInt32(kNote, qint32(Note));
    Data.writeInt32(kUnpaid, qint32(Unpaid));
    // The UInt8 fields keep only the low eight bits, so just 0..255 reads back unchanged.
    Data.writeUInt8(kOTHours, quint8(OTHours));
    Data.writeUInt8(kOTMinutes, quint8(OTMinutes));
    Data.writeSingle(kOTMultiplier, OTMultiplier);
    isNew = false;
}

void HRVTimeCard::Rollback()
{
    CreationDate.SetTotalSeconds(Data.readDouble(kCreationDate));
    EndTime.SetTotalSeconds(Data.readDouble(kEndTime));
    Job = Data.readInt32(kJob);
    // A stored 0 reads as the default job 1000, the same job Open gives a new entry.
    if (Job == 0)
        Job = kDefaultJob;
    Rate = Data.readDouble(kRate);
    StartTime.SetTotalSeconds(Data.readDouble(kStartTime));
    Bonus = Data.readDouble(kBonus);
    Note = Data.readInt32(kNote);
    Unpaid = Data.readInt32(kUnpaid);
    OTHours = Data.readUInt8(kOTHours);
    OTMinutes = Data.readUInt8(kOTMinutes);
    OTMultiplier = Data.readSingle(kOTMultiplier);
    // An entry read back from its payload is no longer new.
    isNew = false;
}

bool HRVTimeCard::hasBeenChanged()
{
    // Floating-point fields by exact equality, so a NaN always differs.
    return Data.readDouble(kCreationDate) != CreationDate.TotalSeconds()
        || Data.readDouble(kEndTime) != EndTime.TotalSeconds()
        || Data.readInt32(kJob) != Job
        || Data.readDouble(kRate) != Rate
        || Data.readDouble(kStartTime) != StartTime.TotalSeconds()
        || Data.readDouble(kBonus) != Bonus
        || Data.readInt32(kNote) != Note
        || Data.readInt32(kUnpaid) != Unpaid
        || Data.readUInt8(kOTHours) != OTHours
        || Data.readUInt8(kOTMinutes) != OTMinutes
        || Data.readSingle(kOTMultiplier) != OTMultiplier;
}

QString HRVTimeCard::ProvideType()
{
    static const QString type(kType);
    return type;
}
