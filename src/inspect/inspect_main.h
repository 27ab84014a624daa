#pragma once

// catalog-inspect as a function: the command line in, the text for standard
// output (to `out`) and standard error out, the exit status returned (0 valid, and equal
// with --diff-default; 1 invalid or different; 2 usage or I/O error).

#include <cstddef>
#include <span>
#include <string>

#include "inspect/report.h"

// Files larger than this are refused: a catalog is some kilobytes.
inline constexpr std::size_t MaxCatalogFileSize = 64u << 20;

int RunCatalogInspect(std::span<const std::string> arguments, Output& out, std::string& err);
