#pragma once

namespace fw {

// Whether the user asked to stop a long operation. The program offers no
// way to ask, so long loops that consult it always run to their end.
inline bool UserCancelled() { return false; }

} // namespace fw
