#pragma once

// What a run tells: every box goes through ShowReport, which a quiet run keeps
// from the screen, and the run's last report and whether it created the
// catalog file are kept for the log line.

#include "restore/platform/win32.h"

// Starts a run's reports: nothing kept, boxes shown unless quiet.
void BeginReports(bool quiet);

// Shows a box (no owner, one OK button) unless the run is quiet, and keeps its
// text as what the run reported.
void ShowReport(LPCSTR text, LPCSTR caption, UINT icon);

// Keeps text, in place of the last box's, as what the run reported.
void KeepReport(LPCSTR text);

// What the run reported last: a box's text (cut to 259 characters), or empty.
LPCSTR KeptReport();

// The catalog file was created by this run, not found present.
void NoteCatalogCreated();
bool CatalogCreated();
