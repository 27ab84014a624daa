#pragma once

// One look at the catalog file's path below the Windows directory: what is
// there, on which the repair (install_catalog_file.h) and the audit
// (audit_catalog_file.h) both build.

#include "restore/api_failure.h"
#include "restore/platform/win32.h"

// Path of the catalog file below the Windows directory.
inline constexpr char CatalogRelativePath[] = "Registration\\R0000000000cd.clb";
inline constexpr int CatalogRelativePathLength = sizeof CatalogRelativePath - 1;

enum class CatalogPathHolds {
  // The catalog path could not be had: no Windows directory, or one that
  // leaves no room for the rest of the path.
  NoPath,
  // The attribute test saw no file. Whether the path holds nothing or could
  // not be looked at (access denied, no Registration folder), the last error
  // tells, as the test left it: the look makes no call after the test.
  Nothing,
  // A residue: what an interrupted write of the image leaves, its first N
  // bytes (N may be 0) and then only zeros (bytes written but never put on the
  // disk read back as zeros), no longer than the image and not the whole of
  // it. It holds nothing that the image does not, so a repair completes it.
  Residue,
  // Anything else, which a repair leaves alone: a directory, the whole image,
  // a file of any other content or length, a file that cannot be opened or
  // read.
  SomethingElse,
};

struct CatalogLook {
  CatalogPathHolds holds;
  ApiFailure failure;  // for NoPath: why
  // For a Residue: its length (0 for anything else), and the residue itself,
  // held open with no sharing until the caller closes it.
  DWORD residue_size;
  HANDLE residue;
  // The Windows directory, one backslash and CatalogRelativePath, but for
  // NoPath.
  CHAR path[MAX_PATH];
};

// Looks at the catalog path. A file there is opened with no sharing and read
// through; a residue stays held, so that nobody can write, delete or replace
// it until the caller closes it: the file found to be a residue is then still
// the file at that path, unchanged.
CatalogLook LookAtCatalogPath();
