#pragma once

#include <QString>

#include "store/HRVBlock.h"

// The preferences block ("Pref"): 1024 bytes, the check-for-updates flag
// at byte 0, the rest reserved. Its payload keeps no ID; Open fixes 1000.
class HRVUserDefaultsBlock : public HRVBlock {
public:
    // The frame type code of this block class.
    static constexpr QLatin1String kType{"Pref"};

    static constexpr qint64 kPayloadSize = 1024;

    bool CheckForUpdate = true;

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};
