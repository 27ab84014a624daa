/*
 * Answers the report's file-system questions with POSIX calls: stat for what a path names, open
 * and fdopen for streams, fstat for an open file's kind and identity, and opendir with readdir for
 * a folder's entries. ListFolder takes a regular file's identity from the entry's number and the
 * folder's device, and stats through the folder's descriptor only the entries that are links or
 * whose type the listing leaves open. Failures come back as strerror text in a problem string.
 */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "report/folder_listing.h"

namespace {

// A mode that none of these tests match becomes Other.
EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::RegularFile;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISFIFO(mode)) return EntryKind::Pipe;
  if (S_ISSOCK(mode)) return EntryKind::Socket;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return EntryKind::Device;
  return EntryKind::Other;
}

// Both fields are widened to 64 bits, so an identity from a listing and one from fstat of the same
// file compare equal.
FileIdentity IdentityOf(dev_t device, ino_t number) {
  return FileIdentity{static_cast<std::uint64_t>(device), static_cast<std::uint64_t>(number)};
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat status {};
  // stat follows links, so a dangling link, like any other failure, reads as Missing.
  if (stat(path.c_str(), &status) != 0) return PathKind::Missing;
  if (S_ISDIR(status.st_mode)) return PathKind::Folder;
  return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

std::FILE* OpenFileToRead(const std::string& path, std::string& problem) {
  // O_NONBLOCK keeps open from waiting for a writer when the path is a pipe; O_CLOEXEC keeps the
  // descriptor out of child processes.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  std::FILE* const file = descriptor < 0 ? nullptr : fdopen(descriptor, "rb");
  if (file == nullptr) {
    problem = std::strerror(errno);
    // When fdopen fails the descriptor is still open and owned here, so it is closed, after errno
    // has already been turned into text.
    if (descriptor >= 0) close(descriptor);
  }
  return file;
}

std::FILE* OpenFileToWrite(const std::string& path, std::string& problem) {
  std::FILE* const file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) problem = std::strerror(errno);
  return file;
}

EntryKind KindOfOpenFile(std::FILE* file) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0) return EntryKind::Unknown;
  return KindOfMode(status.st_mode);
}

bool IdentityOfOpenFile(std::FILE* file, FileIdentity& identity) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0) return false;
  identity = IdentityOf(status.st_dev, status.st_ino);
  return true;
}

FolderListing ListFolder(const std::string& folder) {
  FolderListing listing;
  DIR* const directory = opendir(folder.c_str());
  if (directory == nullptr) {
    listing.problem = std::strerror(errno);
    return listing;
  }
  // A regular file's entry gives its number, and the file is on the folder's
  // device (but for a file mounted over it, which the reading then finds to
  // be another file): its identity without a stat a file.
  struct stat folder_status {};
  // Without the folder's device, a regular file's entry gets no identity here.
  const bool device_known = fstat(dirfd(directory), &folder_status) == 0;
  while (const dirent* entry = readdir(directory)) {
    FolderEntry& found =
        listing.entries.emplace_back(FolderEntry{entry->d_name, EntryKind::RegularFile, {}});
    if (entry->d_type == DT_REG) {
      if (device_known) found.identity = IdentityOf(folder_status.st_dev, entry->d_ino);
      continue;
    }
    // A link, or a file system that does not say: what it leads to decides.
    struct stat status {};
    // Flag 0 follows links, so a link counts as what it leads to; a dangling link or an
    // unreachable target becomes Unknown with the reason.
    if (fstatat(dirfd(directory), entry->d_name, &status, 0) != 0) {
      found.kind = EntryKind::Unknown;
      found.problem = std::strerror(errno);
      continue;
    }
    found.kind = KindOfMode(status.st_mode);
    found.identity = IdentityOf(status.st_dev, status.st_ino);
  }
  closedir(directory);
  return listing;
}
