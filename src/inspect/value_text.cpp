/*
 * Turns cell bytes into readable text for findings: hex numbers, braced GUIDs, byte dumps, SIDs in
 * S-1- form, security descriptors with their ACLs, and escaped text. BlobText tries a SID first,
 * then a security descriptor head with the expected revision, and otherwise dumps the bytes.
 * SidLength is the shared gate: SidText, SidAt and the ACE printer accept a SID only where its
 * computed length fits or matches the bytes they hold. Descriptor parts are read at offsets inside
 * the blob, and each offset or size that does not fit becomes a note in the text instead of a
 * failure.
 */
#include "inspect/value_text.h"

#include <array>
#include <cstdio>
#include <optional>

#include "format/record_codec.h"
#include "format/security_descriptor.h"

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Emits exactly `digits` nibbles, most significant first, so 0x1A with 4 digits gives "001A"; bits
// above the requested width are dropped.
void AppendHexDigits(std::string& out, std::uint32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out += HexDigits[(value >> shift) & 0xF];
  }
}

// The length of the security identifier at the start of `bytes`, or 0 when the
// bytes there cannot be one.
std::size_t SidLength(ByteSpan bytes) {
  const std::optional<SidHead> head = ReadRecord<SidHead>(bytes, 0);
  if (!head || head->revision != SidRevision) return 0;
  // The fixed head plus 4 bytes per sub-authority, so a head counting 3 sub-authorities needs the
  // head size plus 12 bytes; a shorter span yields 0.
  const std::size_t length =
      RecordSize<SidHead> + sizeof(std::uint32_t) * std::size_t{head->sub_authority_count};
  return length <= bytes.size() ? length : 0;
}

struct BitName {
  std::uint32_t bit;
  const char* name;
};

constexpr std::array<BitName, 13> ControlBits{{
    {SeSelfRelative, "self-relative"},
    {SeSaclProtected, "SACL protected"},
    {SeDaclProtected, "DACL protected"},
    {SeSaclAutoInherited, "SACL auto-inherited"},
    {SeDaclAutoInherited, "DACL auto-inherited"},
    {SeSaclAutoInheritReq, "SACL auto-inherit required"},
    {SeDaclAutoInheritReq, "DACL auto-inherit required"},
    {SeSaclDefaulted, "SACL defaulted"},
    {SeSaclPresent, "SACL present"},
    {SeDaclDefaulted, "DACL defaulted"},
    {SeDaclPresent, "DACL present"},
    {SeGroupDefaulted, "group defaulted"},
    {SeOwnerDefaulted, "owner defaulted"},
}};

constexpr std::array<BitName, 7> AceFlagBits{{
    {FailedAccessAceFlag, "failed access"},
    {SuccessfulAccessAceFlag, "successful access"},
    {InheritedAce, "inherited"},
    {InheritOnlyAce, "inherit only"},
    {NoPropagateInheritAce, "no propagate"},
    {ContainerInheritAce, "container inherit"},
    {ObjectInheritAce, "object inherit"},
}};

template <std::size_t N>
std::string FlagsText(std::uint32_t value, int digits, const std::array<BitName, N>& names) {
  // The raw value always comes first at a fixed width, then the names of its set bits in table
  // order, then any bits no table entry covers as one "unknown bits" item; a value of zero gets no
  // parenthesized list at all.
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

// Types outside the four handled ones give nullptr, and the caller prints their number instead.
const char* AceTypeName(std::uint32_t type) {
  switch (type) {
    case AccessAllowedAceType:
      return "allowed";
    case AccessDeniedAceType:
      return "denied";
    case SystemAuditAceType:
      return "audit";
    case SystemAlarmAceType:
      return "alarm";
    default:
      return nullptr;
  }
}

// The SID found at `offset` inside the descriptor, or a note why there is none.
std::string SidAt(ByteSpan descriptor, std::uint32_t offset) {
  if (offset == 0) return "none";
  // The requested length is everything from `offset` to the end, and 0 when `offset` is at or past
  // the end, so such an offset ends up in the "outside the descriptor" note.
  const std::optional<ByteSpan> rest =
      BytesAt(descriptor, offset, offset < descriptor.size() ? descriptor.size() - offset : 0);
  if (!rest || rest->empty()) return "offset " + std::to_string(offset) + " outside the descriptor";
  const std::size_t length = SidLength(*rest);
  if (length == 0) return "no valid SID at offset " + std::to_string(offset);
  return SidText(rest->first(length));
}

// An access-control list at `offset`: "revision 2 with 1 ACE: [...]".
std::string AclAt(ByteSpan descriptor, std::uint32_t offset) {
  const std::optional<AclHead> head = ReadRecord<AclHead>(descriptor, offset);
  if (!head) return "offset " + std::to_string(offset) + ": no room for an ACL head";
  const std::uint32_t size = head->size;
  const std::uint32_t count = head->ace_count;
  std::string out = "revision " + std::to_string(head->revision);
  const std::optional<ByteSpan> acl =
      size < RecordSize<AclHead> ? std::nullopt : BytesAt(descriptor, offset, size);
  if (!acl) return out + ", size " + std::to_string(size) + " does not fit the descriptor";
  out += ", size " + std::to_string(size) + ", " + std::to_string(count) +
         (count == 1 ? " ACE" : " ACEs");
  // ACEs are read one after another from just behind the ACL head, each one advancing by its own
  // stated size; the first malformed ACE ends the text with its bracket closed.
  std::size_t at = RecordSize<AclHead>;
  for (std::uint32_t ace = 0; ace < count; ++ace) {
    out += ace == 0 ? ": [" : "; [";
    const std::optional<AceHead> ace_head = ReadRecord<AceHead>(*acl, at);
    if (!ace_head) return out + "ACE " + std::to_string(ace + 1) + " runs past the ACL]";
    const std::uint32_t ace_size = ace_head->size;
    const std::optional<ByteSpan> sid =
        ace_size < RecordSize<AceHead>
            ? std::nullopt
            : BytesAt(*acl, at + RecordSize<AceHead>, ace_size - RecordSize<AceHead>);
    if (!sid) {
      return out + "ACE " + std::to_string(ace + 1) + " size " + std::to_string(ace_size) +
             " does not fit the ACL]";
    }
    const char* type_name = AceTypeName(ace_head->type);
    out += type_name != nullptr ? type_name : "type " + std::to_string(ace_head->type);
    out += ", flags " + FlagsText(ace_head->flags, 2, AceFlagBits);
    out += ", mask 0x";
    AppendHexDigits(out, ace_head->mask, 8);
    // The SID is named only when its length exactly fills the rest of the ACE; otherwise the bytes
    // are shown as hex.
    out += ", " + (SidLength(*sid) == sid->size() ? SidText(*sid) : "bytes " + HexBytes(*sid));
    out += "]";
    at += ace_size;
  }
  return out;
}

std::string DescriptorText(ByteSpan sd, const SecurityDescriptorHead& head) {
  std::string out = "security descriptor, control " + FlagsText(head.control, 4, ControlBits);
  out += ", owner " + SidAt(sd, head.owner_offset);
  out += ", group " + SidAt(sd, head.group_offset);
  out += head.sacl_offset == 0 ? ", no SACL" : ", SACL " + AclAt(sd, head.sacl_offset);
  out += head.dacl_offset == 0 ? ", no DACL" : ", DACL " + AclAt(sd, head.dacl_offset);
  return out;
}

}  // namespace

