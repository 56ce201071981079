#pragma once

#include <QString>

#include "model/HRVTimeCard.h"

// The running timer: a time entry filed and written under the type code
// "TMR_", with the entry's payload, fields, hours and pay. It keeps the ID
// and the frame it took over from the entry that HRVDocument::NewTCTimer
// made, and hands both back to the entry made when it stops.
class HRVTimerBlock : public HRVTimeCard {
public:
    // The frame type code of this block class.
    static constexpr QLatin1String kType{"TMR_"};

    QString type() override;
};

using HRVTimerBlockPtr = std::shared_ptr<HRVTimerBlock>;
