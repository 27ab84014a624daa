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
// What may be at the catalog path. Nothing: the rename never replaces, so
// whatever appeared there meanwhile stays and the rename fails. A residue:
// what an interrupted write of this very image leaves, its first N bytes
// (N may be 0) and then only zeros (bytes written but never put on the disk
// read back as zeros), no longer than the image and not the whole of it. A
// residue holds nothing that the image does not, so the rename replaces it;
// the same rename on NTFS swaps the name from the residue's data to the
// image's in one journaled step, so a crash leaves one or the other. Anything
// else (a directory, the whole image, a file of any other content or length,
// a file that cannot be opened or read) is left alone.
//
// Why the replace only ever takes a residue: the file at the catalog path is
// opened with no sharing and read through before the work file is made, and
// held so until the work file is on the disk. While it is held nobody can
// open it to write it, delete it or rename anything over it, so the file
// found to be a residue is still the file at that path, unchanged, when it is
// closed. The rename cannot come first (a file held with no sharing cannot be
// replaced), so it follows the close directly, with no other call between:
// that instant is the only one in which another program could still change
// the residue. A rename that finds the residue held by another program fails,
// and the residue stays.

#include "restore/install_catalog_file.h"

#include "image/image_checksum.h"
#include "restore/api_failure.h"
#include "restore/copy_text.h"
#include "restore/platform/built_in_image.h"
#include "restore/tool_texts.h"

