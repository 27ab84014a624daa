/*
 * Opens and reads files for the report. OpenFileForReading also yields an identity string (volume
 * and file index on Windows, device and inode elsewhere) that tells the file apart independent of
 * its path. ReadInPieces streams a FILE through the caller's buffer, and ReadTextFile uses it to
 * load a whole small file.
 */
#include "report/file_reader.h"

#include <cerrno>
#include <cstring>

#include "report/folder_entries.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

UniqueFile OpenFileForReading(const std::string& path, std::string& identity, bool& regular) {
  regular = true;
#ifdef _WIN32
  UniqueFile file(std::fopen(path.c_str(), "rb"));
  if (!file) return file;
  BY_HANDLE_FILE_INFORMATION information;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())));
  // When the handle's information cannot be read, the path becomes the identity, so two paths to
  // one file then count as two.
  identity = GetFileInformationByHandle(handle, &information)
                 ? std::to_string(information.dwVolumeSerialNumber) + ":" +
                       std::to_string(information.nFileIndexHigh) + ":" +
                       std::to_string(information.nFileIndexLow)
                 : path;
  return file;
#else
  // O_NONBLOCK stops open from waiting for a writer on a FIFO, which is refused below before any
  // read.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    regular = false;
    close(descriptor);
    return nullptr;
  }
  identity = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  // If fdopen fails, the descriptor is still open and must be closed here.
  UniqueFile file(fdopen(descriptor, "rb"));
  if (!file) close(descriptor);
  return file;
#endif
}

bool ReadInPieces(std::FILE* file, std::span<char> buffer,
                  const std::function<void(std::string_view)>& take) {
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    take(std::string_view(buffer.data(), got));
    // A short read means end of file or an error, and that last piece has already been handed on,
    // even when it is empty.
    if (got < buffer.size()) break;
  }
  return std::ferror(file) == 0;
}

bool ReadTextFile(const std::string& path, std::string& text, Warnings& warnings) {
  if (KindOfPath(path) == PathKind::Other) {
    WarnNotAFile(warnings, path);
    return false;
  }
  const UniqueFile file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    WarnCannot(warnings, "read", path, std::strerror(errno));
    return false;
  }
  char buffer[65536];
  if (!ReadInPieces(file.get(), buffer, [&text](std::string_view piece) { text += piece; })) {
    WarnCannot(warnings, "read", path, std::strerror(errno), true);
    return false;
  }
  return true;
}
