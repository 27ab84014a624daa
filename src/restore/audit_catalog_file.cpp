#include "restore/audit_catalog_file.h"

#include "restore/api_failure.h"
#include "restore/catalog_look.h"
#include "restore/tool_texts.h"

RunOutcome AuditCatalogFile(RunReport& report) {
  const CatalogLook look = LookAtCatalogPath();
  if (look.holds == CatalogPathHolds::NoPath) return ReportApiFailure(look.failure, report);
  RunOutcome found = RunOutcome::Present;
  LPCSTR finding = TextOf(ToolText::CatalogFilePresent);
  if (look.holds == CatalogPathHolds::Nothing) {
    // Missing only when the path was seen to hold nothing: a path that could
    // not be looked at (access denied, no Registration folder) is an error,
    // as the repair would meet one.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) {
      return ReportApiFailure({TextOf(ToolText::GetFileAttributesFailed), error}, report);
    }
    found = RunOutcome::Missing;
    finding = TextOf(ToolText::CatalogFileMissing);
  } else if (look.holds == CatalogPathHolds::Residue) {
    CloseHandle(look.residue);
    found = RunOutcome::Partial;
    finding = TextOf(ToolText::PartialCatalog);
  }

  // Every finding is composed here; only a residue's shows a number, its size.
  wsprintfA(report.message, finding, look.residue_size);
  // A box named by the catalog path: the information icon for a catalog that
  // is there, the warning icon for one that a repair would write.
  SetMessageBox(report, look.path,
                found == RunOutcome::Present ? MB_ICONINFORMATION : MB_ICONWARNING);
  return found;
}
