#pragma once

// The repair: the catalog file written whole when it is missing, or completed
// when an interrupted write left a part of the image.

#include "restore/run_report.h"

// Makes sure the catalog file exists whole: writes it when nothing is at the
// catalog path, completes it when a residue of the image is there, and leaves
// anything else alone. Returns Created, Completed, Present or Error; the
// report holds the text for the log and, for an error, the "Error" box.
RunOutcome InstallCatalogFile(RunReport& report);
