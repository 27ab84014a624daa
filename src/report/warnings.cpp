/*
 * Formats the report's standard-error messages and sends each one through Warn. Warn appends the
 * message to the Warnings' text when no file is set, or writes and flushes it to the file. Every
 * path, and the message passed to WarnAbout, goes through AppendPrintable, which escapes whatever
 * log_format::CharacterAt marks as control.
 */
#include "report/warnings.h"

#include "log_format/control_characters.h"

void Warn(Warnings& warnings, std::string_view message) {
  if (warnings.file == nullptr) {
    warnings.text += message;
    return;
  }
  std::fwrite(message.data(), 1, message.size(), warnings.file);
  // Flushing puts each message out when it is found, not later when a buffer fills.
  std::fflush(warnings.file);
}

void WarnCannot(Warnings& warnings, std::string_view verb, std::string_view path,
                std::string_view reason, bool part_way) {
  std::string message = "catalog-report: cannot ";
  message += verb;
  message += ' ';
  AppendPrintable(message, path);
  // Set when the work stopped part way, this turns "cannot read P: R" into "cannot read P to its
  // end: R".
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
  // With an empty kind the message reads "P is not a regular file; skipped".
  if (!kind.empty()) {
    message += kind;
    message += ", ";
  }
  message += "not a regular file; skipped\n";
  Warn(warnings, message);
}

void AppendPrintable(std::string& out, std::string_view text) {
  constexpr char Hex[] = "0123456789abcdef";
  const auto append_hex = [&](char32_t code, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += Hex[(code >> shift) & 0xF];
  };
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // Printable ASCII is copied straight. Only other bytes need CharacterAt to learn their length
    // and whether they are control.
    if (byte >= 0x20 && byte < 0x7F) {
      out += text[at++];
      continue;
    }
    const log_format::TextCharacter character = log_format::CharacterAt(text, at);
    if (!character.control) {
      out.append(text, at, character.length);
    } else if (character.utf8) {
      out += "\\u";
      append_hex(character.code, 4);
    } else {
      out += "\\x";
      append_hex(character.code, 2);
    }
    // Non-control sequences are copied whole, so a multi-byte character is never split.
    at += character.length;
  }
}

std::string Printable(std::string_view text) {
  std::string out;
  AppendPrintable(out, text);
  return out;
}
