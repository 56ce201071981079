#pragma once

#include "fw/core/Service.h"

#include <QString>

namespace fw {

// The folder that holds the program's single-instance lock file: the
// runtime folder, else the temporary folder. Tests give each test its own.
class LockFolder : public Service<LockFolder> {
public:
    virtual QString Path() = 0;

    static LockFolder& Standard();
};

} // namespace fw
