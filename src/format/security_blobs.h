/*
 * Encodes security identifiers, access-control lists and self-relative security descriptors into a
 * ByteWriter, with a size function beside each writer that must agree with it byte for byte. Every
 * SID arrives as text and is parsed again by each function that needs it (ParseSid through
 * ParseDecimal), so sizes and bytes come from the same parse. AppendSecurityDescriptor sums
 * SidSize and AclSize to place its parts, writes those offsets into its head, then appends the
 * parts in that order. Bad SID text fails through Require, which stops a constant evaluation.
 */
#pragma once

// Security identifiers, access-control lists and self-relative security
// descriptors in the platform's documented byte layouts, as the blob heap
// stores them. All integers are little-endian except a SID's 6-byte
// identifier authority, which is big-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "format/byte_writer.h"
#include "format/description_check.h"

inline constexpr std::uint8_t SidRevision = 1;
inline constexpr std::uint8_t SecurityDescriptorRevision = 1;
inline constexpr std::uint8_t AccessAllowedAceType = 0;
inline constexpr std::size_t SecurityDescriptorHeadSize = 20;
inline constexpr std::size_t AclHeadSize = 8;
inline constexpr std::size_t AceHeadSize = 8;  // type, flags, size, mask; the SID follows

inline constexpr std::uint16_t SeSelfRelative = 0x8000;
inline constexpr std::uint16_t SeDaclAutoInherited = 0x0400;
inline constexpr std::uint16_t SeSaclPresent = 0x0010;
inline constexpr std::uint16_t SeDaclPresent = 0x0004;

inline constexpr std::uint8_t ObjectInheritAce = 0x01;
inline constexpr std::uint8_t ContainerInheritAce = 0x02;
inline constexpr std::uint8_t InheritedAce = 0x10;

