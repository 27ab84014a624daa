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
//   put one after the other list all their members.
//
// Either form in UTF-8, with or without a byte-order mark, or UTF-16 (little
// or big endian) with one; CR LF or LF line ends.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> ParseExpectedMachines(std::string_view text);
