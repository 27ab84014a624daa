// The file calls (kernel32) on the disk, which is a host folder: every path
// goes through ToHostPath, every handle names an OpenFile, and every byte
// written reaches the host file at once.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "restore/platform/host_paths.h"
#include "restore/platform/simulated_state.h"

namespace {

// Maps against the drive root in the shared simulated state, so every call sees the same disk.
bool ToHostPath(std::string_view windowsPath, std::filesystem::path& hostPath, DWORD& error) {
  return sim::ToHostPath(sim::State().driveRoot, windowsPath, hostPath, error);
}

// Open without sharing, by the program or by another process: nobody else
// may open, delete or rename it.
bool IsHeldOpen(const std::filesystem::path& hostPath) {
  // Any handle this program holds on the path counts, whatever share mode it was opened with, as
  // does a path that a test has marked as held by another process.
  const sim::Platform& p = sim::State();
  for (const auto& [handle, open] : p.openFiles) {
    if (open.hostPath == hostPath) return true;
  }
  return p.heldElsewhere.count(hostPath) != 0;
}

sim::OpenFile* FindOpenFile(HANDLE handle) {
  auto& files = sim::State().openFiles;
  // Handles are the keys of openFiles; a closed handle, or INVALID_HANDLE_VALUE, finds nothing.
  const auto found = files.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == files.end() ? nullptr : &found->second;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR fileName) {
  // When RecordThenFault answers true, the call fails at once, before the path is looked at.
  if (sim::RecordThenFault(sim::Call::GetFileAttributesA)) return INVALID_FILE_ATTRIBUTES;
  std::filesystem::path hostPath;
  DWORD error = 0;
  if (!ToHostPath(fileName, hostPath, error)) return sim::FailWith(error, INVALID_FILE_ATTRIBUTES);
  std::error_code ec;
  const auto status = std::filesystem::status(hostPath, ec);
  if (!std::filesystem::exists(status)) {
    return sim::FailWith(sim::MissingError(hostPath), INVALID_FILE_ATTRIBUTES);
  }
  // Only two attributes are ever reported: a folder, or a plain file as archive.
  return std::filesystem::is_directory(status) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
}

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   SECURITY_ATTRIBUTES* securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
  sim::Platform& p = sim::State();
  // The arguments are kept before any check, so a test sees even the calls that then fail.
  p.createFileCalls.push_back({fileName, desiredAccess, shareMode, securityAttributes != nullptr,
                               creationDisposition, flagsAndAttributes, templateFile != nullptr});
  if (sim::RecordThenFault(sim::Call::CreateFileA)) return INVALID_HANDLE_VALUE;
  // The hook runs after the fault check and before the disk is read, so a test can change the disk
  // between a caller's look and its create.
  if (p.beforeCreate) p.beforeCreate();
  // The dispositions modelled: create-new; create-always, which empties a
  // file that is there; and open-always, which keeps it (the log).
  const bool openAlways = creationDisposition == OPEN_ALWAYS;
  if (creationDisposition != CREATE_NEW && creationDisposition != CREATE_ALWAYS && !openAlways) {
    return sim::FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  std::filesystem::path hostPath;
  DWORD error = 0;
  if (!ToHostPath(fileName, hostPath, error)) return sim::FailWith(error, INVALID_HANDLE_VALUE);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(hostPath, ec);
  const bool existed = std::filesystem::exists(status);
  if (existed && creationDisposition == CREATE_NEW) {
    return sim::FailWith(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
  }
  // A missing folder is reported as path-not-found before any sharing check.
  if (!std::filesystem::is_directory(hostPath.parent_path(), ec)) {
    return sim::FailWith(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  }
  // Every open is treated as exclusive: shareMode is recorded but decides nothing, so a second
  // open of a held file fails even from this program.
  if (existed && IsHeldOpen(hostPath)) {
    return sim::FailWith(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
  }
  if (existed && std::filesystem::is_directory(status)) {
    return sim::FailWith(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  }
  const int openFlags = creationDisposition == CREATE_NEW      ? O_CREAT | O_EXCL
                        : creationDisposition == CREATE_ALWAYS ? O_CREAT | O_TRUNC
                                                               : O_CREAT;
  // Open-always maps to O_CREAT alone, so an existing file keeps its contents; the file is opened
  // for reading and writing whatever access was asked.
  const int descriptor = ::open(hostPath.c_str(), openFlags | O_RDWR | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    // EEXIST here means the file appeared after the existence check; any other host error is
    // reported as access denied.
    return sim::FailWith(errno == EEXIST ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED,
                         INVALID_HANDLE_VALUE);
  }
  // Handles step by four from nextHandle, so no value repeats while the counter grows.
  const std::uintptr_t handle = p.nextHandle;
  p.nextHandle += 4;
  p.openFiles[handle] = {descriptor, hostPath};
  // Emptied or new: nothing written before is left to lose.
  if (!openAlways || !existed) sim::NoteDurable(hostPath);
  // A create-always or open-always over a file succeeds and says so.
  p.lastError = existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
  return reinterpret_cast<HANDLE>(handle);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               OVERLAPPED* overlapped) {
  sim::Platform& p = sim::State();
  p.writeFileCounts.push_back(bytesToWrite);
  // The count is zeroed first, so every failing path below reports nothing written.
  if (bytesWritten != nullptr) *bytesWritten = 0;
  if (sim::RecordThenFault(sim::Call::WriteFile)) return false;
  const sim::OpenFile* open = FindOpenFile(file);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, false);
  if (bytesWritten == nullptr || overlapped != nullptr) {
    return sim::FailWith(ERROR_INVALID_PARAMETER, false);
  }
  // writeLimit caps each call's bytes: with a limit of 100, a 512-byte write writes 100.
  const DWORD count = std::min(bytesToWrite, p.writeLimit);
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  // The start offset lets NoteWritten mark the exact range touched, even when the write stops
  // short.
  const off_t start = ::lseek(open->descriptor, 0, SEEK_CUR);
  DWORD done = 0;
  while (done < count) {
    const ssize_t n = ::write(open->descriptor, bytes + done, count - done);
    if (n <= 0) break;
    done += static_cast<DWORD>(n);
  }
  sim::NoteWritten(open->hostPath, start, done);
  // A host write that stops before the capped count counts as a full disk, and the bytes it did
  // write stay recorded.
  if (done < count) return sim::FailWith(ERROR_DISK_FULL, false);
  *bytesWritten = done;
  // Past the limit the volume is full: a short count, reported as success
  // when the limit carries no code.
  if (done < bytesToWrite && p.writeLimitError != 0) {
    return sim::FailWith(p.writeLimitError, false);
  }
  // The count stays set even on this failure: limit 100, request 512 and no code give TRUE with
  // 100, which FillWorkFile rejects because the count differs from the image size.
  return true;
}

BOOL FlushFileBuffers(HANDLE file) {
  if (sim::RecordThenFault(sim::Call::FlushFileBuffers)) return false;
  const sim::OpenFile* open = FindOpenFile(file);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, false);
  // Everything written to the file so far becomes durable, which is what the work file needs
  // before its rename.
  sim::NoteDurable(open->hostPath);
  return true;
}

BOOL CloseHandle(HANDLE object) {
  const bool faulted = sim::RecordThenFault(sim::Call::CloseHandle);
  sim::OpenFile* open = FindOpenFile(object);
  // An unknown handle fails with invalid-handle whether or not a fault was set; a set fault only
  // changes the result after the release.
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, false);
  // Even a close that reports a failure releases the handle, as on Windows.
  ::close(open->descriptor);
  sim::State().openFiles.erase(reinterpret_cast<std::uintptr_t>(object));
  return !faulted;
}

BOOL DeleteFileA(LPCSTR fileName) {
  if (sim::RecordThenFault(sim::Call::DeleteFileA)) return false;
  std::filesystem::path hostPath;
  DWORD error = 0;
  if (!ToHostPath(fileName, hostPath, error)) return sim::FailWith(error, false);
  // A held file is refused before its existence is checked, so a held path always reports a
  // sharing violation.
  if (IsHeldOpen(hostPath)) return sim::FailWith(ERROR_SHARING_VIOLATION, false);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(hostPath, ec);
  if (!std::filesystem::exists(status)) return sim::FailWith(sim::MissingError(hostPath), false);
  // Folders are never removed by this call.
  if (std::filesystem::is_directory(status) || !std::filesystem::remove(hostPath, ec)) {
    return sim::FailWith(ERROR_ACCESS_DENIED, false);
  }
  sim::NoteDurable(hostPath);  // gone: nothing left to lose
  return true;
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  sim::Platform& p = sim::State();
  p.moveFileCalls.push_back({existingFileName, newFileName, flags});
  if (sim::RecordThenFault(sim::Call::MoveFileExA)) return false;
  // The flags modelled: a rename on one volume, over an existing file or not.
  if ((flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) != 0) {
    return sim::FailWith(ERROR_INVALID_PARAMETER, false);
  }
  std::filesystem::path from;
  std::filesystem::path to;
  DWORD error = 0;
  // Whichever path fails to map reports its own code.
  if (!ToHostPath(existingFileName, from, error) || !ToHostPath(newFileName, to, error)) {
    return sim::FailWith(error, false);
  }
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
    return sim::FailWith(sim::MissingError(from), false);
  }
  // A source that is still open fails, so the work file must be closed before its rename.
  if (IsHeldOpen(from)) return sim::FailWith(ERROR_SHARING_VIOLATION, false);
  if (!std::filesystem::is_directory(to.parent_path(), ec)) {
    return sim::FailWith(ERROR_PATH_NOT_FOUND, false);
  }
  const auto target = std::filesystem::symlink_status(to, ec);
  if (std::filesystem::exists(target)) {
    // Without REPLACE_EXISTING any file at the target ends the rename, so whatever appeared there
    // stays.
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) return sim::FailWith(ERROR_ALREADY_EXISTS, false);
    // A held target fails with access denied, so a residue that another program holds open is left
    // in place.
    if (std::filesystem::is_directory(target) || IsHeldOpen(to)) {
      return sim::FailWith(ERROR_ACCESS_DENIED, false);
    }
  }
  // On the host the rename replaces the target in one step, the step the catalog install counts
  // on.
  std::filesystem::rename(from, to, ec);
  if (ec) return sim::FailWith(ERROR_ACCESS_DENIED, false);
  sim::NoteRenamed(from, to);
  return true;
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
  if (sim::RecordThenFault(sim::Call::SetFilePointer)) return INVALID_SET_FILE_POINTER;
  const sim::OpenFile* open = FindOpenFile(file);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, INVALID_SET_FILE_POINTER);
  // With a high part the distance has 64 bits; without, the low part is signed.
  const auto low = static_cast<std::uint32_t>(distanceToMove);
  // With a high part the halves join: high 1 and low 0 give 4294967296; without one, a low part of
  // -10 with FILE_END moves ten bytes back from the end.
  const std::int64_t distance =
      distanceToMoveHigh == nullptr
          ? distanceToMove
          : static_cast<std::int64_t>(
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceToMoveHigh))
                 << 32) |
                low);
  // Only FILE_BEGIN and FILE_END are told apart; any other method counts from the current
  // position.
  const int whence = moveMethod == FILE_BEGIN ? SEEK_SET
                     : moveMethod == FILE_END ? SEEK_END
                                              : SEEK_CUR;
  const off_t position = ::lseek(open->descriptor, static_cast<off_t>(distance), whence);
  // Without a high part, a position of 0xFFFFFFFF or more could not be told from the failure
  // value, so it fails.
  if (position < 0 || (distanceToMoveHigh == nullptr && position > 0xFFFFFFFE)) {
    return sim::FailWith(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  }
  if (distanceToMoveHigh != nullptr) {
    *distanceToMoveHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
  }
  // Only the low 32 bits are returned here; the high part went back through distanceToMoveHigh.
  return static_cast<DWORD>(position & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE file) {
  if (sim::RecordThenFault(sim::Call::SetEndOfFile)) return false;
  const sim::OpenFile* open = FindOpenFile(file);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, false);
  const off_t position = ::lseek(open->descriptor, 0, SEEK_CUR);
  // The file is cut or lengthened to the current position; any host failure is reported as a full
  // disk.
  if (position < 0 || ::ftruncate(open->descriptor, position) != 0) {
    return sim::FailWith(ERROR_DISK_FULL, false);
  }
  return true;
}

// One process holds the files it opens: its own locks never conflict, and
// another writer's are set as faults.
BOOL LockFile(HANDLE file, DWORD, DWORD, DWORD, DWORD) {
  if (sim::RecordThenFault(sim::Call::LockFile)) return false;
  // The lock range is ignored, so any open handle locks; for an unknown handle the || yields
  // FailWith's false.
  return FindOpenFile(file) != nullptr || sim::FailWith(ERROR_INVALID_HANDLE, false);
}

BOOL UnlockFile(HANDLE file, DWORD, DWORD, DWORD, DWORD) {
  if (sim::RecordThenFault(sim::Call::UnlockFile)) return false;
  return FindOpenFile(file) != nullptr || sim::FailWith(ERROR_INVALID_HANDLE, false);
}

namespace sim {

void CloseOpenFiles() {
  // Descriptors are closed directly, not through CloseHandle, so nothing is recorded or faulted.
  for (const auto& [handle, open] : State().openFiles) ::close(open.descriptor);
  State().openFiles.clear();
}

}  // namespace sim
