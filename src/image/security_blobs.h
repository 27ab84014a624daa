/*
 * Turns SIDs given as text, ACLs given as lists of entries, and descriptors given as owner, group
 * and DACL into bytes, all usable at compile time. Each Size function recomputes what the matching
 * Append function writes, and AppendSecurityDescriptor relies on this to place its parts by offset
 * before writing any of them. SID text is parsed again on every size or append call, so a
 * malformed SID fails through Require wherever it is first measured or written.
 */
#pragma once

// Security identifiers, access-control lists and self-relative security
// descriptors as the default catalog gives them (a SID as its text, an ACL as
// its entries), and their encoding into the layouts of
// format/security_descriptor.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "format/byte_writer.h"
#include "format/description_check.h"
#include "format/record_codec.h"
#include "format/security_descriptor.h"

// Accepts digits only, with no sign or spaces; "544" builds up as 5, 54, then 544.
constexpr std::uint64_t ParseDecimal(std::string_view text) {
  Require(!text.empty(), "a SID has an empty number");
  std::uint64_t value = 0;
  for (const char c : text) {
    Require(c >= '0' && c <= '9', "a SID number has a character that is not a digit");
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

struct Sid {
  std::uint64_t authority;
  std::array<std::uint32_t, 15> sub_authorities;
  std::size_t sub_count;
};

// The SID written as "S-1-<authority>-<sub>-...".
constexpr Sid ParseSid(std::string_view text) {
  Require(text.starts_with("S-1-"), "a SID's text does not begin with S-1-");
  text.remove_prefix(4);
  Sid sid{};
  for (bool first = true; !text.empty(); first = false) {
    const std::size_t dash = text.find('-');
    const std::uint64_t number = ParseDecimal(text.substr(0, dash));
    text = dash == std::string_view::npos ? std::string_view{} : text.substr(dash + 1);
    if (first) {
      // The authority has to fit the six big-endian bytes that AppendSid writes.
      Require(number < (std::uint64_t{1} << 48), "a SID's authority takes more than 6 bytes");
      sid.authority = number;
      continue;
    }
    Require(sid.sub_count < sid.sub_authorities.size() && number <= 0xFFFFFFFF,
            "a SID has too many or too large sub-authorities");
    sid.sub_authorities[sid.sub_count++] = static_cast<std::uint32_t>(number);
  }
  return sid;
}

// The head plus four bytes per sub-authority; "S-1-5-32-544" gives the head plus 8.
constexpr std::size_t SidSize(std::string_view text) {
  return RecordSize<SidHead> + sizeof(std::uint32_t) * ParseSid(text).sub_count;
}

constexpr void AppendSid(ByteWriter& out, std::string_view text) {
  const Sid sid = ParseSid(text);
  SidHead head{.revision = SidRevision,
               .sub_authority_count = static_cast<std::uint8_t>(sid.sub_count),
               .authority = {}};
  // Authority 5 becomes the bytes 0, 0, 0, 0, 0, 5, while the sub-authorities that follow are
  // little-endian.
  for (std::size_t i = 0; i < head.authority.size(); ++i) {
    head.authority[i] = static_cast<std::uint8_t>(sid.authority >> (8 * (5 - i)));  // big-endian
  }
  AppendRecord(out, head);
  for (std::size_t i = 0; i < sid.sub_count; ++i) AppendLittleEndian(out, sid.sub_authorities[i]);
}

struct Ace {
  std::uint8_t type;
  std::uint8_t flags;
  std::uint32_t mask;
  std::string_view sid;
};

inline constexpr std::size_t MaxAces = 4;

struct Acl {
  std::uint8_t revision;
  std::array<Ace, MaxAces> aces;
  std::size_t ace_count;
};

// An ACE's size includes its SID, so it grows by four bytes per sub-authority.
constexpr std::size_t AceSize(const Ace& ace) {
  return RecordSize<AceHead> + SidSize(ace.sid);
}

constexpr std::size_t AclSize(const Acl& acl) {
  std::size_t size = RecordSize<AclHead>;
  for (std::size_t i = 0; i < acl.ace_count; ++i) size += AceSize(acl.aces[i]);
  return size;
}

constexpr void AppendAcl(ByteWriter& out, const Acl& acl) {
  // The size field covers the whole list, head plus every ACE, as AclSize sums it.
  AppendRecord(out, AclHead{.revision = acl.revision,
                            .reserved_1 = 0,
                            .size = static_cast<std::uint16_t>(AclSize(acl)),
                            .ace_count = static_cast<std::uint16_t>(acl.ace_count),
                            .reserved_6 = 0});
  for (std::size_t i = 0; i < acl.ace_count; ++i) {
    const Ace& ace = acl.aces[i];
    AppendRecord(out, AceHead{.type = ace.type,
                              .flags = ace.flags,
                              .size = static_cast<std::uint16_t>(AceSize(ace)),
                              .mask = ace.mask});
    AppendSid(out, ace.sid);
  }
}

// The order of a descriptor's parts behind its head.
enum class DescriptorOrder : std::uint8_t {
  DaclOwnerGroup,  // discretionary ACL, owner, group
  OwnerGroupDacl,  // owner, group, discretionary ACL
};

// A self-relative descriptor without a system ACL (its offset is 0).
struct SecurityDescriptor {
  std::uint16_t control;
  DescriptorOrder order;
  std::string_view owner;
  std::string_view group;
  Acl dacl;
};

constexpr std::size_t SecurityDescriptorSize(const SecurityDescriptor& sd) {
  return RecordSize<SecurityDescriptorHead> + SidSize(sd.owner) + SidSize(sd.group) +
         AclSize(sd.dacl);
}

constexpr void AppendSecurityDescriptor(ByteWriter& out, const SecurityDescriptor& sd) {
  // With DaclOwnerGroup the DACL sits right after the head and the owner after the DACL. With
  // OwnerGroupDacl the owner sits right after the head and the DACL after both SIDs. Offsets count
  // from the descriptor's head, and the group always follows the owner.
  const bool dacl_first = sd.order == DescriptorOrder::DaclOwnerGroup;
  const std::size_t owner_group_size = SidSize(sd.owner) + SidSize(sd.group);
  const std::size_t head_size = RecordSize<SecurityDescriptorHead>;
  const std::size_t dacl_at = dacl_first ? head_size : head_size + owner_group_size;
  const std::size_t owner_at = dacl_first ? dacl_at + AclSize(sd.dacl) : head_size;
  const std::size_t group_at = owner_at + SidSize(sd.owner);

  AppendRecord(out, SecurityDescriptorHead{.revision = SecurityDescriptorRevision,
                                           .reserved_1 = 0,
                                           .control = sd.control,
                                           .owner_offset = static_cast<std::uint32_t>(owner_at),
                                           .group_offset = static_cast<std::uint32_t>(group_at),
                                           .sacl_offset = 0,  // no system ACL
                                           .dacl_offset = static_cast<std::uint32_t>(dacl_at)});
  // Writes the parts in the order the offsets above assume; changing one without the other makes
  // the offsets point at the wrong bytes.
  if (dacl_first) AppendAcl(out, sd.dacl);
  AppendSid(out, sd.owner);
  AppendSid(out, sd.group);
  if (!dacl_first) AppendAcl(out, sd.dacl);
}
