#pragma once

#include "store/HRVHeader.h"
#include "store/HeaderDocument.h"

#include <memory>

// The preferences document: a header and one "Pref" block.
class HRVPrefDocument : public HeaderDocument {
public:
    // The stored check-for-updates flag; finds or makes the "Pref" block
    // and commits it, so every call writes its frame.
    virtual bool CheckForUpdate();
    virtual std::shared_ptr<HRVHeader> myHeader() const;
    virtual void setCheckForUpdate(bool value);

protected:
    HRVBlockPtr NewBlockForType(const QString& type) override;
    qint64 ProvideFixedPayloadSize(const QString& type) override;
    // Not locked: a second copy of the program must not find the file
    // refused, which would count as unreadable and have it deleted.
    bool ProvideExclusiveUse() override { return false; }
};

using HRVPrefDocumentPtr = std::shared_ptr<HRVPrefDocument>;
