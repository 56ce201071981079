#pragma once

#include "store/BlockDocument.h"

// A block document that opens with the program's header block: signature
// "Hrvl", a 256-byte header payload, format version 1.3. The data file and
// the preferences file both have this form; subclasses add their block
// types and call this NewBlockForType for the ones they don't know.
class HeaderDocument : public BlockDocument {
public:
    static constexpr double kCurrentVersion = 1.3;

protected:
    // The header for "Hrvl"; null for any other type code.
    HRVBlockPtr NewBlockForType(const QString& type) override;
    double ProvideCurrentVersion() override;
    QString ProvideHeaderSignature() override;
    qint64 ProvideSizeForHeader() override;
    double ProvideVersionFromHeader(HRVBlock& header) override;
};