std::string Hex(std::uint32_t value) {
  char text[16];
  // "0x" plus at most 8 hex digits and the terminator fits the 16 bytes.
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

std::string GuidText(ByteSpan guid) {
  const std::optional<Guid> read = ReadField<Guid>(guid, 0);
  // A span of the wrong size is rejected even when the leading field could be read.
  if (!read || guid.size() != GuidSize) return "(not a GUID: " + HexBytes(guid) + ")";
  const Guid& value = *read;
  std::string out = "{";
  AppendHexDigits(out, value.data1, 8);
  out += '-';
  AppendHexDigits(out, value.data2, 4);
  out += '-';
  AppendHexDigits(out, value.data3, 4);
  out += '-';
  for (std::size_t i = 0; i < value.data4.size(); ++i) {
    // A hyphen goes in after the first two bytes of data4, splitting it into the last two groups
    // of the braced form.
    if (i == 2) out += '-';
    AppendHexDigits(out, value.data4[i], 2);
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
  // The ellipsis marks bytes left out; with a limit of 0 a non-empty span gives just " ...".
  if (bytes.size() > limit) out += " ...";
  return out;
}

std::string SidText(ByteSpan sid) {
  const std::optional<SidHead> head = ReadRecord<SidHead>(sid, 0);
  if (!head || SidLength(sid) != sid.size()) return "";
  std::uint64_t authority = 0;
  // The authority bytes are read most significant first; values below 2^32 print in decimal and
  // larger ones as 12 hex digits.
  for (const std::uint8_t byte : head->authority) {
    authority = authority << 8 | byte;  // big-endian
  }
  std::string out = "S-1-";
  if (authority < 0x100000000u) {
    out += std::to_string(authority);
  } else {
    char text[24];
    std::snprintf(text, sizeof text, "0x%012llX", static_cast<unsigned long long>(authority));
    out += text;
  }
  std::size_t at = RecordSize<SidHead>;
  // Reading stops when no full 4-byte field is left; because SidLength matched the span's size,
  // that is after exactly the head's count of sub-authorities.
  while (const std::optional<std::uint32_t> sub_authority = ReadField<std::uint32_t>(sid, at)) {
    out += "-" + std::to_string(*sub_authority);
    at += sizeof(std::uint32_t);
  }
  return out;
}

std::string BlobText(ByteSpan blob) {
  if (const std::string sid = SidText(blob); !sid.empty()) return "SID " + sid;
  if (const std::optional<SecurityDescriptorHead> head =
          ReadRecord<SecurityDescriptorHead>(blob, 0);
      head && head->revision == SecurityDescriptorRevision)
    return DescriptorText(blob, *head);
  // An empty blob gives "0 bytes" with no colon.
  return std::to_string(blob.size()) + " bytes" + (blob.empty() ? "" : ": " + HexBytes(blob));
}

std::string PrintableText(std::string_view text, std::size_t limit) {
  std::string out;
  for (const char c : text.substr(0, limit)) {
    const auto byte = static_cast<unsigned char>(c);
    // Only printable ASCII is kept as it is; any other byte becomes \xHH, so a tab shows as
    // "\x09".
    if (byte >= 0x20 && byte <= 0x7E) {
      out += c;
    } else {
      out += "\\x";
      AppendHexDigits(out, byte, 2);
    }
  }
  if (text.size() > limit) out += "... (" + std::to_string(text.size()) + " characters)";
  return out;
}

std::string QuotedText(std::string_view text) {
  std::string out = "\"" + PrintableText(text.substr(0, ShownCharacters)) + "\"";
  if (text.size() > ShownCharacters) {
    // The "..." goes inside the closing quote and the full length follows it, as in "abc..." (2000
    // characters).
    out.insert(out.size() - 1, "...");
    out += " (" + std::to_string(text.size()) + " characters)";
  }
  return out;
}
