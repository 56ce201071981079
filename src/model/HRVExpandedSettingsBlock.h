#pragma once

#include <QString>

#include "fw/core/Date.h"
#include "model/UnsetDate.h"
#include "store/HRVBlock.h"

#include <memory>

// The view settings of a data file ("ExSt" block, one per file): the main
// window's first selected day, the number of days selected and the job
// filter. Payload, 512 bytes: 0 LastSelDate (Double, total seconds),
// 8 LastDateRunLength (Int32), 12 LastJobSelected (Int32), 16..511 reserved
// and kept as read. The payload keeps no ID.
class HRVExpandedSettingsBlock : public HRVBlock {
public:
    // The frame type code of this block class.
    static constexpr QLatin1String kType{"ExSt"};

    static constexpr qint64 kPayloadSize = 512;

    qint64 LastDateRunLength = 1;
    qint64 LastJobSelected = 0;   // -1 = all jobs
    // Held inside the block; a rollback changes it in place.
    fw::Date LastSelDate = UnsetDate();

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};

using HRVExpandedSettingsBlockPtr = std::shared_ptr<HRVExpandedSettingsBlock>;
