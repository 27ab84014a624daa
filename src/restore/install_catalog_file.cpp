#include "image/default_catalog_image.h"
#include "restore/catalog_restore.h"

namespace {

// The whole path, the separator and its NUL must fit one MAX_PATH buffer.
constexpr int CatalogRelativePathLength = sizeof CatalogRelativePath - 1;
constexpr int LongestWindowsDirectory = MAX_PATH - 1 - 1 - CatalogRelativePathLength;
static_assert(LongestWindowsDirectory == 228);

}  // namespace

int InstallCatalogFile() {
  CHAR path[MAX_PATH];
  const UINT queried = GetWindowsDirectoryA(path, MAX_PATH);
  if (queried == 0) {
    ReportApiFailure("GetWindowsDirectory", GetLastError());
    return 1;
  }
  if (queried >= MAX_PATH) {
    ReportApiFailure("GetWindowsDirectory", ERROR_INSUFFICIENT_BUFFER);
    return 1;
  }

  const int length = lstrlenA(path);
  const bool endsInBackslash = length > 0 && path[length - 1] == '\\';
  if (length > LongestWindowsDirectory + (endsInBackslash ? 1 : 0)) {
    ReportApiFailure("GetWindowsDirectory", ERROR_FILENAME_EXCED_RANGE);
    return 1;
  }
  if (!endsInBackslash) {
    path[length] = '\\';
    path[length + 1] = '\0';
  }
  lstrcatA(path, CatalogRelativePath);

  // Anything at the path, of any kind or content, is left alone.
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return 0;

  const HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ReportApiFailure("CreateFile", GetLastError());
    return 1;
  }

  DWORD written = 0;
  const BOOL wrote =
      WriteFile(file, DefaultCatalogImage.data(), DefaultCatalogImageSize, &written, nullptr);
  if (!wrote || written != DefaultCatalogImageSize) {
    // A short count that the write reported as success carries no code of its
    // own: the last error would be left over from an earlier call.
    const DWORD error = wrote ? ERROR_WRITE_FAULT : GetLastError();
    // A partial catalog would count as present in every later run: remove the
    // file this run created before reporting.
    CloseHandle(file);
    DeleteFileA(path);
    ReportApiFailure("WriteFile", error);
    return 1;
  }
  CloseHandle(file);
  return 0;
}
