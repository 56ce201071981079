#pragma once

#include "fw/core/MemoryBlock.h"

namespace HRVDocumentManager {

// A zero-filled buffer of exactly size bytes; a nil one below 1.
fw::MemoryBlock HRVNewMemoryBlock(qint64 size);

} // namespace HRVDocumentManager
