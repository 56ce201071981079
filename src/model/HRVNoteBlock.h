#pragma once

#include "store/HRVBlock.h"

#include <QString>
#include <memory>

// A note ("NOTE" block) that a time entry names by its ID. Payload, 280
// bytes: 0 ID (Int32), 4..23 reserved, 24 Text (256-byte slot: at most 255
// bytes of UTF-8 and a NUL; an empty text is stored as one space and reads
// back as that space).
class HRVNoteBlock : public HRVBlock {
public:
    // The frame type code of this block class.
    static constexpr QLatin1String kType{"NOTE"};

    static constexpr qint64 kPayloadSize = 280;

    QString Text;

protected:
    void Commit() override;
    bool hasBeenChanged() override;
    void Open() override;
    QString ProvideType() override;
    void Rollback() override;
};

using HRVNoteBlockPtr = std::shared_ptr<HRVNoteBlock>;
