#include "report/warnings.h"

void Warn(Warnings& warnings, std::string_view message) {
  if (warnings.file == nullptr) {
    warnings.text += message;
    return;
  }
  std::fwrite(message.data(), 1, message.size(), warnings.file);
  std::fflush(warnings.file);
}

void AppendPrintable(std::string& out, std::string_view text) {
  constexpr char Hex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    out += "\\x";
    out += Hex[byte >> 4];
    out += Hex[byte & 0xF];
  }
}

std::string Printable(std::string_view text) {
  std::string out;
  AppendPrintable(out, text);
  return out;
}
