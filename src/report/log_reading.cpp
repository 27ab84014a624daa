#include "report/log_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "log_format/log_line_parser.h"

namespace {

// Opens the file for reading (on Windows by the wide form of its path, as
// the file system names it: folder_listing.h), and keeps it only when it is
// a regular file once opened: a pipe is opened without waiting for a writer,
// and found to be one before anything is read. Null, with a message naming
// the path, when it cannot be opened or is no regular file.
UniqueFile OpenRegularFile(const std::string& path, Warnings& warnings) {
  std::string problem;
  UniqueFile file(OpenFileToRead(path, problem));
  if (!file) {
    WarnCannot(warnings, "read", path, problem);
    return nullptr;
  }
  const EntryKind kind = KindOfOpenFile(file.get());
  if (kind == EntryKind::Unknown) {
    WarnCannot(warnings, "read", path, std::strerror(errno));
    return nullptr;
  }
  if (kind != EntryKind::RegularFile) {
    WarnNotAFile(warnings, path, KindName(kind));
    return nullptr;
  }
  return file;
}

// Reads the file to its end, handing each piece (at most buffer.size() bytes)
// to `take` as it comes; false with errno set on a read error, after the
// pieces read before it.
bool ReadInPieces(std::FILE* file, std::span<char> buffer,
                  const std::function<void(std::string_view)>& take) {
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    take(std::string_view(buffer.data(), got));
    if (got < buffer.size()) break;
  }
  return std::ferror(file) == 0;
}

// 2,999,990
std::string Grouped(std::size_t count) {
  std::string digits = std::to_string(count);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

// A fleet of no machine, whose days are the clock's.
FleetState NoRunsYet(const HistoryClock& clock) {
  FleetState fleet;
  fleet.clock = clock;
  return fleet;
}

// One file's lines, as they come: split, parsed, gathered in file order, and
// merged into the fleet when the file is done.
struct LineFeeder {
  const LogSource& source;
  FleetState& fleet;
  ReadTally& tally;
  Warnings& warnings;
  FleetState file_runs = NoRunsYet(fleet.clock);
  // The first file's runs go straight into the fleet, which holds no other
  // file's run to weigh them against: a large shared log is not gathered twice.
  bool straight_into_fleet = fleet.machines.empty();
  std::size_t line_number = 0;
  std::size_t not_understood = 0;
  std::size_t in_wrong_file = 0;
  // The last line that was not empty: its number, and why it was not
  // understood ("" when it was).
  std::size_t last_line = 0;
  std::string last_why = {};
  std::string pending = {};  // the start of a line that the previous chunk did not end
  bool pending_too_long = false;
  log_format::LogRecord record = {};
  bool of_another_machine = false;  // the file's owner speaks against it: no line is a run
  EffectChain effects = {};         // when the file's gathered lines took effect
  // The day of the last effect, and the moments it spans: effects come in
  // order, so a day is worked out once for the lines of that day.
  std::int64_t effect_day = 0;
  std::int64_t effect_day_starts = 1;
  std::int64_t effect_day_ends = 0;

  void Name(std::size_t named_so_far, std::string_view why) {
    if (named_so_far > NamedLinesPerFile) return;
    std::string message = Printable(source.path);
    message += ':';
    message += std::to_string(line_number);
    message += ": ";
    AppendPrintable(message, why);
    message += '\n';
    Warn(warnings, message);
  }

  void Line(std::string_view line, bool too_long) {
    ++line_number;
    if (of_another_machine) return;
    std::string why;
    if (too_long) {
      why = "line longer than " + std::to_string(log_format::LongestLogLine) + " bytes";
    } else {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      why = log_format::ParseLogLine(line, record);
    }
    if (!too_long && line.empty()) {
      ++tally.lines_not_understood;
      Name(++not_understood, why);
      return;
    }
    last_line = line_number;
    if (!why.empty()) {
      ++tally.lines_not_understood;
      Name(++not_understood, why);
      last_why = std::move(why);
      return;
    }
    last_why.clear();
    const std::int64_t effect = EffectOf(effects, record.time.seconds, fleet.clock.now);
    if (effect < effect_day_starts || effect >= effect_day_ends) {
      const int offset = fleet.clock.offset_minutes;
      const std::int64_t earliest = EarliestDayKept(DayOf(fleet.clock.now, offset));
      effect_day = std::max(DayOf(effect, offset), earliest);
      effect_day_starts = effect_day == earliest ? std::numeric_limits<std::int64_t>::min()
                                                 : DayStart(effect_day, offset);
      effect_day_ends = DayStart(effect_day + 1, offset);
    }
    if (!GatherRun(straight_into_fleet ? fleet : file_runs, source.machine, record, line,
                   effect_day)) {
      ++tally.lines_in_wrong_file;
      Name(++in_wrong_file, "a line of " + std::string(record.fields[log_format::ComputerField]) +
                                " in the log of " + source.machine + ": no machine's run");
      return;
    }
    effects = {effect, true};
    ++tally.lines_understood;
  }

  void Feed(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
      const auto* line_feed =
          static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      const char* const line_end = line_feed != nullptr ? line_feed : end;
      const auto length = static_cast<std::size_t>(line_end - at);
      if (line_feed != nullptr && pending.empty() && !pending_too_long) {
        Line(std::string_view(at, length), length > LongestLineRead);
      } else if (!pending_too_long) {
        pending.append(at, length);
        if (pending.size() > LongestLineRead) {
          pending_too_long = true;
          pending.clear();
        }
      }
      if (line_feed != nullptr && (!pending.empty() || pending_too_long)) {
        Line(pending, pending_too_long);
        pending.clear();
        pending_too_long = false;
      }
      at = line_feed != nullptr ? line_feed + 1 : end;
    }
  }

  void Finish() {
    if (!pending.empty() || pending_too_long) Line(pending, pending_too_long);
    const auto say_rest = [&](std::size_t count, std::string_view kind) {
      if (count <= NamedLinesPerFile) return;
      Warn(warnings, "... and " + Grouped(count - NamedLinesPerFile) + " more " +
                         std::string(kind) + " in " + Printable(source.path) + "\n");
    };
    say_rest(not_understood, NotUnderstoodKind);
    say_rest(in_wrong_file, InWrongFileKind);
    if (!source.machine.empty() && !last_why.empty()) {
      tally.unread_latest.push_back({source.machine, source.path, last_line, std::move(last_why)});
    }
    if (!straight_into_fleet) MergeFileRuns(fleet, file_runs);
  }
};

