#pragma once

// Windows paths on the host: "X:\a\b" is <drive root>/X/a/b, so the files the
// program makes land in a host folder that the tests can look at.

#include <filesystem>
#include <string_view>

#include "restore/platform/host_windows_api.h"

namespace sim {

// Maps a Windows path below drive_root; false, with the Windows error code, for
// a path this platform does not take (no drive, a reserved character, "." or
// "..", MAX_PATH or longer).
bool ToHostPath(const std::filesystem::path& drive_root, std::string_view windows_path,
                std::filesystem::path& host_path, DWORD& error);

// The code for nothing at host_path: the file is missing, or its folder is.
DWORD MissingError(const std::filesystem::path& host_path);

}  // namespace sim
