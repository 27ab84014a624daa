#pragma once

// Reading files: a whole small text (the --expect list), or a log in pieces of
// a fixed size, so that memory does not grow with the file.

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "report/warnings.h"

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file for reading, with what tells it from every other file: its
// volume and file number. Null with errno set when it cannot be opened; on
// POSIX systems also when it is not a regular file (`regular` false: a pipe
// is opened without waiting for a writer, and not read).
UniqueFile OpenFileForReading(const std::string& path, std::string& identity, bool& regular);

// Reads the file to its end, handing each piece (at most buffer.size() bytes)
// to `take` as it comes; false with errno set on a read error, after the
// pieces read before it.
bool ReadInPieces(std::FILE* file, std::span<char> buffer,
                  const std::function<void(std::string_view)>& take);

// The whole file appended to `text`. False, with a message naming the path,
// when the file cannot be read or is not a regular file.
bool ReadTextFile(const std::string& path, std::string& text, Warnings& warnings);
