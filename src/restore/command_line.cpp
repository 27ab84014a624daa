#include "restore/command_line.h"

#include "restore/blank.h"

namespace {

CHAR Lower(CHAR c) {
  return c >= 'A' && c <= 'Z' ? static_cast<CHAR>(c - 'A' + 'a') : c;
}

// Room for "/log:" and a whole path; a longer word is cut and marked.
constexpr int WordCapacity = 5 + MAX_PATH;

struct Word {
  CHAR text[WordCapacity];
  int length;
  bool cut;
};

// Reads the word that starts at p, quotes dropped, and returns where it ends.
LPCSTR ReadWord(LPCSTR p, Word& word) {
  word.length = 0;
  word.cut = false;
  bool quoted = false;
  for (; *p != '\0' && (quoted || !IsBlank(*p)); ++p) {
    if (*p == '"') {
      quoted = !quoted;
    } else if (word.length < WordCapacity - 1) {
      word.text[word.length++] = *p;
    } else {
      word.cut = true;
    }
  }
  word.text[word.length] = '\0';
  return p;
}

bool IsOption(const Word& word) {
  return word.text[0] == '/' || word.text[0] == '-';
}

// True when text starts with prefix, letter case aside; with whole, text must
// also end there.
bool MatchesName(LPCSTR text, LPCSTR prefix, bool whole = true) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (Lower(*text) != *prefix) return false;
  }
  return !whole || *text == '\0';
}

// The first problem is the one reported: the others only follow from it.
void NoteProblem(CommandLineOptions& options, CommandLineProblem problem, const Word& word) {
  if (options.problem != CommandLineProblem::None) return;
  options.problem = problem;
  constexpr int Room = ProblemWordCapacity - 1;
  const bool cut = word.cut || word.length > Room;
  const int kept = cut ? Room - 3 : word.length;
  for (int i = 0; i < kept; ++i) options.problem_word[i] = word.text[i];
  int end = kept;
  if (cut) {
    for (int i = 0; i < 3; ++i) options.problem_word[end++] = '.';
  }
  options.problem_word[end] = '\0';
}

void SetLogFile(CommandLineOptions& options, LPCSTR name, const Word& word) {
  int length = 0;
  while (name[length] != '\0') ++length;
  if (length == 0) {
    NoteProblem(options, CommandLineProblem::LogWithoutName, word);
  } else if (word.cut || length > static_cast<int>(MAX_PATH) - 1) {
    NoteProblem(options, CommandLineProblem::LogNameTooLong, word);
  } else {
    for (int i = 0; i <= length; ++i) options.log_file[i] = name[i];
  }
}

// A /log with no name after it; the word is read again from the tail.
void ReportBareLog(CommandLineOptions& options, LPCSTR bare_log) {
  Word word;
  ReadWord(bare_log, word);
  NoteProblem(options, CommandLineProblem::LogWithoutName, word);
}

}  // namespace

void ParseCommandLine(LPCSTR tail, CommandLineOptions& options) {
  options.quiet = false;
  options.help = false;
  options.verify = false;
  options.log_file[0] = '\0';
  options.problem = CommandLineProblem::None;
  options.problem_word[0] = '\0';

  bool log_seen = false;
  LPCSTR bare_log = nullptr;  // a /log whose next word is to be its file name
  Word word;
  for (LPCSTR p = tail;;) {
    while (IsBlank(*p)) ++p;
    if (*p == '\0') break;
    const LPCSTR start = p;
    p = ReadWord(p, word);

    if (bare_log != nullptr) {
      // A name that looks like an option is taken for the option it is.
      const bool names_log = !IsOption(word);
      if (names_log && word.length > 0) {
        SetLogFile(options, word.text, word);
      } else {
        ReportBareLog(options, bare_log);
      }
      bare_log = nullptr;
      if (names_log) continue;
    }

    LPCSTR name = word.text + 1;
    if (!IsOption(word)) {
      NoteProblem(options, CommandLineProblem::UnknownWord, word);
    } else if (MatchesName(name, "quiet") || MatchesName(name, "q")) {
      options.quiet = true;
    } else if (MatchesName(name, "?") || MatchesName(name, "help") || MatchesName(name, "h")) {
      options.help = true;
    } else if (MatchesName(name, "verify")) {
      options.verify = true;
    } else if (MatchesName(name, "log") || MatchesName(name, "log:", false)) {
      if (log_seen) {
        NoteProblem(options, CommandLineProblem::LogTwice, word);
        continue;
      }
      log_seen = true;
      if (name[3] == ':') {
        SetLogFile(options, name + 4, word);
      } else {
        bare_log = start;
      }
    } else {
      NoteProblem(options, CommandLineProblem::UnknownWord, word);
    }
  }
  if (bare_log != nullptr) ReportBareLog(options, bare_log);
}