namespace {

// The whole path, the separator and its NUL must fit one MAX_PATH buffer.
constexpr int CatalogRelativePathLength = sizeof CatalogRelativePath - 1;
constexpr int LongestWindowsDirectory = MAX_PATH - 1 - 1 - CatalogRelativePathLength;
static_assert(LongestWindowsDirectory == 228);

// The residue is read in pieces of this size (on the stack, well below the
// page that would need a stack probe).
constexpr DWORD ReadPieceSize = 2048;

// Puts the Windows directory into path, ended by one backslash. False, with
// the failure, when there is none, or when it leaves no room for the
// catalog's relative path.
bool ReadWindowsDirectory(CHAR (&path)[MAX_PATH], ApiFailure& failure) {
  const UINT queried = GetWindowsDirectoryA(path, MAX_PATH);
  if (queried == 0) {
    failure = {TextOf(ToolText::GetWindowsDirectoryFailed), GetLastError()};
    return false;
  }
  if (queried >= MAX_PATH) {
    failure = {TextOf(ToolText::GetWindowsDirectoryFailed), ERROR_INSUFFICIENT_BUFFER};
    return false;
  }

  const int length = lstrlenA(path);
  const bool ends_in_backslash = length > 0 && path[length - 1] == '\\';
  if (length > LongestWindowsDirectory + (ends_in_backslash ? 1 : 0)) {
    failure = {TextOf(ToolText::GetWindowsDirectoryFailed), ERROR_FILENAME_EXCED_RANGE};
    return false;
  }
  if (!ends_in_backslash) {
    path[length] = '\\';
    path[length + 1] = '\0';
  }
  return true;
}

// Reads the open file to its end: true, with its size, when it is a residue
// of the image (the image's first bytes, then only zeros, shorter than the
// image or other than it). A read that fails says no.
bool ReadsAsResidue(HANDLE file, DWORD& size) {
  size = 0;
  bool past_prefix = false;  // a byte differed from the image: only zeros may follow
  for (;;) {
    unsigned char piece[ReadPieceSize];
    DWORD read = 0;
    if (!ReadFile(file, piece, ReadPieceSize, &read, nullptr)) return false;
    if (read == 0) break;
    if (read > DefaultCatalogImageSize - size) return false;  // longer than the image
    for (DWORD i = 0; i < read; ++i) {
      if (piece[i] != BuiltInImage()[size + i]) past_prefix = true;
      if (past_prefix && piece[i] != 0) return false;
    }
    size += read;
  }
  return past_prefix || size < DefaultCatalogImageSize;
}

// Opens the file at the catalog path with no sharing and holds it when it is
// a residue; anything else is closed again and left alone.
HANDLE HoldResidue(LPCSTR catalog_path, DWORD& size) {
  const HANDLE file = CreateFileA(catalog_path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  if (ReadsAsResidue(file, size)) return file;
  CloseHandle(file);
  return INVALID_HANDLE_VALUE;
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
// Created when nothing was there (residue is INVALID_HANDLE_VALUE), Completed
// when residue holds the residue found there, which the image replaces (it is
// closed here); Error, with the failure, when the catalog path is as it was.
RunOutcome PutImage(LPCSTR work_path, LPCSTR catalog_path, HANDLE residue, ApiFailure& failure) {
  const bool replacing = residue != INVALID_HANDLE_VALUE;
  // A work file that a crashed run left behind is this tool's own: it is
  // replaced. One that another running copy holds open, with no sharing, is
  // that copy's: the create fails with a sharing violation and touches it not.
  const HANDLE file = CreateFileA(work_path, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    failure = {TextOf(ToolText::CreateFileFailed), GetLastError()};
    if (replacing) CloseHandle(residue);
    return RunOutcome::Error;
  }
  const bool filled = FillWorkFile(file, failure);
  CloseHandle(file);
  if (replacing) CloseHandle(residue);
  if (filled) {
    const DWORD replace = replacing ? MOVEFILE_REPLACE_EXISTING : 0;
    if (MoveFileExA(work_path, catalog_path, MOVEFILE_WRITE_THROUGH | replace)) {
      return replacing ? RunOutcome::Completed : RunOutcome::Created;
    }
    failure = {TextOf(ToolText::MoveFileExFailed), GetLastError()};
  }
  // The catalog path is as it was. Should the delete fail too, the work file
  // stays behind and the next run replaces it.
  DeleteFileA(work_path);
  return RunOutcome::Error;
}

// What an audit found at the catalog path (a residue of residue_size bytes
// for Partial), in a box named by that path: the information icon for a
// catalog that is there, the warning icon for one that a repair would write.
RunOutcome ReportFinding(RunOutcome found, DWORD residue_size, LPCSTR catalog_path,
                         RunReport& report) {
  if (found == RunOutcome::Partial) {
    wsprintfA(report.message, TextOf(ToolText::PartialCatalog), residue_size);
  } else {
    CopyText(found == RunOutcome::Present ? TextOf(ToolText::CatalogFilePresent)
                                          : TextOf(ToolText::CatalogFileMissing),
             report.message, MessageCapacity);
  }
  SetMessageBox(report, catalog_path,
                found == RunOutcome::Present ? MB_ICONINFORMATION : MB_ICONWARNING);
  return found;
}

}  // namespace

RunOutcome InstallCatalogFile(bool verify, RunReport& report) {
  // The bytes to be written are the ones the program was built with, or
  // nothing is written: a copy damaged on a share, a disk or in transfer
  // must not put its damage into the catalog.
  if (Crc32(BuiltInImage().data(), DefaultCatalogImageSize) != BuiltInImageChecksum()) {
    CopyText(TextOf(ToolText::DamagedImage), report.message, MessageCapacity);
    SetMessageBox(report, TextOf(ToolText::ErrorCaption), MB_ICONERROR);
    return RunOutcome::Error;
  }

  ApiFailure failure{};
  CHAR catalog_path[MAX_PATH];
  if (!ReadWindowsDirectory(catalog_path, failure)) {
    return ReportApiFailure(failure, report);
  }
  CHAR work_path[MAX_PATH];
  CopyText(catalog_path, work_path, MAX_PATH);
  lstrcatA(catalog_path, CatalogRelativePath);
  lstrcatA(work_path, WorkRelativePath);

  // What is at the catalog path: nothing (Missing), a residue of the image,
  // held from here on (Partial), or anything else (Present).
  HANDLE residue = INVALID_HANDLE_VALUE;
  DWORD residue_size = 0;
  RunOutcome found = RunOutcome::Missing;
  const DWORD attributes = GetFileAttributesA(catalog_path);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    found = RunOutcome::Present;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      residue = HoldResidue(catalog_path, residue_size);
      if (residue != INVALID_HANDLE_VALUE) found = RunOutcome::Partial;
    }
  } else if (verify) {
    // A repair goes ahead whatever the test's failure; an audit says missing
    // only when the path was seen to hold nothing: a path it could not look
    // at (access denied, no Registration folder) is an error, as the repair
    // would meet one.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) {
      return ReportApiFailure({TextOf(ToolText::GetFileAttributesFailed), error}, report);
    }
  }

  if (verify) {
    if (found == RunOutcome::Partial) CloseHandle(residue);
    return ReportFinding(found, residue_size, catalog_path, report);
  }
  if (found == RunOutcome::Present) return RunOutcome::Present;
  const RunOutcome put = PutImage(work_path, catalog_path, residue, failure);
  if (put == RunOutcome::Error) {
    return ReportApiFailure(failure, report);
  }
  if (put == RunOutcome::Completed) {
    wsprintfA(report.message, TextOf(ToolText::PartialCatalogCompleted), residue_size);
  }
  return put;
}
