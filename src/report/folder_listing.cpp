/*
 * Turns each PATH from the command line into logs to read: it appends LogSource records and names
 * on the warnings whatever is skipped. ListLogs asks the platform seam what the path is. A folder
 * goes through ListFolder and then LogFilesOfListing. A file is opened once through
 * IdentityOfFileAt and is named by MachineOfLogName unless it is declared shared. HasLogSuffix and
 * IsComputerName decide which names count as a machine's log.
 */
#include "report/folder_listing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "log_format/log_line.h"

namespace {

constexpr std::string_view LogSuffix = ".log";

// The last part of the path: what follows its last separator (on Windows a
// drive's colon too).
std::string_view FileNameOf(std::string_view path) {
  // On Windows a drive's colon also ends the folder part, so for C:PC1.log the name is PC1.log.
  const std::size_t separator = path.find_last_of(PathSeparator == '/' ? "/" : "/\\:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// Each char is cast to unsigned char, so bytes above 127 are not passed as negative values.
bool IsComputerName(std::string_view name) {
  return !name.empty() && name.size() <= log_format::LongestComputerName &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return log_format::IsComputerNameCharacter(static_cast<unsigned char>(c));
         });
}

}  // namespace

// UniqueFile closes the stream on return. The identity is cleared only after the open succeeds, so
// a failed open leaves the caller's value untouched. A failed identity query still returns true,
// with the identity empty.
bool IdentityOfFileAt(const std::string& path, std::optional<FileIdentity>& identity,
                      std::string& problem) {
  const UniqueFile file(OpenFileToRead(path, problem));
  if (!file) return false;
  FileIdentity found;
  identity.reset();
  if (IdentityOfOpenFile(file.get(), found)) identity = found;
  return true;
}

std::string MachineOfLogName(std::string_view name) {
  // A name no longer than the suffix, such as ".log" alone, names no machine; for "PC1.LOG" the
  // machine is "PC1".
  if (name.size() <= LogSuffix.size()) return {};
  const std::string_view machine = name.substr(0, name.size() - LogSuffix.size());
  return HasLogSuffix(std::string(name)) && IsComputerName(machine) ? std::string(machine)
                                                                    : std::string();
}

// Unknown, Other and RegularFile all fall to the default wording.
std::string_view KindName(EntryKind kind) {
  switch (kind) {
    case EntryKind::Folder:
      return "a folder";
    case EntryKind::Pipe:
      return "a pipe";
    case EntryKind::Socket:
      return "a socket";
    case EntryKind::Device:
      return "a device";
    default:
      return "not a file";
  }
}

bool HasLogSuffix(const std::string& name) {
  if (name.size() <= LogSuffix.size()) return false;
  // File names are compared without letter case, the ASCII letters.
  const std::string_view suffix = std::string_view(name).substr(name.size() - LogSuffix.size());
  // Only the name's letters are lowered, and LogSuffix is already lower case, so "A.LoG" matches
  // while "a.logs" does not.
  return std::equal(suffix.begin(), suffix.end(), LogSuffix.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

bool LogFilesOfListing(const std::string& folder, const FolderListing& listing,
                       std::vector<LogSource>& logs, Warnings& warnings) {
  std::vector<const FolderEntry*> files;
  bool all_files = true;
  for (const FolderEntry& entry : listing.entries) {
    // Names without the suffix, "." and ".." among them, are passed over without a warning.
    if (!HasLogSuffix(entry.name)) continue;
    if (entry.kind == EntryKind::Unknown) {
      WarnCannot(warnings, "read", JoinPath(folder, entry.name), entry.problem);
      all_files = false;
    } else if (entry.kind != EntryKind::RegularFile) {
      WarnNotAFile(warnings, JoinPath(folder, entry.name), KindName(entry.kind));
      all_files = false;
    } else {
      files.push_back(&entry);
    }
  }
  // Warnings about odd entries come before the listing's own failure, and a failed listing adds no
  // logs, even for the entries it did return.
  if (!listing.problem.empty()) {
    WarnCannot(warnings, "list the folder", folder, listing.problem);
    return false;
  }
  // std::string compares bytes as unsigned, so in UTF-8 upper-case ASCII names come before
  // lower-case ones.
  std::sort(files.begin(), files.end(),
            [](const FolderEntry* a, const FolderEntry* b) { return a->name < b->name; });
  for (const FolderEntry* file : files) {
    const std::string_view name = file->name;
    // The machine is the name less its last four characters, whatever their case, so "PC1.LOG"
    // gives "PC1".
    logs.push_back(LogSource{JoinPath(folder, file->name),
                             std::string(name.substr(0, name.size() - LogSuffix.size())),
                             file->identity});
  }
  return all_files;
}

bool ListLogs(const std::string& path, bool shared, std::vector<LogSource>& logs,
              Warnings& warnings) {
  const PathKind kind = KindOfPath(path);
  if (kind == PathKind::Folder && shared) {
    WarnAbout(warnings, path,
              "a folder, not a shared log file: give a folder as a PATH, without --shared");
    return false;
  }
  // A Missing path falls through to the file branch, where the open fails and its reason is
  // warned.
  if (kind == PathKind::Folder) return LogFilesOfListing(path, ListFolder(path), logs, warnings);
  if (kind == PathKind::Other) {
    WarnNotAFile(warnings, path);
    return false;
  }
  // A file: known by its identity before it is read, as a folder's files are.
  std::optional<FileIdentity> identity;
  std::string problem;
  if (!IdentityOfFileAt(path, identity, problem)) {
    WarnCannot(warnings, "read", path, problem);
    return false;
  }
  // For /logs/PC1.log the machine is PC1; for /logs/notes.txt it is empty.
  std::string machine = MachineOfLogName(FileNameOf(path));
  if (machine.empty() && !shared) {
    WarnAbout(warnings, path,
              "not a machine's log (NAME.log) and not declared a shared log: name it with "
              "--shared " +
                  path);
    return false;
  }
  // A shared file named like a machine's log still keeps no machine.
  if (shared) machine.clear();  // its lines name their machines
  logs.push_back(LogSource{path, std::move(machine), identity});
  return true;
}
