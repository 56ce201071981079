#pragma once

#include <QString>

#include "store/HRVBlock.h"

// The first frame of every block document ("Hrvl"): a 256-byte payload
// holding the format version x 100 (int32 at 0), ShowAll (byte at 4) and
// SelectedTab (int32 at 5); bytes 9 to 255 are kept as read. Its payload
// keeps no ID, so its ID is -1000.
class HRVHeader : public HRVBlock {
public:
    // The frame type code of this block class.
    static constexpr QLatin1String kType{"Hrvl"};

    static constexpr qint64 kPayloadSize = 256;

    // The selected view of the data file's main window (0 days, 1 week,
    // 2 month, 3 year); default 1.
    qint64 SelectedTab = 1;
    bool ShowAll = false;

    // Stores v x 100, truncated toward zero, at offset 0 (no commit).
    virtual void setVersion(double version);
    // The stored version: the integer at offset 0 / 100.
    virtual double Version() const;

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};
