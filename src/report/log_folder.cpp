/*
 * Picks the .log files out of a folder listing. Entries whose names end in .log, ignoring case,
 * are kept when they are regular files; the rest are warned about. The kept names are sorted and
 * appended to `logs`, each with its name less the suffix as the machine's name. ListLogFiles lists
 * the folder and hands the listing over.
 */
#include "report/log_folder.h"

#include <algorithm>

#include "report/letter_case.h"

namespace {

constexpr std::string_view LogSuffix = ".log";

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

}  // namespace

bool HasLogSuffix(const std::string& name) {
  // Rejects a name that is only the suffix, so a machine's name is never empty.
  if (name.size() <= LogSuffix.size()) return false;
  return SameIgnoringCase(std::string_view(name).substr(name.size() - LogSuffix.size()), LogSuffix);
}

bool LogFilesOfListing(const std::string& folder, const FolderListing& listing,
                       std::vector<LogSource>& logs, Warnings& warnings) {
  std::vector<std::string_view> names;
  bool all_files = true;
  for (const FolderEntry& entry : listing.entries) {
    if (!HasLogSuffix(entry.name)) continue;
    if (entry.kind == EntryKind::Unknown) {
      WarnCannot(warnings, "read", JoinPath(folder, entry.name), entry.problem);
      all_files = false;
    } else if (entry.kind != EntryKind::RegularFile) {
      WarnNotAFile(warnings, JoinPath(folder, entry.name), KindName(entry.kind));
      all_files = false;
    } else {
      names.push_back(entry.name);
    }
  }
  // Checked after the entries, so the warnings for entries already read are still given. A failed
  // listing adds no logs.
  if (!listing.problem.empty()) {
    WarnCannot(warnings, "list the folder", folder, listing.problem);
    return false;
  }
  // Byte order of the names. They are views into the listing, which outlives this loop.
  std::sort(names.begin(), names.end());
  for (const std::string_view name : names) {
    logs.push_back(LogSource{JoinPath(folder, std::string(name)),
                             std::string(name.substr(0, name.size() - LogSuffix.size()))});
  }
  // False when any .log entry was skipped, even though the regular files were added.
  return all_files;
}

bool ListLogFiles(const std::string& folder, std::vector<LogSource>& logs, Warnings& warnings) {
  // The listing is a temporary that lives until the call returns, so the names viewed inside it
  // stay valid for the call.
  return LogFilesOfListing(folder, ListFolder(folder), logs, warnings);
}
