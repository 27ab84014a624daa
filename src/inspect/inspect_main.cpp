#include "inspect/inspect_main.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/mman.h>
#include <sys/stat.h>
#endif

#include "format/layout.h"
#include "image/default_catalog_image.h"
#include "inspect/report.h"
#include "inspect/validate.h"

#ifndef CATALOG_INSPECT_VERSION
#define CATALOG_INSPECT_VERSION "0"
#endif

namespace {

constexpr const char* Usage =
    "Usage: catalog-inspect [--rows [TABLE]] [--diff-default] [--json] FILE\n"
    "Reads a COM+ catalog file, checks it against every structural rule of the\n"
    "catalog format and prints a summary (streams, tables, heaps), then every\n"
    "problem found with its place.\n"
    "\n"
    "  --rows [TABLE]  also list every row of every table, or of TABLE (3_0 to\n"
    "                  3_12), with the cells decoded\n"
    "  --diff-default  also compare the file with the default catalog image\n"
    "  --json          print the same as JSON\n"
    "  --help          print this help and exit\n"
    "  --version       print the version and exit\n"
    "\n"
    "Exit status: 0 valid (and equal to the default image with --diff-default),\n"
    "1 invalid or different, 2 usage or I/O error.\n";

struct Options {
  std::string file;
  bool rows = false;
  std::string table;  // with rows: "3_k", or empty for all tables
  bool diff = false;
  bool json = false;
  bool help = false;
  bool version = false;
};

// A table stream's name: the prefix and a table number of at most five digits
// (tables are counted in 16 bits), without leading zeros.
bool IsTableName(std::string_view text) {
  if (!text.starts_with(TableStreamNamePrefix)) return false;
  const std::string_view digits = text.substr(TableStreamNamePrefix.size());
  if (digits.empty() || digits.size() > 5) return false;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return digits.size() == 1 || digits[0] != '0';
}

// Returns an error message, or "" when the arguments are well formed.
std::string ParseArguments(std::span<const std::string> args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--diff-default") {
      options.diff = true;
    } else if (arg == "--rows") {
      options.rows = true;
      if (i + 1 < args.size() && IsTableName(args[i + 1])) options.table = args[++i];
    } else if (arg.starts_with("--rows=")) {
      options.rows = true;
      options.table = arg.substr(7);
      if (!IsTableName(options.table))
        return "'" + options.table + "' is not a table name such as 3_8";
    } else if (arg.starts_with("-") && arg != "-") {
      return "unknown option '" + arg + "'";
    } else if (!options.file.empty()) {
      return "more than one file named ('" + options.file + "', '" + arg + "')";
    } else {
      options.file = arg;
    }
  }
  if (options.file.empty() && !options.help && !options.version) return "no catalog file named";
  return "";
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The size of an open file when it is a regular file; empty for a pipe or a
// device, whose length shows only by reading it.
std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
#ifdef _WIN32
  const __int64 size = _filelengthi64(_fileno(file));
  if (size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(size);
#else
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
#endif
}

std::string TooLarge(const std::string& name) {
  return "'" + name + "' is larger than " + std::to_string(MaxCatalogFileSize >> 20) +
         " MiB; a catalog file is far smaller, so this is not one";
}

// The bytes of a file, in a buffer that is not filled with zeros before the
// read: for a file near the cap that would cost a tenth of the whole run.
struct FileBytes {
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;
};

// A buffer for `size` bytes. On Linux it asks for huge pages: the 4 KiB pages
// of a file near the cap are 16,000 page faults, which cost more than reading.
std::unique_ptr<unsigned char[]> FileBuffer(std::size_t size) {
  std::unique_ptr<unsigned char[]> buffer = std::make_unique_for_overwrite<unsigned char[]>(size);
#ifdef __linux__
  constexpr std::uintptr_t PageSize = 4096;
  const auto begin =
      (reinterpret_cast<std::uintptr_t>(buffer.get()) + PageSize - 1) & ~(PageSize - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(buffer.get()) + size) & ~(PageSize - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
  return buffer;
}

// Reads the whole file, refusing one over the cap. A regular file is refused
// from its size, unread, and otherwise read in one piece into a buffer of
// that size; a pipe is read in chunks up to the cap. Returns an error message
// or "".
std::string ReadWholeFile(const std::string& name, FileBytes& bytes) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
  if (!file) return "cannot open '" + name + "'";
  if (const std::optional<std::uint64_t> size = RegularFileSize(file.get())) {
    if (*size > MaxCatalogFileSize) return TooLarge(name);
    bytes.data = FileBuffer(static_cast<std::size_t>(*size));
    bytes.size = std::fread(bytes.data.get(), 1, static_cast<std::size_t>(*size), file.get());
  } else {
    std::vector<unsigned char> piped;
    unsigned char chunk[65536];
    for (;;) {
      const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
      if (piped.size() + got > MaxCatalogFileSize) return TooLarge(name);
      piped.insert(piped.end(), chunk, chunk + got);
      if (got < sizeof chunk) break;
    }
    bytes.data = FileBuffer(piped.size());
    bytes.size = piped.size();
    std::copy(piped.begin(), piped.end(), bytes.data.get());
  }
  if (std::ferror(file.get())) return "cannot read '" + name + "'";
  return "";
}

}  // namespace

int RunCatalogInspect(std::span<const std::string> arguments, Output& out, std::string& err) {
  Options options;
  if (const std::string error = ParseArguments(arguments, options); !error.empty()) {
    err += "catalog-inspect: " + error + "\nTry 'catalog-inspect --help'.\n";
    return 2;
  }
  if (options.help) {
    out += Usage;
    return 0;
  }
  if (options.version) {
    out += "catalog-inspect " CATALOG_INSPECT_VERSION "\n";
    return 0;
  }
  FileBytes bytes;
  if (const std::string error = ReadWholeFile(options.file, bytes); !error.empty()) {
    err += "catalog-inspect: " + error + "\n";
    return 2;
  }

  Inspection inspection;
  inspection.file_name = options.file;
  const Catalog catalog = ReadCatalog(ByteSpan(bytes.data.get(), bytes.size), inspection.findings);
  inspection.catalog = &catalog;
  ValidateCatalog(catalog, inspection.findings);

  if (options.rows) {
    inspection.list_rows = true;
    if (!options.table.empty()) {
      const auto number = static_cast<std::uint32_t>(std::stoul(options.table.substr(2)));
      if (number >= catalog.tables.size()) {
        err += "catalog-inspect: '" + options.file + "' has no table " + options.table + " (" +
               (catalog.tables.empty() ? std::string("the file has no tables")
                                       : "tables " + TableStreamNameText(0) + " to " +
                                             TableStreamNameText(catalog.tables.size() - 1)) +
               ")\n";
        return 2;
      }
      inspection.only_table = number;
    }
  }
  std::optional<Catalog> default_catalog;
  if (options.diff) {
    Findings ignored;  // the default image is known to be valid
    default_catalog = ReadCatalog(DefaultCatalogImage, ignored);
    inspection.differences = DiffCatalogs(*default_catalog, catalog);
  }
  if (options.json) {
    WriteJsonReport(inspection, out);
  } else {
    WriteTextReport(inspection, out);
  }
  const bool valid = Count(inspection.findings) == 0;
  const bool equal = !inspection.differences || Count(*inspection.differences) == 0;
  return valid && equal ? 0 : 1;
}
