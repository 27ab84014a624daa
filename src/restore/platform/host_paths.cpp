/*
 * Maps Windows paths onto a host folder tree for the simulated file calls, and picks the not-found
 * code those calls report. A drive path lands under driveRoot/<letter>, and a share path under
 * driveRoot/UNC/<server>/<share>. Every later component is checked and appended one at a time.
 */
#include "restore/platform/host_paths.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace sim {

bool ToHostPath(const std::filesystem::path& driveRoot, std::string_view windowsPath,
                std::filesystem::path& hostPath, DWORD& error) {
  // Each false return below that sets no code of its own reports an invalid name.
  error = ERROR_INVALID_NAME;
  if (windowsPath.size() >= MAX_PATH) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  std::string_view rest;
  if (windowsPath.substr(0, 2) == "\\\\") {
    // \\server\share\...: a share needs both names.
    rest = windowsPath.substr(2);
    const std::size_t server = rest.find('\\');
    // Rejects an empty server, a server with no share, and an empty share: for srv\share\a the
    // backslash is at 3 and the share starts at 4.
    if (server == 0 || server == std::string_view::npos || server + 1 == rest.size() ||
        rest[server + 1] == '\\') {
      return false;
    }
    hostPath = driveRoot / "UNC";
  } else {
    if (windowsPath.size() < 3 || windowsPath[1] != ':' || windowsPath[2] != '\\') return false;
    const char drive = windowsPath[0];
    if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return false;
    hostPath = driveRoot / std::string(1, drive);
    rest = windowsPath.substr(3);
  }
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\\'), rest.size());
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Doubled backslashes give empty parts, which are skipped; rejecting "." and ".." keeps every
    // result below driveRoot.
    if (part.empty()) continue;
    if (part == "." || part == ".." || part.find_first_of("<>:\"/|?*") != std::string_view::npos) {
      return false;
    }
    hostPath /= std::string(part);
  }
  return true;
}

DWORD MissingError(const std::filesystem::path& hostPath) {
  std::error_code ec;
  return std::filesystem::is_directory(hostPath.parent_path(), ec) ? ERROR_FILE_NOT_FOUND
                                                                   : ERROR_PATH_NOT_FOUND;
}

}  // namespace sim
