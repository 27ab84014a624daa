// Installs the catalog file so that a crash or a power cut at any instant
// leaves the catalog path holding what was there, nothing, or the whole image.
//
// The file system journals names (create, delete, rename) but not data: after
// a power cut a name can stand for data that never reached the disk, read
// back as zeros. So the catalog name is only ever given to data that is on the
// disk already:
//
//   1. the image goes into the work file, beside the catalog in the
//      Registration folder, in one write;
//   2. FlushFileBuffers puts that data on the disk;
//   3. MoveFileExA gives the work file the catalog's name, written through.
//
// A crash before step 3 leaves at most a work file, which the next run
// replaces; after it, the whole catalog.
//
// What is at the catalog path decides the rest (catalog_look.h). Nothing: the
// rename never replaces, so whatever appeared there meanwhile stays and the
// rename fails. A residue is replaced by the rename; on NTFS the rename swaps
// the name from the residue's data to the image's in one journaled step, so a
// crash leaves one or the other. Anything else is left alone.
//
// Why the replace only ever takes a residue: the look holds the residue with
// no sharing from its check until the work file is on the disk, so nobody can
// write it, delete it or rename anything over it meanwhile. The rename cannot
// come first (a file held with no sharing cannot be replaced), so it follows
// the close directly, with no other call between: that instant is the only
// one in which another program could still change the residue. A rename that
// finds the residue held by another program fails, and the residue stays.

#include "restore/install_catalog_file.h"

#include "restore/api_failure.h"
#include "restore/catalog_look.h"
#include "restore/copy_text.h"
#include "restore/platform/built_in_image.h"
#include "restore/tool_texts.h"

namespace {

// Path of the work file that the image is written into before it takes the
// catalog's name: beside it, in the same folder and so on the same volume, and
// with an extension that no catalog reader looks at. Both names have the same
// length, so the catalog path's limit on the Windows directory holds for both.
constexpr char WorkRelativePath[] = "Registration\\R0000000000cd.new";
static_assert(sizeof WorkRelativePath == sizeof CatalogRelativePath);

// The work file's path: the catalog path with WorkRelativePath in place of
// CatalogRelativePath.
void FindWorkPath(LPCSTR catalog_path, CHAR (&work_path)[MAX_PATH]) {
  const int directory_length =
      CopyText(catalog_path, work_path, MAX_PATH) - CatalogRelativePathLength;
  CopyText(WorkRelativePath, work_path + directory_length, sizeof WorkRelativePath);
}

// Writes the image into the open work file and puts it on the disk.
bool FillWorkFile(HANDLE file, ApiFailure& failure) {
  DWORD written = 0;
  const BOOL wrote =
      WriteFile(file, BuiltInImage().data(), DefaultCatalogImageSize, &written, nullptr);
  if (!wrote || written != DefaultCatalogImageSize) {
    failure = WriteFailure(wrote);
    return false;
  }
  if (!FlushFileBuffers(file)) {
    failure = {TextOf(ToolText::FlushFileBuffersFailed), GetLastError()};
    return false;
  }
  return true;
}

// Puts the whole image, flushed, at the catalog path through the work file:
// Created when the look saw nothing there, Completed when it found a residue,
// which the image replaces (it is closed here); Error, with the failure, when
// the catalog path is as it was.
RunOutcome PutImage(const CatalogLook& look, ApiFailure& failure) {
  const bool replacing = look.holds == CatalogPathHolds::Residue;
  CHAR work_path[MAX_PATH];
  FindWorkPath(look.path, work_path);
  // A work file that a crashed run left behind is this tool's own: it is
  // replaced. One that another running copy holds open, with no sharing, is
  // that copy's: the create fails with a sharing violation and touches it not.
  const HANDLE file = CreateFileA(work_path, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const bool created = file != INVALID_HANDLE_VALUE;
  bool filled = false;
  if (created) {
    filled = FillWorkFile(file, failure);
    CloseHandle(file);
  } else {
    failure = {TextOf(ToolText::CreateFileFailed), GetLastError()};
  }
  if (replacing) CloseHandle(look.residue);
  if (!created) return RunOutcome::Error;
  if (filled) {
    const DWORD replace = replacing ? MOVEFILE_REPLACE_EXISTING : 0;
    if (MoveFileExA(work_path, look.path, MOVEFILE_WRITE_THROUGH | replace)) {
      return replacing ? RunOutcome::Completed : RunOutcome::Created;
    }
    failure = {TextOf(ToolText::MoveFileExFailed), GetLastError()};
  }
  // The catalog path is as it was. Should the delete fail too, the work file
  // stays behind and the next run replaces it.
  DeleteFileA(work_path);
  return RunOutcome::Error;
}

}  // namespace

RunOutcome InstallCatalogFile(RunReport& report) {
  const CatalogLook look = LookAtCatalogPath();
  if (look.holds == CatalogPathHolds::NoPath) return ReportApiFailure(look.failure, report);
  if (look.holds == CatalogPathHolds::SomethingElse) return RunOutcome::Present;
  // Nothing seen, or a residue. A path that could not be looked at is taken
  // for one that holds nothing: the rename, which never replaces, then leaves
  // alone whatever is there.
  ApiFailure failure;
  const RunOutcome put = PutImage(look, failure);
  if (put == RunOutcome::Error) return ReportApiFailure(failure, report);
  if (put == RunOutcome::Completed) {
    wsprintfA(report.message, TextOf(ToolText::PartialCatalogCompleted), look.residue_size);
  }
  return put;
}
