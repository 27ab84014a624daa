#pragma once

// Security identifiers (SID), access-control lists (ACL), access-control
// entries (ACE) and self-relative security descriptors, in the platform's
// documented byte layouts, as the blob heap stores them. All integers are
// little-endian except a SID's 6-byte identifier authority, which is
// big-endian (held here as its bytes).
//
//   SID                  SidHead, then sub_authority_count 32-bit
//                        sub-authorities
//   ACL                  AclHead (size counts the head and its ACEs), then
//                        ace_count ACEs
//   ACE                  AceHead (size counts the head and its SID), then a SID
//   security descriptor  SecurityDescriptorHead, then its parts; each part's
//                        offset counts from the descriptor's first byte, 0 for
//                        none

#include <array>
#include <cstdint>
#include <string_view>

#include "format/catalog_format.h"

struct SidHead {
  std::uint8_t revision;
  std::uint8_t sub_authority_count;
  std::array<std::uint8_t, 6> authority;  // big-endian
};
template <RecordOf<SidHead> R>
constexpr auto Fields(R& r) {
  return std::tie(r.revision, r.sub_authority_count, r.authority);
}
constexpr auto FieldNames(const SidHead&) {
  return std::array<std::string_view, 3>{"revision", "sub-authority count", "authority"};
}

struct AclHead {
  std::uint8_t revision;
  std::uint8_t reserved_1;
  std::uint16_t size;
  std::uint16_t ace_count;
  std::uint16_t reserved_6;
};
template <RecordOf<AclHead> R>
constexpr auto Fields(R& r) {
  return std::tie(r.revision, r.reserved_1, r.size, r.ace_count, r.reserved_6);
}
constexpr auto FieldNames(const AclHead&) {
  return std::array<std::string_view, 5>{"revision", "reserved field at 1", "size", "ACE count",
                                         "reserved field at 6"};
}

struct AceHead {
  std::uint8_t type;
  std::uint8_t flags;
  std::uint16_t size;
  std::uint32_t mask;
};
template <RecordOf<AceHead> R>
constexpr auto Fields(R& r) {
  return std::tie(r.type, r.flags, r.size, r.mask);
}
constexpr auto FieldNames(const AceHead&) {
  return std::array<std::string_view, 4>{"type", "flags", "size", "mask"};
}

struct SecurityDescriptorHead {
  std::uint8_t revision;
  std::uint8_t reserved_1;
  std::uint16_t control;
  std::uint32_t owner_offset;
  std::uint32_t group_offset;
  std::uint32_t sacl_offset;
  std::uint32_t dacl_offset;
};
template <RecordOf<SecurityDescriptorHead> R>
constexpr auto Fields(R& r) {
  return std::tie(r.revision, r.reserved_1, r.control, r.owner_offset, r.group_offset,
                  r.sacl_offset, r.dacl_offset);
}
constexpr auto FieldNames(const SecurityDescriptorHead&) {
  return std::array<std::string_view, 7>{"revision",     "reserved field at 1", "control",
                                         "owner offset", "group offset",        "SACL offset",
                                         "DACL offset"};
}

static_assert(RecordSize<SidHead> == 8 && RecordSize<AclHead> == 8 && RecordSize<AceHead> == 8 &&
              RecordSize<SecurityDescriptorHead> == 20);

inline constexpr std::uint8_t SidRevision = 1;
inline constexpr std::uint8_t SecurityDescriptorRevision = 1;

// ACE types.
inline constexpr std::uint8_t AccessAllowedAceType = 0;
inline constexpr std::uint8_t AccessDeniedAceType = 1;
inline constexpr std::uint8_t SystemAuditAceType = 2;
inline constexpr std::uint8_t SystemAlarmAceType = 3;

// Control bits.
inline constexpr std::uint16_t SeSelfRelative = 0x8000;
inline constexpr std::uint16_t SeSaclProtected = 0x2000;
inline constexpr std::uint16_t SeDaclProtected = 0x1000;
inline constexpr std::uint16_t SeSaclAutoInherited = 0x0800;
inline constexpr std::uint16_t SeDaclAutoInherited = 0x0400;
inline constexpr std::uint16_t SeSaclAutoInheritReq = 0x0200;
inline constexpr std::uint16_t SeDaclAutoInheritReq = 0x0100;
inline constexpr std::uint16_t SeSaclDefaulted = 0x0020;
inline constexpr std::uint16_t SeSaclPresent = 0x0010;
inline constexpr std::uint16_t SeDaclDefaulted = 0x0008;
inline constexpr std::uint16_t SeDaclPresent = 0x0004;
inline constexpr std::uint16_t SeGroupDefaulted = 0x0002;
inline constexpr std::uint16_t SeOwnerDefaulted = 0x0001;

// ACE flag bits.
inline constexpr std::uint8_t ObjectInheritAce = 0x01;
inline constexpr std::uint8_t ContainerInheritAce = 0x02;
inline constexpr std::uint8_t NoPropagateInheritAce = 0x04;
inline constexpr std::uint8_t InheritOnlyAce = 0x08;
inline constexpr std::uint8_t InheritedAce = 0x10;
inline constexpr std::uint8_t SuccessfulAccessAceFlag = 0x40;
inline constexpr std::uint8_t FailedAccessAceFlag = 0x80;
