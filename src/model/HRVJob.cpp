/*
 * Stores a job's fields at fixed offsets of a 512-byte payload. Open makes the buffer and the
 * defaults, Commit writes every field, Rollback reads them all back, and hasBeenChanged compares
 * the payload with the fields using the same conversions. The two overtime numbers pass through
 * Int16 fields: the multiplier in hundredths, the threshold in whole hours. Texts go through
 * TextSlot, which cuts them to their slot.
 */
#include "model/HRVJob.h"

#include "model/LoadScope.h"
#include "model/TextSlot.h"
#include "store/HRVDocumentManager.h"

#include <cmath>

namespace {

enum Offset : qint64 {
    kLabel = 4,
    kDescription = 36,
    kLastRate = 291,
    kLastStart = 299,
    kLastEnd = 307,
    kLastUnpaid = 315,
    kCalculateOvertime = 319,
    kOvertimeMultiplier = 320,
    kOvertimeHourlyUnit = 322,
    kOvertimeExceed = 324,
    kFirstDayOfWeek = 326,
    kDisabled = 327,
};

// Truncated toward zero and held within the field; NaN stores 0.
qint16 toInt16(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    // Example: a multiplier of 400 becomes 40000 hundredths and is held at 32767, which reads back
    // as 327.67.
    if (value < -32768.0)
        return -32768;
    if (value > 32767.0)
        return 32767;
    return qint16(value);
}

bool flagDiffers(bool property, quint8 stored)
{
    // A stored byte counts as true only when it is 1, so for a true property any other value (0,
    // 2) is a difference, and for a false one any nonzero byte is.
    return property ? stored != 1 : stored != 0;
}

} // namespace

void HRVJob::SetNewJobOvertime()
{
    OvertimeExceed = 40.0f;
    OvertimeMultiplier = 1.5f;
    OvertimeHourlyUnit = false;
    // FirstDayOfWeek 2 is Monday in the 1 Sunday .. 7 Saturday numbering.
    FirstDayOfWeek = 2;
}

QString HRVJob::StoredLabel(const QString& label)
{
    return TextSlot::StoredText(label, kLabelSlot);
}

QString HRVJob::untitledLabel() const
{
    return QStringLiteral("Untitled ") + QString::number(ID());
}

void HRVJob::Open()
{
    Data = HRVDocumentManager::HRVNewMemoryBlock(kPayloadSize);
    // The job's ID sits at payload offset 0, ahead of the label at 4.
    BlockIDLocation = 0;
    // During a load, Rollback replaces these values from the payload, so the clock read and the
    // untitled name are skipped.
    if (!LoadScope::active()) {
        LastStart = fw::Date();
        LastEnd = LastStart;
        Label = untitledLabel();
    }
    // Set even during a load; Rollback then overwrites it from the payload.
    Disabled = false;
}

void HRVJob::Commit()
{
    // An empty label would be stored as one space; an untitled name such as "Untitled 7" for ID 7
    // is stored instead.
    if (Label.isEmpty())
        Label = untitledLabel();
    TextSlot::Write(Data, kDescription, kDescriptionSlot, Description);
    // The property takes the cut form too, so it equals what Rollback and hasBeenChanged read back
    // from the slot.
    Label = StoredLabel(Label);
    TextSlot::Write(Data, kLabel, kLabelSlot, Label);
    Data.writeDouble(kLastRate, LastRate);
    Data.writeDouble(kLastStart, LastStart.TotalSeconds());
    Data.writeDouble(kLastEnd, LastEnd.TotalSeconds());
    Data.writeInt32(kLastUnpaid, qint32(LastUnpaid));
    Data.writeUInt8(kCalculateOvertime, CalculateOvertime ? 1 : 0);
    // Example: 1.5 becomes 150.0 and is stored as 150; 1.555 becomes 155.5, truncates to 155 and
    // reads back as 1.55.
    Data.writeInt16(kOvertimeMultiplier, toInt16(double(OvertimeMultiplier) * 100.0));
    Data.writeUInt8(kOvertimeHourlyUnit, OvertimeHourlyUnit ? 1 : 0);
    // The threshold keeps whole hours only: 40.9 is stored as 40.
    Data.writeInt16(kOvertimeExceed, toInt16(double(OvertimeExceed)));
    Data.writeUInt8(kFirstDayOfWeek, quint8(FirstDayOfWeek));
    Data.writeUInt8(kDisabled, Disabled ? 1 : 0);
}

void HRVJob::Rollback()
{
    Description = TextSlot::Read(Data, kDescription, kDescriptionSlot);
    Label = TextSlot::Read(Data, kLabel, kLabelSlot);
    LastRate = Data.readDouble(kLastRate);
    LastStart.SetTotalSeconds(Data.readDouble(kLastStart));
    LastEnd.SetTotalSeconds(Data.readDouble(kLastEnd));
    LastUnpaid = Data.readInt32(kLastUnpaid);
    CalculateOvertime = Data.readUInt8(kCalculateOvertime) == 1;
    // Dividing by 100.0 turns the stored hundredths back into the multiplier, 150 into 1.5.
    OvertimeMultiplier = float(Data.readInt16(kOvertimeMultiplier) / 100.0);
    OvertimeHourlyUnit = Data.readUInt8(kOvertimeHourlyUnit) == 1;
    OvertimeExceed = float(Data.readInt16(kOvertimeExceed));
    FirstDayOfWeek = Data.readUInt8(kFirstDayOfWeek);
    Disabled = Data.readUInt8(kDisabled) == 1;
    // A payload whose label slot reads back empty gets the untitled name, as Commit gives it.
    if (Label.isEmpty())
        Label = untitledLabel();
}

bool HRVJob::hasBeenChanged()
{
    // Texts exactly: an edit that only changes letter case is still an edit.
    return TextSlot::Read(Data, kDescription, kDescriptionSlot) != Description
        || TextSlot::Read(Data, kLabel, kLabelSlot) != Label
        || Data.readDouble(kLastRate) != LastRate
        || Data.readDouble(kLastStart) != LastStart.TotalSeconds()
        || Data.readDouble(kLastEnd) != LastEnd.TotalSeconds()
        || Data.readInt32(kLastUnpaid) != LastUnpaid
        || flagDiffers(CalculateOvertime, Data.readUInt8(kCalculateOvertime))
        || double(OvertimeMultiplier) != Data.readInt16(kOvertimeMultiplier) / 100.0
        || flagDiffers(OvertimeHourlyUnit, Data.readUInt8(kOvertimeHourlyUnit))
        || double(OvertimeExceed) != double(Data.readInt16(kOvertimeExceed))
        || Data.readUInt8(kFirstDayOfWeek) != FirstDayOfWeek
        || flagDiffers(Disabled, Data.readUInt8(kDisabled));
}

QString HRVJob::ProvideType()
{
    static const QString type(kType);
    return type;
}
