/*
 * Every block payload is made here, through fw::MemoryBlock's size constructor.
 */
#include "store/HRVDocumentManager.h"

namespace HRVDocumentManager {

fw::MemoryBlock HRVNewMemoryBlock(qint64 size)
{
    return fw::MemoryBlock(size);
}

} // namespace HRVDocumentManager
