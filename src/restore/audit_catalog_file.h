#pragma once

// The audit (/verify): the catalog path looked at as the repair looks at it,
// and nothing changed.

#include "restore/run_report.h"

// Tells what is at the catalog path: Present (anything that a repair leaves
// alone), Missing (nothing), Partial (a residue of the image, which a repair
// completes) or Error, when the path could not be had or looked at. What it
// found goes into the report's message and its box.
RunOutcome AuditCatalogFile(RunReport& report);
