#include "report/folder_listing.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view LogSuffix = ".log";

}  // namespace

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
  return std::equal(suffix.begin(), suffix.end(), LogSuffix.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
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
  if (!listing.problem.empty()) {
    WarnCannot(warnings, "list the folder", folder, listing.problem);
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const std::string_view name : names) {
    logs.push_back(LogSource{JoinPath(folder, std::string(name)),
                             std::string(name.substr(0, name.size() - LogSuffix.size()))});
  }
  return all_files;
}

bool ListLogs(const std::string& path, std::vector<LogSource>& logs, Warnings& warnings) {
  switch (KindOfPath(path)) {
    case PathKind::Folder:
      return LogFilesOfListing(path, ListFolder(path), logs, warnings);
    case PathKind::Other:
      WarnNotAFile(warnings, path);
      return false;
    default:
      logs.push_back(LogSource{path, {}});  // a shared log: its lines name their machines
      return true;
  }
}
