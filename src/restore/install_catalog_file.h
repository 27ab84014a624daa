#pragma once

// The catalog file below the Windows directory, written whole or completed
// when missing, and looked at without a change by an audit.

#include "restore/platform/win32.h"
#include "restore/run_report.h"

// Path of the catalog file below the Windows directory.
inline constexpr char CatalogRelativePath[] = "Registration\\R0000000000cd.clb";
// Path of the work file that the image is written into before it takes the
// catalog's name: beside it, in the same folder and so on the same volume, and
// with an extension that no catalog reader looks at. Both names have the same
// length, so one limit on the Windows directory holds for both paths.
inline constexpr char WorkRelativePath[] = "Registration\\R0000000000cd.new";
static_assert(sizeof WorkRelativePath == sizeof CatalogRelativePath);

// Makes sure the catalog file exists whole: writes it when it is missing,
// completes it when an interrupted write left a part of the image, and leaves
// anything else alone. Returns Created, Completed, Present or Error; the
// report holds the text for the log and, for an error, the "Error" box.
//
// With verify, it checks the image and looks at the catalog path as above,
// then changes nothing: it returns Present, Missing, Partial or Error, and
// what it found in a box.
RunOutcome InstallCatalogFile(bool verify, RunReport& report);
