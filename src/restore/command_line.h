#pragma once

// The options of the restore tool, read from the command-line tail:
//
//   /quiet, /q               never show a box
//   /verify                  look at the catalog as a repair would, change nothing
//   /log:FILE, /log FILE     append one line for this run to FILE
//   /?, /help, /h            show the usage, change nothing
//
// An option starts with / or -, its name in any letter case; options come in
// any order. Words are separated by blanks; a double quote starts or ends a
// quoted stretch in which blanks belong to the word, and is itself dropped
// ("/log:C:\My Logs\r.log" and /log:"C:\My Logs\r.log" are the same word). A
// backslash is an ordinary character, so UNC paths need no doubling.
//
// Parsing reads every word even after a problem, so that /quiet and /log
// anywhere on a line that is not understood still hold for reporting it.

#include "restore/platform/win32.h"

enum class CommandLineProblem {
  None,
  UnknownWord,     // a word that is no option of the tool
  LogWithoutName,  // /log at the end, /log: or /log "" with no name, /log before another option
  LogNameTooLong,  // a log name that does not fit MAX_PATH with its NUL
  LogTwice,        // two /log options: which one was meant is not clear
};

// Room for the word a problem is about; longer words are cut.
inline constexpr int ProblemWordCapacity = 64;

struct CommandLineOptions {
  bool quiet;
  bool help;
  bool verify;
  CHAR log_file[MAX_PATH];  // empty: no log asked for
  CommandLineProblem problem;
  CHAR problem_word[ProblemWordCapacity];  // the word of the first problem, cut to fit
};

// Reads the options from the tail (the text after the program's name). Every
// field of options is set; an empty tail leaves no option and no problem.
void ParseCommandLine(LPCSTR tail, CommandLineOptions& options);