// Judges the open file of a folder by its owner: false when another
// machine's account owns it (named on `warnings`).
bool OwnerVouches(std::FILE* file, const LogSource& source, ReadTally& tally, KnownOwners& owners,
                  Warnings& warnings) {
  if (source.machine.empty()) return true;  // a shared log speaks through its lines
  const FileOwner owner = OwnerOfOpenFile(file, owners);
  switch (JudgeOwner(owner, source.machine)) {
    case OwnerVerdict::MachineOrAdministrator:
      return true;
    case OwnerVerdict::NotChecked:
      ++tally.owner_not_checked;
      return true;
    case OwnerVerdict::AnotherMachine:
      break;
  }
  const FileOfAnotherMachine& found = tally.files_of_other_machines.emplace_back(
      FileOfAnotherMachine{source.path, owner.account, source.machine, 0});
  Warn(warnings, "catalog-report: " + Printable(found.path) + ": " + OwnedByAnotherMachine(found) +
                     ": its lines are no machine's run; find out how " + Printable(found.owner) +
                     " came to make it, then delete it and prepare the folder again "
                     "(deploy\\prepare-logs.cmd)\n");
  return false;
}

}  // namespace

std::string OwnedByAnotherMachine(const FileOfAnotherMachine& file) {
  return "owned by " + Printable(file.owner) + ", not by " + Printable(file.machine) +
         "$ or an administrator";
}

std::size_t NamesInDoubt(const ReadTally& tally, NameDoubt doubt) {
  return static_cast<std::size_t>(
      std::count_if(tally.names_in_doubt.begin(), tally.names_in_doubt.end(),
                    [doubt](const NameInDoubt& name) { return name.doubt == doubt; }));
}

void ReadLogBytes(const LogSource& source, std::string_view bytes, std::size_t piece_size,
                  FleetState& fleet, ReadTally& tally, Warnings& warnings) {
  ++tally.files;
  LineFeeder feeder{source, fleet, tally, warnings};
  for (std::size_t at = 0; at < bytes.size(); at += piece_size) {
    feeder.Feed(bytes.substr(at, piece_size));
  }
  feeder.Finish();
}

bool ReadLogFile(const LogSource& source, FleetState& fleet, ReadTally& tally, KnownOwners& owners,
                 Warnings& warnings) {
  const UniqueFile file = OpenRegularFile(source.path, warnings);
  if (!file) return false;
  // The file settled is the file read; one whose identity the system cannot
  // tell now is read as named.
  FileIdentity identity;
  if (source.identity && IdentityOfOpenFile(file.get(), identity) && identity != *source.identity) {
    WarnAbout(warnings, source.path,
              "not the file listed under that name (replaced while the report ran); not read: "
              "run the report again, and if it recurs find out what replaces the file");
    tally.names_in_doubt.push_back(NameInDoubt{NameDoubt::NotTheFileListed, source.path});
    return true;
  }
  ++tally.files;
  LineFeeder feeder{source, fleet, tally, warnings};
  feeder.of_another_machine = !OwnerVouches(file.get(), source, tally, owners, warnings);
  // One buffer for every file of the run (the program reads one file at a
  // time): made once, where a megabyte made and filled with zeros for each
  // file of a folder of a million small logs took more than half the report's
  // time, and one left unfilled made every large file slower to read.
  static std::vector<char> chunk(LogChunkSize);
  const bool read_whole =
      ReadInPieces(file.get(), chunk, [&feeder](std::string_view piece) { feeder.Feed(piece); });
  feeder.Finish();
  if (feeder.of_another_machine) tally.files_of_other_machines.back().lines = feeder.line_number;
  if (!read_whole) {
    WarnCannot(warnings, "read", source.path, std::strerror(errno), true);
    return false;
  }
  return true;
}

bool ReadTextFile(const std::string& path, PathKind kind, std::string& text, Warnings& warnings) {
  if (kind == PathKind::Other) {
    WarnNotAFile(warnings, path);
    return false;
  }
  const UniqueFile file = OpenRegularFile(path, warnings);
  if (!file) return false;
  char buffer[65536];
  if (!ReadInPieces(file.get(), buffer, [&text](std::string_view piece) { text += piece; })) {
    WarnCannot(warnings, "read", path, std::strerror(errno), true);
    return false;
  }
  return true;
}
