#include "report/warnings.h"

void Warn(Warnings& warnings, std::string_view message) {
  if (warnings.file == nullptr) {
    warnings.text += message;
    return;
  }
  std::fwrite(message.data(), 1, message.size(), warnings.file);
  std::fflush(warnings.file);
}

void WarnCannot(Warnings& warnings, std::string_view verb, std::string_view path,
                std::string_view reason, bool part_way) {
  std::string message = "catalog-report: cannot ";
  message += verb;
  message += ' ';
  AppendPrintable(message, path);
  if (part_way) message += " to its end";
  message += ": ";
  message += reason;
  message += '\n';
  Warn(warnings, message);
}

void WarnAbout(Warnings& warnings, std::string_view path, std::string_view message) {
  std::string text = "catalog-report: ";
  AppendPrintable(text, path);
  text += ": ";
  AppendPrintable(text, message);
  text += '\n';
  Warn(warnings, text);
}

void WarnNotAFile(Warnings& warnings, std::string_view path, std::string_view kind) {
  std::string message = "catalog-report: ";
  AppendPrintable(message, path);
  message += " is ";
  if (!kind.empty()) {
    message += kind;
    message += ", ";
  }
  message += "not a regular file; skipped\n";
  Warn(warnings, message);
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
