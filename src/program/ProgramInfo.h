#pragma once

#include "program/ProgramVersion.h"

// What the program says about itself: name, maker, version, web addresses.
// Below every window, so any of them can name the program without the
// application object.
namespace ProgramInfo {

inline constexpr char kName[] = "Horavel";
inline constexpr char kMaker[] = "Kestrin Software";
inline constexpr char kCopyright[] =
    "Copyright \xc2\xa9 2002-2024 Kestrin Software. All rights reserved.";
// The single-instance lock's name.
inline constexpr char kLockIdentifier[] = "com.kestrinsoftware.horavel";
inline constexpr char kHomePage[] = "https://www.kestrinsoftware.com/";
inline constexpr char kSupportPage[] = "https://www.kestrinsoftware.com/support/horavel";

inline constexpr int kMajorVersion = HRV_VERSION_MAJOR;
inline constexpr int kMinorVersion = HRV_VERSION_MINOR;
inline constexpr int kBugVersion = HRV_VERSION_PATCH;
inline constexpr char kShortVersion[] = HRV_VERSION_TEXT;

} // namespace ProgramInfo
