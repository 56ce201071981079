#pragma once

// Makes "ICCalendarControl", "ICToolbar" and "ICWhiteButton" known to layout
// tables. Safe to call more than once.
void RegisterDrawnControls();
