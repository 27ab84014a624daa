#include "restore/catalog_look.h"

#include "restore/platform/built_in_image.h"
#include "restore/tool_texts.h"

namespace {

// The whole path, the separator and its NUL must fit one MAX_PATH buffer.
constexpr int LongestWindowsDirectory = MAX_PATH - 1 - 1 - CatalogRelativePathLength;
static_assert(LongestWindowsDirectory == 228);

// A file is read in pieces of this size (on the stack, well below the page
// that would need a stack probe).
constexpr DWORD ReadPieceSize = 2048;

// Puts the catalog path into path. False, with the failure, when there is no
// Windows directory, or when it leaves no room for the rest of the path.
bool FindCatalogPath(CHAR (&path)[MAX_PATH], ApiFailure& failure) {
  failure.api_name = TextOf(ToolText::GetWindowsDirectoryFailed);
  const UINT queried = GetWindowsDirectoryA(path, MAX_PATH);
  if (queried == 0) {
    failure.error_code = GetLastError();
    return false;
  }
  if (queried >= MAX_PATH) {
    failure.error_code = ERROR_INSUFFICIENT_BUFFER;
    return false;
  }

  const int length = lstrlenA(path);
  const bool ends_in_backslash = length > 0 && path[length - 1] == '\\';
  if (length > LongestWindowsDirectory + (ends_in_backslash ? 1 : 0)) {
    failure.error_code = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  if (!ends_in_backslash) {
    path[length] = '\\';
    path[length + 1] = '\0';
  }
  lstrcatA(path, CatalogRelativePath);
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

}  // namespace

CatalogLook LookAtCatalogPath() {
  CatalogLook look;
  look.holds = CatalogPathHolds::NoPath;
  look.residue_size = 0;
  if (!FindCatalogPath(look.path, look.failure)) return look;

  look.holds = CatalogPathHolds::Nothing;
  const DWORD attributes = GetFileAttributesA(look.path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return look;
  look.holds = CatalogPathHolds::SomethingElse;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return look;

  const HANDLE file = CreateFileA(look.path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return look;
  if (ReadsAsResidue(file, look.residue_size)) {
    look.holds = CatalogPathHolds::Residue;
    look.residue = file;
  } else {
    CloseHandle(file);
  }
  return look;
}
