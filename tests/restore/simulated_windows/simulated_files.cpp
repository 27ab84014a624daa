// The file calls (kernel32) on the disk, which is a host folder: every path
// goes through ToHostPath, every handle names an OpenFile, every byte written
// reaches the host file at once, and every open, delete and rename of a file
// that is open meets the share modes of its opens.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "simulated_windows/host_paths.h"
#include "simulated_windows/simulated_state.h"

namespace {

bool ToHostPath(std::string_view windows_path, std::filesystem::path& host_path, DWORD& error) {
  return sim::ToHostPath(sim::State().drive_root, windows_path, host_path, error);
}

// Sharing, as simulated_windows_control.h describes it.
constexpr DWORD EveryShare = FILE_SHARE_READ | sim::FILE_SHARE_WRITE | sim::FILE_SHARE_DELETE;

// The three accesses that the share check knows, each written as the
// share-mode bit that lets another open have it, so that an access and a
// share mode compare bit by bit.
DWORD AccessAsShareBits(DWORD desired_access) {
  return ((desired_access & GENERIC_READ) != 0 ? FILE_SHARE_READ : 0) |
         ((desired_access & GENERIC_WRITE) != 0 ? sim::FILE_SHARE_WRITE : 0) |
         ((desired_access & sim::DELETE) != 0 ? sim::FILE_SHARE_DELETE : 0);
}

// Two opens of one file stand together only when each shares every access
// the other has; which of them came first does not matter.
bool Conflict(DWORD access, DWORD share_mode, DWORD other_access, DWORD other_share_mode) {
  return (AccessAsShareBits(access) & ~other_share_mode) != 0 ||
         (AccessAsShareBits(other_access) & ~share_mode) != 0;
}

// Whether `matches(desired_access, share_mode)` holds for an open of the
// file: one of the program's handles (sharing is between handles, not
// processes) or another process's hold that has not ended yet.
template <class Matches>
bool AnyOpen(const std::filesystem::path& host_path, Matches matches) {
  const sim::Platform& p = sim::State();
  for (const auto& [handle, open] : p.open_files) {
    if (open.host_path == host_path && matches(open.desired_access, open.share_mode)) return true;
  }
  const int sleeps = sim::CallCount(sim::Call::Sleep);
  for (const sim::HeldElsewhere& hold : p.held_elsewhere) {
    const bool ended = hold.released_after_sleeps >= 0 && sleeps >= hold.released_after_sleeps;
    if (hold.host_path == host_path && !ended && matches(hold.desired_access, hold.share_mode)) {
      return true;
    }
  }
  return false;
}

bool SharingRefuses(const std::filesystem::path& host_path, DWORD desired_access,
                    DWORD share_mode) {
  return AnyOpen(host_path, [&](DWORD other_access, DWORD other_share_mode) {
    return Conflict(desired_access, share_mode, other_access, other_share_mode);
  });
}

// A delete or a rename opens the file for DELETE and shares everything, as
// Windows does: only an open that does not share delete stands in its way.
bool SharingRefusesDelete(const std::filesystem::path& host_path) {
  return SharingRefuses(host_path, sim::DELETE, EveryShare);
}

bool IsOpen(const std::filesystem::path& host_path) {
  return AnyOpen(host_path, [](DWORD, DWORD) { return true; });
}

// The opens of a renamed file follow it to its new name; those of a deleted
// one are left with no name (to is empty), which no later path meets.
void MoveOpens(const std::filesystem::path& from, const std::filesystem::path& to) {
  sim::Platform& p = sim::State();
  for (auto& [handle, open] : p.open_files) {
    if (open.host_path == from) open.host_path = to;
  }
  for (sim::HeldElsewhere& hold : p.held_elsewhere) {
    if (hold.host_path == from) hold.host_path = to;
  }
}

sim::OpenFile* FindOpenFile(HANDLE handle) {
  auto& files = sim::State().open_files;
  const auto found = files.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == files.end() ? nullptr : &found->second;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR file_name) {
  if (sim::RecordThenFault(sim::Call::GetFileAttributesA)) return INVALID_FILE_ATTRIBUTES;
  std::filesystem::path host_path;
  DWORD error = 0;
  if (!ToHostPath(file_name, host_path, error))
    return sim::FailWith(error, INVALID_FILE_ATTRIBUTES);
  std::error_code ec;
  const auto status = std::filesystem::status(host_path, ec);
  if (!std::filesystem::exists(status)) {
    return sim::FailWith(sim::MissingError(host_path), INVALID_FILE_ATTRIBUTES);
  }
  return std::filesystem::is_directory(status) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
}

HANDLE CreateFileA(LPCSTR file_name, DWORD desired_access, DWORD share_mode,
                   SECURITY_ATTRIBUTES* security_attributes, DWORD creation_disposition,
                   DWORD flags_and_attributes, HANDLE template_file) {
  sim::Platform& p = sim::State();
  p.create_file_calls.push_back({file_name, desired_access, share_mode,
                                 security_attributes != nullptr, creation_disposition,
                                 flags_and_attributes, template_file != nullptr});
  if (sim::RecordThenFault(sim::Call::CreateFileA)) return INVALID_HANDLE_VALUE;
  if (p.before_create) p.before_create();
  // The dispositions modelled: create-new; create-always, which empties a
  // file that is there; open-always, which keeps it (the log); and
  // open-existing, which fails when nothing is there.
  const bool open_always = creation_disposition == OPEN_ALWAYS;
  const bool open_existing = creation_disposition == OPEN_EXISTING;
  if (creation_disposition != CREATE_NEW && creation_disposition != CREATE_ALWAYS && !open_always &&
      !open_existing) {
    return sim::FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  std::filesystem::path host_path;
  DWORD error = 0;
  if (!ToHostPath(file_name, host_path, error)) return sim::FailWith(error, INVALID_HANDLE_VALUE);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(host_path, ec);
  const bool existed = std::filesystem::exists(status);
  if (existed && creation_disposition == CREATE_NEW) {
    return sim::FailWith(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
  }
  if (!existed && open_existing) {
    return sim::FailWith(sim::MissingError(host_path), INVALID_HANDLE_VALUE);
  }
  if (!std::filesystem::is_directory(host_path.parent_path(), ec)) {
    return sim::FailWith(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  }
  if (existed && SharingRefuses(host_path, desired_access, share_mode)) {
    return sim::FailWith(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
  }
  if (existed && std::filesystem::is_directory(status)) {
    return sim::FailWith(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  }
  const int open_flags = creation_disposition == CREATE_NEW      ? O_CREAT | O_EXCL
                         : creation_disposition == CREATE_ALWAYS ? O_CREAT | O_TRUNC
                         : open_always                           ? O_CREAT
                                                                 : 0;
  const int access = (desired_access & GENERIC_WRITE) != 0 ? O_RDWR : O_RDONLY;
  const int descriptor = ::open(host_path.c_str(), open_flags | access | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    return sim::FailWith(errno == EEXIST ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED,
                         INVALID_HANDLE_VALUE);
  }
  const std::uintptr_t handle = p.next_handle;
  p.next_handle += 4;
  p.open_files[handle] = {descriptor, host_path, desired_access, share_mode};
  // Emptied or new: nothing written before is left to lose.
  if ((!open_always && !open_existing) || !existed) sim::NoteDurable(host_path);
  // A create-always or open-always over a file succeeds and says so.
  p.last_error = existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
  return reinterpret_cast<HANDLE>(handle);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read,
              OVERLAPPED* overlapped) {
  if (bytes_read != nullptr) *bytes_read = 0;
  if (sim::RecordThenFault(sim::Call::ReadFile)) return false;
  const sim::OpenFile* open = FindOpenFile(file);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, false);
  if (bytes_read == nullptr || overlapped != nullptr) {
    return sim::FailWith(ERROR_INVALID_PARAMETER, false);
  }
  // A synchronous read of a file: all that was asked for, or what is left
  // before the end; at the end, success with 0 bytes.
  auto* bytes = static_cast<unsigned char*>(buffer);
  DWORD done = 0;
  while (done < bytes_to_read) {
    const ssize_t n = ::read(open->descriptor, bytes + done, bytes_to_read - done);
    if (n < 0) return sim::FailWith(ERROR_ACCESS_DENIED, false);
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  *bytes_read = done;
  return true;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written,
               OVERLAPPED* overlapped) {
  sim::Platform& p = sim::State();
  p.write_file_counts.push_back(bytes_to_write);
  if (bytes_written != nullptr) *bytes_written = 0;
  if (sim::RecordThenFault(sim::Call::WriteFile)) return false;
  const sim::OpenFile* open = FindOpenFile(file);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, false);
  if (bytes_written == nullptr || overlapped != nullptr) {
    return sim::FailWith(ERROR_INVALID_PARAMETER, false);
  }
  const DWORD count = std::min(bytes_to_write, p.write_limit);
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  const off_t start = ::lseek(open->descriptor, 0, SEEK_CUR);
  DWORD done = 0;
  while (done < count) {
    const ssize_t n = ::write(open->descriptor, bytes + done, count - done);
    if (n <= 0) break;
    done += static_cast<DWORD>(n);
  }
  sim::NoteWritten(open->host_path, start, done);
  if (done < count) return sim::FailWith(ERROR_DISK_FULL, false);
  *bytes_written = done;
  // Past the limit the volume is full: a short count, reported as success
  // when the limit carries no code.
  if (done < bytes_to_write && p.write_limit_error != 0) {
    return sim::FailWith(p.write_limit_error, false);
  }
  return true;
}

BOOL FlushFileBuffers(HANDLE file) {
  if (sim::RecordThenFault(sim::Call::FlushFileBuffers)) return false;
  const sim::OpenFile* open = FindOpenFile(file);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, false);
  sim::NoteDurable(open->host_path);
  return true;
}

BOOL CloseHandle(HANDLE object) {
  const bool faulted = sim::RecordThenFault(sim::Call::CloseHandle);
  sim::OpenFile* open = FindOpenFile(object);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, false);
  // Even a close that reports a failure releases the handle, as on Windows.
  ::close(open->descriptor);
  sim::State().open_files.erase(reinterpret_cast<std::uintptr_t>(object));
  return !faulted;
}

BOOL DeleteFileA(LPCSTR file_name) {
  if (sim::RecordThenFault(sim::Call::DeleteFileA)) return false;
  std::filesystem::path host_path;
  DWORD error = 0;
  if (!ToHostPath(file_name, host_path, error)) return sim::FailWith(error, false);
  if (SharingRefusesDelete(host_path)) return sim::FailWith(ERROR_SHARING_VIOLATION, false);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(host_path, ec);
  if (!std::filesystem::exists(status)) return sim::FailWith(sim::MissingError(host_path), false);
  if (std::filesystem::is_directory(status) || !std::filesystem::remove(host_path, ec)) {
    return sim::FailWith(ERROR_ACCESS_DENIED, false);
  }
  sim::NoteDurable(host_path);  // gone: nothing left to lose
  MoveOpens(host_path, {});
  return true;
}

BOOL MoveFileExA(LPCSTR existing_file_name, LPCSTR new_file_name, DWORD flags) {
  sim::Platform& p = sim::State();
  p.move_file_calls.push_back({existing_file_name, new_file_name, flags});
  if (sim::RecordThenFault(sim::Call::MoveFileExA)) return false;
  // The flags modelled: a rename on one volume, over an existing file or not.
  if ((flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) != 0) {
    return sim::FailWith(ERROR_INVALID_PARAMETER, false);
  }
  std::filesystem::path from;
  std::filesystem::path to;
  DWORD error = 0;
  if (!ToHostPath(existing_file_name, from, error) || !ToHostPath(new_file_name, to, error)) {
    return sim::FailWith(error, false);
  }
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
    return sim::FailWith(sim::MissingError(from), false);
  }
  if (SharingRefusesDelete(from)) return sim::FailWith(ERROR_SHARING_VIOLATION, false);
  if (!std::filesystem::is_directory(to.parent_path(), ec)) {
    return sim::FailWith(ERROR_PATH_NOT_FOUND, false);
  }
  const auto target = std::filesystem::symlink_status(to, ec);
  if (std::filesystem::exists(target)) {
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) return sim::FailWith(ERROR_ALREADY_EXISTS, false);
    // NTFS supersedes no file that is open, whatever its sharing.
    if (std::filesystem::is_directory(target) || IsOpen(to)) {
      return sim::FailWith(ERROR_ACCESS_DENIED, false);
    }
  }
  std::filesystem::rename(from, to, ec);
  if (ec) return sim::FailWith(ERROR_ACCESS_DENIED, false);
  sim::NoteRenamed(from, to);
  MoveOpens(from, to);
  return true;
}

DWORD SetFilePointer(HANDLE file, LONG distance_to_move, PLONG distance_to_move_high,
                     DWORD move_method) {
  if (sim::RecordThenFault(sim::Call::SetFilePointer)) return INVALID_SET_FILE_POINTER;
  const sim::OpenFile* open = FindOpenFile(file);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, INVALID_SET_FILE_POINTER);
  // With a high part the distance has 64 bits; without, the low part is signed.
  const auto low = static_cast<std::uint32_t>(distance_to_move);
  const std::int64_t distance =
      distance_to_move_high == nullptr
          ? distance_to_move
          : static_cast<std::int64_t>(
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distance_to_move_high))
                 << 32) |
                low);
  const int whence = move_method == FILE_BEGIN ? SEEK_SET
                     : move_method == FILE_END ? SEEK_END
                                               : SEEK_CUR;
  const off_t position = ::lseek(open->descriptor, static_cast<off_t>(distance), whence);
  if (position < 0 || (distance_to_move_high == nullptr && position > 0xFFFFFFFE)) {
    return sim::FailWith(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  }
  if (distance_to_move_high != nullptr) {
    *distance_to_move_high = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
  }
  return static_cast<DWORD>(position & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE file) {
  if (sim::RecordThenFault(sim::Call::SetEndOfFile)) return false;
  const sim::OpenFile* open = FindOpenFile(file);
  if (open == nullptr) return sim::FailWith(ERROR_INVALID_HANDLE, false);
  const off_t position = ::lseek(open->descriptor, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(open->descriptor, position) != 0) {
    return sim::FailWith(ERROR_DISK_FULL, false);
  }
  return true;
}

// One process holds the files it opens: its own locks never conflict, and
// another writer's are set as faults.
BOOL LockFile(HANDLE file, DWORD, DWORD, DWORD, DWORD) {
  if (sim::RecordThenFault(sim::Call::LockFile)) return false;
  return FindOpenFile(file) != nullptr || sim::FailWith(ERROR_INVALID_HANDLE, false);
}

BOOL UnlockFile(HANDLE file, DWORD, DWORD, DWORD, DWORD) {
  if (sim::RecordThenFault(sim::Call::UnlockFile)) return false;
  return FindOpenFile(file) != nullptr || sim::FailWith(ERROR_INVALID_HANDLE, false);
}

namespace sim {

void CloseOpenFiles() {
  for (const auto& [handle, open] : State().open_files) ::close(open.descriptor);
  State().open_files.clear();
}

}  // namespace sim
