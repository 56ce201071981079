#pragma once

// Makes "Canvas", "ICCalendarControl", "ICToolbar" and "ICWhiteButton" known
// to layout tables. Safe to call more than once.
void RegisterDrawnControls();
