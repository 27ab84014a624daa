#pragma once

// What the seeds programs share: a folder named on the command line and one
// file in it per seed.

#include <cstdio>
#include <string>

// The folder that the command line names, or null after the usage on stderr.
inline const char* SeedFolder(int argc, char** argv, const char* program) {
  if (argc == 2) return argv[1];
  std::fprintf(stderr, "usage: %s FOLDER\n", program);
  return nullptr;
}

// Writes the seed FOLDER/NAME; false after saying why on stderr.
inline bool WriteSeedFile(const std::string& folder, const std::string& name, const void* bytes,
                          std::size_t size) {
  const std::string path = folder + "/" + name;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  const bool written = out != nullptr && std::fwrite(bytes, 1, size, out) == size;
  if (out == nullptr || std::fclose(out) != 0 || !written) {
    std::perror(path.c_str());
    return false;
  }
  return true;
}
