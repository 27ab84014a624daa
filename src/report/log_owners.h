#pragma once

// Whose log each file is, settled before any is read: the step between the
// listing (folder_listing) and the reading (log_reading). A log speaks for
// the machine of its name, <NAME>.log, or, declared with --shared, for the
// machines its lines name: its owner. The file system's identity of each
// file (its volume and number) tells when two names reach one file.
//
// - One file under one owner's names (a folder given twice, a file and its
//   folder, the machine's name in two letter cases) is one log: read once,
//   under its first name, without a word.
// - One file under two owners' names (a hard or symbolic link under another
//   machine's name, a machine's log also declared a shared log): whose log
//   it is cannot be told, so it is not read and its lines are no machine's
//   run; each of its names is named. Neither machine is blamed for the
//   other's lines, whichever name comes first.
// - Two files of one machine (names that differ in letter case, or in two
//   folders given): each is named, and each read as the machine's log, the
//   later run winning as between any two files.
//
// A file whose identity the listing did not give (the Windows listing) is
// opened here to learn it; one whose identity the system cannot tell even
// then is read as named, and takes no part in these checks. The reading
// then checks that the file it opens is the file settled here.

#include <string>
#include <vector>

#include "report/folder_listing.h"
#include "report/warnings.h"

enum class NameDoubt {
  OneFileManyOwners,    // one file under two owners' names: not read
  OneMachineManyFiles,  // one of a machine's files: read as its log
  NotTheFileListed,     // another file at the name when it was read: not read
};

// Each reason once, in the order the report shows them.
inline constexpr NameDoubt NameDoubts[] = {
    NameDoubt::OneFileManyOwners, NameDoubt::OneMachineManyFiles, NameDoubt::NotTheFileListed};

struct NameInDoubt {
  NameDoubt doubt = NameDoubt::OneFileManyOwners;
  std::string path;
};

// The logs to read, in the order given, each file once. Each name in doubt is
// appended to `doubts` and named on `warnings`. `all_read` is set false when
// a file whose identity was to be learnt could not be opened (named too).
std::vector<LogSource> LogsToRead(std::vector<LogSource> logs, std::vector<NameInDoubt>& doubts,
                                  bool& all_read, Warnings& warnings);
