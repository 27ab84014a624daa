#pragma once

// What every text made from a row of the tool's texts (restore/tool_texts.h)
// begins with, as the user sees it: a caption or a text up to its first line
// end, a format up to its first %, a call's name with its colon; without the
// blanks at its end. Host code: for the tests and the documentation's tool.

#include <algorithm>
#include <string>
#include <string_view>

#include "restore/tool_texts.h"

inline std::string FixedPart(const ToolTextEntry& entry) {
  std::string part = entry.text;
  part.erase(
      std::min(part.size(), part.find_first_of(entry.kind == TextKind::Format ? "%\r\n" : "\r\n")));
  part.erase(part.find_last_not_of(" \t") + 1);
  if (entry.kind == TextKind::ApiName) part += ':';
  return part;
}

inline bool BeginsWith(std::string_view text, const ToolTextEntry& entry) {
  return text.starts_with(FixedPart(entry));
}

// True when text begins with the fixed part of some row other than a caption.
inline bool BeginsWithAToolText(std::string_view text) {
  for (const ToolTextEntry& entry : ToolTexts) {
    if (entry.kind != TextKind::Caption && BeginsWith(text, entry)) return true;
  }
  return false;
}

inline bool IsToolCaption(std::string_view caption) {
  for (const ToolTextEntry& entry : ToolTexts) {
    if (entry.kind == TextKind::Caption && caption == entry.text) return true;
  }
  return false;
}
