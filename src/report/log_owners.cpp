#include "report/log_owners.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>

namespace {

char LowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Machine names in the order of their letters without case; a shared log's
// empty name first.
bool OwnerBefore(const LogSource& a, const LogSource& b) {
  return std::lexicographical_compare(a.machine.begin(), a.machine.end(), b.machine.begin(),
                                      b.machine.end(),
                                      [](char x, char y) { return LowerCase(x) < LowerCase(y); });
}

bool SameOwner(const LogSource& a, const LogSource& b) {
  return !OwnerBefore(a, b) && !OwnerBefore(b, a);
}

// What becomes of a name: read or not, and why it is named.
struct Verdict {
  bool read = true;
  std::optional<NameDoubt> doubt;
  std::size_t beside = 0;  // the other name its message gives
};

// Hands `take` each run of two or more in `order` (sorted so that the names
// alike stand together) of names that `same` finds alike.
template <typename Same, typename Take>
void ForEachRun(const std::vector<std::size_t>& order, Same same, Take take) {
  for (std::size_t start = 0, end = 0; start < order.size(); start = end) {
    end = start + 1;
    while (end < order.size() && same(order[start], order[end])) ++end;
    if (end - start > 1) take(std::span<const std::size_t>(order).subspan(start, end - start));
  }
}

// The names of one file: one owner's are one log, read under the first;
// two owners' are in doubt, and none is read.
void SettleOneFile(const std::vector<LogSource>& logs, std::span<const std::size_t> names,
                   std::vector<Verdict>& verdicts) {
  const std::size_t first = names.front();
  const auto other_owner = std::find_if(names.begin(), names.end(), [&](std::size_t name) {
    return !SameOwner(logs[name], logs[first]);
  });
  for (const std::size_t name : names.subspan(1)) verdicts[name].read = false;
  if (other_owner == names.end()) return;
  for (const std::size_t name : names) {
    verdicts[name] =
        Verdict{false, NameDoubt::OneFileManyOwners, name == first ? *other_owner : first};
  }
}

std::string DoubtMessage(NameDoubt doubt, const LogSource& log, const LogSource& beside) {
  if (doubt == NameDoubt::OneFileManyOwners) {
    return "the same file as " + beside.path +
           ": whose log it is cannot be told, so its lines are no machine's run: keep one name "
           "for it (remove the link, or name the file once), and find out who made the other";
  }
  return "another log of " + log.machine + " beside " + beside.path +
         ": each is read as its log: keep the one the machine writes, and find out who wrote "
         "the other";
}

}  // namespace

std::vector<LogSource> LogsToRead(std::vector<LogSource> logs, std::vector<NameInDoubt>& doubts,
                                  bool& all_read, Warnings& warnings) {
  std::erase_if(logs, [&](LogSource& log) {
    std::string problem;
    if (log.identity || IdentityOfFileAt(log.path, log.identity, problem)) return false;
    WarnCannot(warnings, "read", log.path, problem);
    all_read = false;
    return true;
  });
  std::vector<Verdict> verdicts(logs.size());

  // The names of each file.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < logs.size(); ++i) {
    if (logs[i].identity) order.push_back(i);
  }
  const auto identity = [&](std::size_t i) {
    return std::pair(logs[i].identity->volume, logs[i].identity->number);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return identity(a) < identity(b); });
  ForEachRun(
      order, [&](std::size_t a, std::size_t b) { return identity(a) == identity(b); },
      [&](std::span<const std::size_t> names) { SettleOneFile(logs, names, verdicts); });

  // The files of each machine, among those read.
  order.clear();
  for (std::size_t i = 0; i < logs.size(); ++i) {
    if (verdicts[i].read && !logs[i].machine.empty()) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return OwnerBefore(logs[a], logs[b]); });
  ForEachRun(
      order, [&](std::size_t a, std::size_t b) { return SameOwner(logs[a], logs[b]); },
      [&](std::span<const std::size_t> files) {
        for (const std::size_t file : files) {
          verdicts[file].doubt = NameDoubt::OneMachineManyFiles;
          verdicts[file].beside = file == files[0] ? files[1] : files[0];
        }
      });

  for (std::size_t i = 0; i < logs.size(); ++i) {
    const Verdict& verdict = verdicts[i];
    if (!verdict.doubt) continue;
    WarnAbout(warnings, logs[i].path, DoubtMessage(*verdict.doubt, logs[i], logs[verdict.beside]));
    doubts.push_back(NameInDoubt{*verdict.doubt, logs[i].path});
  }
  std::vector<LogSource> to_read;
  to_read.reserve(logs.size());
  for (std::size_t i = 0; i < logs.size(); ++i) {
    if (verdicts[i].read) to_read.push_back(std::move(logs[i]));
  }
  return to_read;
}
