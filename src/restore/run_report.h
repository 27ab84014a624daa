#pragma once

// The run's boxes: every box goes through ShowReport, which a quiet run keeps
// from the screen.

#include "restore/platform/win32.h"

// Boxes are shown from now on, unless quiet.
void ShowReports(bool quiet);

// Shows a box (no owner, one OK button) unless the run is quiet.
void ShowReport(LPCSTR text, LPCSTR caption, UINT icon);
