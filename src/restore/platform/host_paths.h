#pragma once

// Windows paths on the host: "X:\a\b" is <drive root>/X/a/b, so the files the
// program makes land in a host folder that the tests can look at.

#include <filesystem>
#include <string_view>

#include "restore/platform/simulated_windows.h"

namespace sim {

// Maps a Windows path below driveRoot; false, with the Windows error code, for
// a path this platform does not take (no drive, a reserved character, "." or
// "..", MAX_PATH or longer).
bool ToHostPath(const std::filesystem::path& driveRoot, std::string_view windowsPath,
                std::filesystem::path& hostPath, DWORD& error);

// The code for nothing at hostPath: the file is missing, or its folder is.
DWORD MissingError(const std::filesystem::path& hostPath);

}  // namespace sim
