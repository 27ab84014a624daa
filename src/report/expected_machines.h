#pragma once

// The --expect file, in either of two forms:
//
// - One computer name a line, as Windows tools save such a list. `#` starts a
//   comment anywhere on a line; blanks around a name are dropped; a name in
//   double quotes is the name between them; a DNS name (pc-0021.corp.example)
//   stands for its first label, the computer name. Lines left empty are
//   ignored.
//
// - A group's members as `net group "Domain Computers" /domain > FILE` lists
//   them: header lines, a line of dashes, then the members in columns, each a
//   machine account's name NAME$ that stands for computer NAME, then a closing
//   line. The form is known by its shape, whatever the language of its header
//   and closing line: a line of dashes only, followed (blank lines aside) by a
//   line whose every word ends in `$`. After that dashed line the words ending
//   in `$` are the names and nothing else is, so the files of several groups
//   put one after the other list all their members. A listing of a group
//   without members (its dashed line followed by the closing line alone, a
//   line of several words, none ending in `$`, and nothing after it) names
//   no machine: its header is no name.
//
// Either form in UTF-8, with or without a byte-order mark, or UTF-16 (little
// or big endian) with one; CR LF or LF line ends.
//
// A line that gives no name a computer can have is not dropped unsaid: an
// empty name in quotes (`"" PC-0004`), more after a quoted name, nothing
// before a DNS name's first dot (`.PC-0003`), and a name that no log line
// could hold (log_format's ComputerNameProblem: too long, a character no
// computer name holds) are each a problem of their line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A line of the list that gives no name: its number (from 1), and why, with
// what to do.
struct ExpectProblem {
  std::size_t line = 0;
  std::string why;
};

struct ExpectedMachines {
  std::vector<std::string> names;
  std::vector<ExpectProblem> problems;  // in the order of the lines
};

ExpectedMachines ParseExpectedMachines(std::string_view text);
