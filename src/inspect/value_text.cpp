#include "inspect/value_text.h"

#include <array>
#include <cstdio>

#include "format/little_endian.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::uint32_t Le16(ByteSpan bytes, std::size_t at) {
  return LoadLittleEndian<std::uint16_t>(bytes, at);
}
std::uint32_t Le32(ByteSpan bytes, std::size_t at) {
  return LoadLittleEndian<std::uint32_t>(bytes, at);
}

void AppendHexDigits(std::string& out, std::uint32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out += kHexDigits[(value >> shift) & 0xF];
  }
}

// The length of the security identifier at the start of `bytes`, or 0 when the
// bytes there cannot be one.
std::size_t SidLength(ByteSpan bytes) {
  if (bytes.size() < 8 || bytes[0] != 1) return 0;
  const std::size_t length = 8 + 4 * std::size_t{bytes[1]};
  return length <= bytes.size() ? length : 0;
}

struct BitName {
  std::uint32_t bit;
  const char* name;
};

constexpr std::array<BitName, 13> kControlBits{{
    {0x8000, "self-relative"},
    {0x2000, "SACL protected"},
    {0x1000, "DACL protected"},
    {0x0800, "SACL auto-inherited"},
    {0x0400, "DACL auto-inherited"},
    {0x0200, "SACL auto-inherit required"},
    {0x0100, "DACL auto-inherit required"},
    {0x0020, "SACL defaulted"},
    {0x0010, "SACL present"},
    {0x0008, "DACL defaulted"},
    {0x0004, "DACL present"},
    {0x0002, "group defaulted"},
    {0x0001, "owner defaulted"},
}};

constexpr std::array<BitName, 7> kAceFlagBits{{
    {0x80, "failed access"},
    {0x40, "successful access"},
    {0x10, "inherited"},
    {0x08, "inherit only"},
    {0x04, "no propagate"},
    {0x02, "container inherit"},
    {0x01, "object inherit"},
}};

template <std::size_t N>
std::string FlagsText(std::uint32_t value, int digits, const std::array<BitName, N>& names) {
  std::string out = "0x";
  AppendHexDigits(out, value, digits);
  std::string list;
  std::uint32_t known = 0;
  for (const BitName& name : names) {
    if ((value & name.bit) == 0) continue;
    known |= name.bit;
    if (!list.empty()) list += ", ";
    list += name.name;
  }
  if ((value & ~known) != 0) {
    if (!list.empty()) list += ", ";
    list += "unknown bits " + Hex(value & ~known);
  }
  if (!list.empty()) out += " (" + list + ")";
  return out;
}

const char* AceTypeName(std::uint32_t type) {
  switch (type) {
    case 0:
      return "allowed";
    case 1:
      return "denied";
    case 2:
      return "audit";
    case 3:
      return "alarm";
    default:
      return nullptr;
  }
}

// The SID found at `offset` inside the descriptor, or a note why there is none.
std::string SidAt(ByteSpan descriptor, std::uint32_t offset) {
  if (offset == 0) return "none";
  if (offset >= descriptor.size())
    return "offset " + std::to_string(offset) + " outside the descriptor";
  const ByteSpan rest = descriptor.subspan(offset);
  const std::size_t length = SidLength(rest);
  if (length == 0) return "no valid SID at offset " + std::to_string(offset);
  return SidText(rest.first(length));
}

