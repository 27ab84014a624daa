#pragma once

// The --expect file: one computer name a line; blanks around a name, blank
// lines and lines starting with # are ignored; CR LF or LF line ends.

#include <string>
#include <vector>

std::vector<std::string> ParseExpectedMachines(const std::string& text);

// False, with a message naming the path in `err`, when the file cannot be read.
bool ReadTextFile(const std::string& path, std::string& text, std::string& err);
