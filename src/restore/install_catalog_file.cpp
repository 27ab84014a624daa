// Installs the catalog file so that a crash or a power cut at any instant
// leaves the catalog path holding either nothing or the whole image.
//
// The file system journals names (create, delete, rename) but not data: after
// a power cut a name can stand for data that never reached the disk, read
// back as zeros. So the catalog name is only ever given to data that is on the
// disk already:
//
//   1. the image goes into the work file, beside the catalog in the
//      Registration folder, in one write;
//   2. FlushFileBuffers puts that data on the disk;
//   3. MoveFileExA gives the work file the catalog's name, written through,
//      and never over anything that appeared at the catalog path meanwhile.
//
// A crash before step 3 leaves at most a work file, which the next run
// replaces; after it, the whole catalog.

#include "image/default_catalog_image.h"
#include "restore/catalog_restore.h"
#include "restore/run_report.h"

namespace {

// The whole path, the separator and its NUL must fit one MAX_PATH buffer.
constexpr int CatalogRelativePathLength = sizeof CatalogRelativePath - 1;
constexpr int LongestWindowsDirectory = MAX_PATH - 1 - 1 - CatalogRelativePathLength;
static_assert(LongestWindowsDirectory == 228);

// A failed call and its last-error code, as the report shows them.
struct ApiFailure {
  LPCSTR api_name;
  DWORD error_code;
};

// Puts the Windows directory into path, ended by one backslash. Reports and
// returns false when there is none, or when it leaves no room for the
// catalog's relative path.
bool GetRegistrationParent(CHAR (&path)[MAX_PATH]) {
  const UINT queried = GetWindowsDirectoryA(path, MAX_PATH);
  if (queried == 0) {
    ReportApiFailure("GetWindowsDirectory", GetLastError());
    return false;
  }
  if (queried >= MAX_PATH) {
    ReportApiFailure("GetWindowsDirectory", ERROR_INSUFFICIENT_BUFFER);
    return false;
  }

  const int length = lstrlenA(path);
  const bool ends_in_backslash = length > 0 && path[length - 1] == '\\';
  if (length > LongestWindowsDirectory + (ends_in_backslash ? 1 : 0)) {
    ReportApiFailure("GetWindowsDirectory", ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  if (!ends_in_backslash) {
    path[length] = '\\';
    path[length + 1] = '\0';
  }
  return true;
}

// Writes the image into the open work file and puts it on the disk.
bool FillWorkFile(HANDLE file, ApiFailure& failure) {
  DWORD written = 0;
  const BOOL wrote =
      WriteFile(file, DefaultCatalogImage.data(), DefaultCatalogImageSize, &written, nullptr);
  if (!wrote || written != DefaultCatalogImageSize) {
    // A short count that the write reported as success carries no code of its
    // own: the last error would be left over from an earlier call.
    failure = {"WriteFile", wrote ? ERROR_WRITE_FAULT : GetLastError()};
    return false;
  }
  if (!FlushFileBuffers(file)) {
    failure = {"FlushFileBuffers", GetLastError()};
    return false;
  }
  return true;
}

}  // namespace

int InstallCatalogFile() {
  CHAR catalog_path[MAX_PATH];
  if (!GetRegistrationParent(catalog_path)) return 1;
  CHAR work_path[MAX_PATH];
  for (int i = 0; (work_path[i] = catalog_path[i]) != '\0'; ++i) {
  }
  lstrcatA(catalog_path, CatalogRelativePath);
  lstrcatA(work_path, WorkRelativePath);

  // Anything at the catalog path, of any kind or content, is left alone.
  if (GetFileAttributesA(catalog_path) != INVALID_FILE_ATTRIBUTES) return 0;

  // A work file that a crashed run left behind is this tool's own: it is
  // replaced. One that another running copy holds open, with no sharing, is
  // that copy's: the create fails with a sharing violation and touches it not.
  const HANDLE file = CreateFileA(work_path, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ReportApiFailure("CreateFile", GetLastError());
    return 1;
  }

  ApiFailure failure{};
  const bool filled = FillWorkFile(file, failure);
  CloseHandle(file);
  if (filled) {
    // Without MOVEFILE_REPLACE_EXISTING: whatever appeared at the catalog path
    // since the test above stays as it is, and the rename fails.
    if (MoveFileExA(work_path, catalog_path, MOVEFILE_WRITE_THROUGH)) {
      NoteCatalogCreated();
      return 0;
    }
    failure = {"MoveFileEx", GetLastError()};
  }
  // The catalog path is still empty. Should the delete fail too, the work file
  // stays behind and the next run replaces it.
  DeleteFileA(work_path);
  ReportApiFailure(failure.api_name, failure.error_code);
  return 1;
}