// An access-control list at `offset`: "revision 2 with 1 ACE: [...]".
std::string AclAt(ByteSpan descriptor, std::uint32_t offset) {
  if (offset > descriptor.size() || descriptor.size() - offset < 8) {
    return "offset " + std::to_string(offset) + ": no room for an ACL head";
  }
  const ByteSpan head = descriptor.subspan(offset);
  const std::uint32_t size = Le16(head, 2);
  const std::uint32_t count = Le16(head, 4);
  std::string out = "revision " + std::to_string(head[0]);
  if (size < 8 || size > head.size()) {
    return out + ", size " + std::to_string(size) + " does not fit the descriptor";
  }
  out += ", size " + std::to_string(size) + ", " + std::to_string(count) +
         (count == 1 ? " ACE" : " ACEs");
  const ByteSpan acl = head.first(size);
  std::size_t at = 8;
  for (std::uint32_t ace = 0; ace < count; ++ace) {
    out += ace == 0 ? ": [" : "; [";
    if (acl.size() - at < 8) return out + "ACE " + std::to_string(ace + 1) + " runs past the ACL]";
    const std::uint32_t aceSize = Le16(acl, at + 2);
    if (aceSize < 8 || aceSize > acl.size() - at) {
      return out + "ACE " + std::to_string(ace + 1) + " size " + std::to_string(aceSize) +
             " does not fit the ACL]";
    }
    const ByteSpan entry = acl.subspan(at, aceSize);
    const char* typeName = AceTypeName(entry[0]);
    out += typeName != nullptr ? typeName : "type " + std::to_string(entry[0]);
    out += ", flags " + FlagsText(entry[1], 2, kAceFlagBits);
    out += ", mask 0x";
    AppendHexDigits(out, Le32(entry, 4), 8);
    const std::size_t sidLength = SidLength(entry.subspan(8));
    out += ", " + (sidLength == entry.size() - 8 ? SidText(entry.subspan(8))
                                                 : "bytes " + HexBytes(entry.subspan(8)));
    out += "]";
    at += aceSize;
  }
  return out;
}

std::string DescriptorText(ByteSpan sd) {
  const std::uint32_t control = Le16(sd, 2);
  const std::uint32_t sacl = Le32(sd, 12);
  const std::uint32_t dacl = Le32(sd, 16);
  std::string out = "security descriptor, control " + FlagsText(control, 4, kControlBits);
  out += ", owner " + SidAt(sd, Le32(sd, 4));
  out += ", group " + SidAt(sd, Le32(sd, 8));
  out += sacl == 0 ? ", no SACL" : ", SACL " + AclAt(sd, sacl);
  out += dacl == 0 ? ", no DACL" : ", DACL " + AclAt(sd, dacl);
  return out;
}

}  // namespace

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

std::string GuidText(ByteSpan guid) {
  if (guid.size() != 16) return "(not a GUID: " + HexBytes(guid) + ")";
  std::string out = "{";
  AppendHexDigits(out, Le32(guid, 0), 8);
  out += '-';
  AppendHexDigits(out, Le16(guid, 4), 4);
  out += '-';
  AppendHexDigits(out, Le16(guid, 6), 4);
  out += '-';
  for (std::size_t i = 8; i < 16; ++i) {
    if (i == 10) out += '-';
    AppendHexDigits(out, guid[i], 2);
  }
  out += '}';
  return out;
}

std::string HexBytes(ByteSpan bytes, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    if (i != 0) out += ' ';
    AppendHexDigits(out, bytes[i], 2);
  }
  if (bytes.size() > limit) out += " ...";
  return out;
}

std::string SidText(ByteSpan sid) {
  if (SidLength(sid) != sid.size() || sid.empty()) return "";
  std::uint64_t authority = 0;
  for (std::size_t i = 2; i < 8; ++i) authority = authority << 8 | sid[i];
  std::string out = "S-1-";
  if (authority < 0x100000000u) {
    out += std::to_string(authority);
  } else {
    char text[24];
    std::snprintf(text, sizeof text, "0x%012llX", static_cast<unsigned long long>(authority));
    out += text;
  }
  for (std::size_t at = 8; at < sid.size(); at += 4) out += "-" + std::to_string(Le32(sid, at));
  return out;
}

std::string BlobText(ByteSpan blob) {
  if (const std::string sid = SidText(blob); !sid.empty()) return "SID " + sid;
  if (blob.size() >= 20 && blob[0] == 1) return DescriptorText(blob);
  return std::to_string(blob.size()) + " bytes" + (blob.empty() ? "" : ": " + HexBytes(blob));
}

std::string PrintableText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x7E) {
      out += c;
    } else {
      out += "\\x";
      AppendHexDigits(out, byte, 2);
    }
  }
  return out;
}

std::string QuotedText(std::string_view text) {
  return "\"" + PrintableText(text) + "\"";
}
