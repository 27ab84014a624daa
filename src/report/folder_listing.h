#pragma once

// The first step after the command line: what each PATH names, and the logs
// to read from it. A folder's logs are every entry directly in it whose name
// ends in .log (any letter case), in name order, each the log of the computer
// its name names (<NAME>.log); only regular files are logs: anything else so
// named (a pipe, a device, a socket, a folder) is named and skipped, never
// opened. A PATH that is a file keeps the folder's rule: <NAME>.log, NAME a
// name a computer can have, is the log of NAME. A file is a shared log, whose
// lines speak for the computers they name, only when --shared declares it
// so; any other file, and a folder declared a shared log, is named and not
// read, and so is anything else.
//
// The seam to the file system is what a path names, the names, kinds and
// identities of a folder's entries, the opening of a file by its path, and the kind and
// identity of a file once opened, nothing more; what the report makes of
// them is the same on every platform. One implementation a platform, chosen
// by CMake: folder_entries_posix.cpp (stat, opendir, open) and
// folder_entries_windows.cpp (the wide calls GetFileAttributesW,
// FindFirstFileW, CreateFileW: std::filesystem in MinGW calls functions that
// Windows 2000 lacks).
//
// Paths and names are UTF-8 on Windows, as the report's other texts: a
// folder's names come from the wide listing, and a path is opened by its
// wide form, so the file read is the file listed. The ANSI calls would list
// a name outside the code page as another name (PC-Ω.log as PC-O.log) and
// open that one. A path to read is taken as the file system names it, not as
// Win32 reads a name (\\?\ before the full path): CON.log, NUL.log, COM1.log
// are files like any other, never the devices, and a name keeps its trailing
// dots and blanks. A name holding a surrogate without its pair, which no
// UTF-8 path can name, is listed as Unknown with the reason.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/warnings.h"

// What tells a file from every other: its volume (the device it is on) and
// its number there. Two files of one number on two volumes are two files.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t number = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
  std::size_t operator()(const FileIdentity& identity) const {
    return std::hash<std::uint64_t>{}(identity.volume * 0x9E3779B97F4A7C15u ^ identity.number);
  }
};

// One log to read: its path; its machine's name when it is the log of one
// machine, <NAME>.log (empty for a shared log); and the file's identity when
// it is known before the file is opened for reading.
struct LogSource {
  std::string path;
  std::string machine;
  std::optional<FileIdentity> identity = std::nullopt;
};

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// The folder's path, a separator unless it ends in one, and the name.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + PathSeparator + name;
}

// The seam.

enum class PathKind { Folder, RegularFile, Missing, Other };

// What the path leads to.
PathKind KindOfPath(const std::string& path);

// What a folder's entry is; a link counts as what it leads to.
enum class EntryKind { RegularFile, Folder, Pipe, Socket, Device, Other, Unknown };

struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::RegularFile;
  std::string problem;  // when Unknown: why its kind could not be had
  // The identity of what the name leads to, where the listing tells it (on
  // POSIX the entry's number and the folder's device); none where it does
  // not (Windows), and the file is opened to learn it (IdentityOfFileAt).
  std::optional<FileIdentity> identity = std::nullopt;
};

struct FolderListing {
  std::vector<FolderEntry> entries;  // in the order the system gave them
  std::string problem;               // why the listing failed, after these entries; "" when whole
};

// Every entry directly in the folder, "." and ".." among them where the
// system gives them.
FolderListing ListFolder(const std::string& folder);

// The file at the path, opened to read (a pipe without waiting for a
// writer); null, with the system's reason in `problem`, when it cannot be.
std::FILE* OpenFileToRead(const std::string& path, std::string& problem);

// The file at the path, created or emptied, opened to write; null, with the
// system's reason in `problem`, when it cannot be. The path is read as the
// system reads any path a user gives: NUL is the device that discards.
std::FILE* OpenFileToWrite(const std::string& path, std::string& problem);

// What an open file is: the kind of entry it would be in a listing. A path
// that the listing found to be a regular file may be something else by the
// time it is opened.
EntryKind KindOfOpenFile(std::FILE* file);

// The open file's identity; false when the system cannot tell it.
bool IdentityOfOpenFile(std::FILE* file, FileIdentity& identity);

// The step.

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The identity of the file at the path, as opening it finds it: false, with
// the system's reason in `problem`, when it cannot be opened; `identity`
// empty when the system cannot tell it.
bool IdentityOfFileAt(const std::string& path, std::optional<FileIdentity>& identity,
                      std::string& problem);

// The logs of the PATH appended to `logs` (a folder's, or the file that is a
// machine's log by its name or, when `shared`, a shared log), each other
// *.log, what is neither, and a folder declared shared named on `warnings`.
// False when not all it names could be listed or is a log.
bool ListLogs(const std::string& path, bool shared, std::vector<LogSource>& logs,
              Warnings& warnings);

// The computer whose log the file name is (NAME of <NAME>.log, NAME a name a
// computer can have); empty when it is none's.
std::string MachineOfLogName(std::string_view name);

// The logs among the listing's entries (the folder's path, a separator, the
// name; the machine the name names), sorted by name, every other *.log named
// on `warnings`. False when the listing failed (then with no logs, after the
// message naming the folder) or held a *.log that is not a regular file.
bool LogFilesOfListing(const std::string& folder, const FolderListing& listing,
                       std::vector<LogSource>& logs, Warnings& warnings);

// How a kind of entry is named: "a pipe", "a device", ...
std::string_view KindName(EntryKind kind);

// True when the name ends in ".log" in any letter case and is more than that.
bool HasLogSuffix(const std::string& name);
