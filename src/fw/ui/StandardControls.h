#pragma once

namespace fw {

// Makes this layer's controls known to layout tables: "Label" (also
// "StaticText"), "PushButton", "CheckBox", "RadioButton", "ImageWell",
// "PagePanel", "Canvas", "Listbox" (also "ListBox"), "PopupMenu" and
// "TextField" (also "EditField"). Safe to call more than once.
void RegisterStandardControls();

} // namespace fw
