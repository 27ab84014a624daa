/*
 * Maps a Windows path onto a folder under a host root, where a drive letter or a UNC share becomes
 * the first folder. It also picks the error a missing file reports, by whether its parent folder
 * exists.
 */
#include "simulated_windows/host_paths.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace sim {

bool ToHostPath(const std::filesystem::path& drive_root, std::string_view windows_path,
                std::filesystem::path& host_path, DWORD& error) {
  // Set first, so every false return below that sets nothing else reports an invalid name.
  error = ERROR_INVALID_NAME;
  if (windows_path.size() >= MAX_PATH) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  std::string_view rest;
  // For example, \\srv\share\x gives rest srv\share\x and server 3, and the loop then appends srv,
  // share and x under UNC.
  if (windows_path.substr(0, 2) == "\\\\") {
    // \\server\share\...: a share needs both names.
    rest = windows_path.substr(2);
    const std::size_t server = rest.find('\\');
    if (server == 0 || server == std::string_view::npos || server + 1 == rest.size() ||
        rest[server + 1] == '\\') {
      return false;
    }
    host_path = drive_root / "UNC";
  } else {
    if (windows_path.size() < 3 || windows_path[1] != ':' || windows_path[2] != '\\') return false;
    const char drive = windows_path[0];
    if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return false;
    host_path = drive_root / std::string(1, drive);
    rest = windows_path.substr(3);
  }
  // A slash separates like a backslash.
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find_first_of("\\/"), rest.size());
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Empty parts from doubled or trailing separators are skipped, so C:\a\\b maps the same as
    // C:\a\b.
    if (part.empty()) continue;
    if (part == "." || part == ".." || part.find_first_of("<>:\"|?*") != std::string_view::npos) {
      return false;
    }
    host_path /= std::string(part);
  }
  return true;
}

// If the parent folder exists, only the file is missing; otherwise the path itself is missing.
DWORD MissingError(const std::filesystem::path& host_path) {
  std::error_code ec;
  return std::filesystem::is_directory(host_path.parent_path(), ec) ? ERROR_FILE_NOT_FOUND
                                                                    : ERROR_PATH_NOT_FOUND;
}

}  // namespace sim
