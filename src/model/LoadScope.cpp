/*
 * Keeps one process-wide flag that nested scopes share; only the outermost scope clears it.
 */
#include "model/LoadScope.h"

namespace {
bool gActive = false;
} // namespace

LoadScope::LoadScope() : mOuter(!gActive)
{
    gActive = true;
}

LoadScope::~LoadScope()
{
    if (mOuter)
        gActive = false;
}

bool LoadScope::active()
{
    return gActive;
}
