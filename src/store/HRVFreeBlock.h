#pragma once

#include <QString>

#include "store/HRVBlock.h"

// The block of a deleted block's frame ("FREE"). It has no payload of its
// own: it takes the deleted block's buffer; one read from the file keeps
// none (nothing reads it again, and a free frame can be as large as the
// file). Nothing edits it; its ID is always -1000.
class HRVFreeBlock : public HRVBlock {
public:
    // The frame type code of this block class.
    static constexpr QLatin1String kType{"FREE"};

protected:
    QString ProvideType() override;
};