// Reads one dash-separated number of a SID, so "S-1--5" fails the empty check and "S-1-5x" fails
// the digit check.
constexpr std::uint64_t ParseDecimal(std::string_view text) {
  Require(!text.empty(), "a SID has an empty number");
  std::uint64_t value = 0;
  for (const char c : text) {
    Require(c >= '0' && c <= '9', "a SID number has a character that is not a digit");
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// Only the first sub_count entries of sub_authorities are meaningful, and authority holds at most
// 48 bits.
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
  // The first number is the authority and each later one is a sub-authority: "S-1-5-32-544" gives
  // authority 5, sub-authorities 32 and 544, and sub_count 2.
  for (bool first = true; !text.empty(); first = false) {
    const std::size_t dash = text.find('-');
    const std::uint64_t number = ParseDecimal(text.substr(0, dash));
    // Without a further dash this was the last number, and the emptied text ends the loop.
    text = dash == std::string_view::npos ? std::string_view{} : text.substr(dash + 1);
    if (first) {
      Require(number < (std::uint64_t{1} << 48), "a SID's authority takes more than 6 bytes");
      sid.authority = number;
      continue;
    }
    // At most 15 sub-authorities, the array's size.
    Require(sid.sub_count < sid.sub_authorities.size() && number <= 0xFFFFFFFF,
            "a SID has too many or too large sub-authorities");
    sid.sub_authorities[sid.sub_count++] = static_cast<std::uint32_t>(number);
  }
  return sid;
}

// One revision byte, one count byte, six authority bytes and four per sub-authority:
// "S-1-5-32-544" takes 8 + 8 = 16 bytes.
constexpr std::size_t SidSize(std::string_view text) {
  return 8 + 4 * ParseSid(text).sub_count;
}

constexpr void AppendSid(ByteWriter& out, std::string_view text) {
  const Sid sid = ParseSid(text);
  AppendByte(out, SidRevision);
  AppendByte(out, static_cast<unsigned char>(sid.sub_count));
  // Shifts 40, 32, …, 0 emit the authority's six low bytes highest first, so authority 5 becomes
  // 00 00 00 00 00 05.
  for (int shift = 40; shift >= 0; shift -= 8) {
    AppendByte(out, static_cast<unsigned char>(sid.authority >> shift));  // big-endian
  }
  for (std::size_t i = 0; i < sid.sub_count; ++i) AppendLittleEndian(out, sid.sub_authorities[i]);
}

struct Ace {
  std::uint8_t type;
  std::uint8_t flags;
  std::uint32_t mask;
  std::string_view sid;
};

inline constexpr std::size_t MaxAces = 4;

// Only the first ace_count entries of aces are sized and written.
struct Acl {
  std::uint8_t revision;
  std::array<Ace, MaxAces> aces;
  std::size_t ace_count;
};

constexpr std::size_t AceSize(const Ace& ace) {
  return AceHeadSize + SidSize(ace.sid);
}

// One ACE for "S-1-5-32-544" gives 8 + (8 + 16) = 32 bytes.
constexpr std::size_t AclSize(const Acl& acl) {
  std::size_t size = AclHeadSize;
  for (std::size_t i = 0; i < acl.ace_count; ++i) size += AceSize(acl.aces[i]);
  return size;
}

constexpr void AppendAcl(ByteWriter& out, const Acl& acl) {
  AppendByte(out, acl.revision);
  // This byte and the 16-bit field after the count are written as zero.
  AppendByte(out, 0);
  AppendLittleEndian(out, static_cast<std::uint16_t>(AclSize(acl)));
  AppendLittleEndian(out, static_cast<std::uint16_t>(acl.ace_count));
  AppendLittleEndian(out, std::uint16_t{0});
  for (std::size_t i = 0; i < acl.ace_count; ++i) {
    const Ace& ace = acl.aces[i];
    AppendByte(out, ace.type);
    AppendByte(out, ace.flags);
    // Each ACE's size counts its 8-byte head and its SID.
    AppendLittleEndian(out, static_cast<std::uint16_t>(AceSize(ace)));
    AppendLittleEndian(out, ace.mask);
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
  return SecurityDescriptorHeadSize + SidSize(sd.owner) + SidSize(sd.group) + AclSize(sd.dacl);
}

// Offsets count from the descriptor's first byte. With DaclOwnerGroup, a 32-byte ACL, a 16-byte
// owner and a 12-byte group, the ACL is at 20, the owner at 52 and the group at 68, 80 bytes in
// all.
constexpr void AppendSecurityDescriptor(ByteWriter& out, const SecurityDescriptor& sd) {
  const bool dacl_first = sd.order == DescriptorOrder::DaclOwnerGroup;
  const std::size_t owner_group_size = SidSize(sd.owner) + SidSize(sd.group);
  const std::size_t dacl_at =
      dacl_first ? SecurityDescriptorHeadSize : SecurityDescriptorHeadSize + owner_group_size;
  const std::size_t owner_at = dacl_first ? dacl_at + AclSize(sd.dacl) : SecurityDescriptorHeadSize;
  const std::size_t group_at = owner_at + SidSize(sd.owner);

  AppendByte(out, SecurityDescriptorRevision);
  AppendByte(out, 0);
  // The control word is written as given; no flag such as SeSelfRelative or SeDaclPresent is added
  // here.
  AppendLittleEndian(out, sd.control);
  AppendLittleEndian(out, static_cast<std::uint32_t>(owner_at));
  AppendLittleEndian(out, static_cast<std::uint32_t>(group_at));
  AppendLittleEndian(out, std::uint32_t{0});  // no system ACL
  AppendLittleEndian(out, static_cast<std::uint32_t>(dacl_at));
  // The append order must match the offsets computed above.
  if (dacl_first) AppendAcl(out, sd.dacl);
  AppendSid(out, sd.owner);
  AppendSid(out, sd.group);
  if (!dacl_first) AppendAcl(out, sd.dacl);
}
