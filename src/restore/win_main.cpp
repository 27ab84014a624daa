#include "restore/catalog_restore.h"

// The ANSI version record, whose size the query is told.
static_assert(sizeof(OSVERSIONINFOA) == 148);

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  OSVERSIONINFOA version;
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  if (!GetVersionExA(&version)) {
    ReportApiFailure("GetVersionEx", GetLastError());
    return 1;
  }
  if (IsTargetPlatform(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion,
                       version.szCSDVersion)) {
    return InstallCatalogFile();
  }
  ReportOsVersion(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion,
                  version.szCSDVersion);
  return 1;
}
