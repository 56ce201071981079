/*
 * Keeps one process-wide flag that nested scopes share.
 */
#include "model/HRVLoadScope.h"

namespace {
bool gActive = false;
} // namespace

HRVLoadScope::HRVLoadScope() : mOuter(!gActive)
{
    gActive = true;
}

HRVLoadScope::~HRVLoadScope()
{
    // Only the scope that found the flag clear clears it again, so an inner scope ending leaves an
    // outer one active.
    if (mOuter)
        gActive = false;
}

bool HRVLoadScope::active()
{
    return gActive;
}
