#pragma once

// Security identifiers, access-control lists and self-relative security
// descriptors in the platform's documented byte layouts, as the blob heap
// stores them. All integers are little-endian except a SID's 6-byte
// identifier authority, which is big-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image/description_check.h"
#include "image/little_endian.h"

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

constexpr std::uint64_t ParseDecimal(std::string_view text) {
  Require(!text.empty(), "a SID has an empty number");
  std::uint64_t value = 0;
  for (const char c : text) {
    Require(c >= '0' && c <= '9', "a SID number has a character that is not a digit");
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// Appends the SID written as "S-1-<authority>-<sub>-...".
constexpr void AppendSid(Bytes& out, std::string_view text) {
  Require(text.starts_with("S-1-"), "a SID's text does not begin with S-1-");
  text.remove_prefix(4);
  std::array<std::uint32_t, 15> sub_authorities{};
  std::size_t sub_count = 0;
  std::uint64_t authority = 0;
  for (bool first = true; !text.empty(); first = false) {
    const std::size_t dash = text.find('-');
    const std::uint64_t number = ParseDecimal(text.substr(0, dash));
    text = dash == std::string_view::npos ? std::string_view{} : text.substr(dash + 1);
    if (first) {
      authority = number;
      continue;
    }
    Require(sub_count < sub_authorities.size() && number <= 0xFFFFFFFF,
            "a SID has too many or too large sub-authorities");
    sub_authorities[sub_count++] = static_cast<std::uint32_t>(number);
  }
  out.push_back(SidRevision);
  out.push_back(static_cast<unsigned char>(sub_count));
  for (int shift = 40; shift >= 0; shift -= 8) {
    out.push_back(static_cast<unsigned char>(authority >> shift));
  }
  for (std::size_t i = 0; i < sub_count; ++i) AppendLittleEndian(out, sub_authorities[i]);
}

constexpr Bytes EncodeSid(std::string_view text) {
  Bytes sid;
  AppendSid(sid, text);
  return sid;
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

constexpr Bytes EncodeAcl(const Acl& acl) {
  Bytes aces;
  for (std::size_t i = 0; i < acl.ace_count; ++i) {
    const Ace& ace = acl.aces[i];
    const Bytes sid = EncodeSid(ace.sid);
    aces.push_back(ace.type);
    aces.push_back(ace.flags);
    AppendLittleEndian(aces, static_cast<std::uint16_t>(AceHeadSize + sid.size()));
    AppendLittleEndian(aces, ace.mask);
    AppendBytes(aces, sid);
  }
  Bytes out;
  out.push_back(acl.revision);
  out.push_back(0);
  AppendLittleEndian(out, static_cast<std::uint16_t>(AclHeadSize + aces.size()));
  AppendLittleEndian(out, static_cast<std::uint16_t>(acl.ace_count));
  AppendLittleEndian(out, std::uint16_t{0});
  AppendBytes(out, aces);
  return out;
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

constexpr Bytes EncodeSecurityDescriptor(const SecurityDescriptor& sd) {
  const Bytes owner = EncodeSid(sd.owner);
  const Bytes group = EncodeSid(sd.group);
  const Bytes dacl = EncodeAcl(sd.dacl);
  const bool dacl_first = sd.order == DescriptorOrder::DaclOwnerGroup;
  const std::size_t dacl_at = dacl_first ? SecurityDescriptorHeadSize
                                         : SecurityDescriptorHeadSize + owner.size() + group.size();
  const std::size_t owner_at = dacl_first ? dacl_at + dacl.size() : SecurityDescriptorHeadSize;
  const std::size_t group_at = owner_at + owner.size();

  Bytes out;
  out.push_back(SecurityDescriptorRevision);
  out.push_back(0);
  AppendLittleEndian(out, sd.control);
  AppendLittleEndian(out, static_cast<std::uint32_t>(owner_at));
  AppendLittleEndian(out, static_cast<std::uint32_t>(group_at));
  AppendLittleEndian(out, std::uint32_t{0});  // no system ACL
  AppendLittleEndian(out, static_cast<std::uint32_t>(dacl_at));
  const Bytes* parts_dacl_first[] = {&dacl, &owner, &group};
  const Bytes* parts_owner_first[] = {&owner, &group, &dacl};
  for (const Bytes* part : dacl_first ? parts_dacl_first : parts_owner_first) {
    AppendBytes(out, *part);
  }
  return out;
}
