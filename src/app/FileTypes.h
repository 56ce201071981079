#pragma once

#include "fw/ui/FileType.h"

#include <vector>

// The program's document file types, registered at start-up before the
// application object exists.
namespace FileTypes {

// Makes, fills and registers the three types (once; later calls do nothing).
void Initialize();

// The types; each exists once Initialize has run.
fw::FileType& HoravelData();     // "HoravelData": ".hrvdb", "Hrvl"/"Hrvl"
fw::FileType& TextSpreadsheet(); // "TextSpreadsheet": ".txt", "TEXT"
fw::FileType& HoravelScript();   // "Horavel Script": ".hrvs", "HRVs"/"Hrvl"

// Every type of the module, in the order made.
const std::vector<fw::FileType*>& AllFileTypes();

} // namespace FileTypes
