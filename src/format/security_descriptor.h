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
template <>
inline constexpr auto RecordFields<SidHead> = std::tuple{
    Field{&SidHead::revision, "revision"},
    Field{&SidHead::sub_authority_count, "sub-authority count"},
    Field{&SidHead::authority, "authority"},
};

struct AclHead {
  std::uint8_t revision;
  std::uint8_t reserved_1;
  std::uint16_t size;
  std::uint16_t ace_count;
  std::uint16_t reserved_6;
};
template <>
inline constexpr auto RecordFields<AclHead> = std::tuple{
    Field{&AclHead::revision, "revision"},
    Field{&AclHead::reserved_1, "reserved field at 1"},
    Field{&AclHead::size, "size"},
    Field{&AclHead::ace_count, "ACE count"},
    Field{&AclHead::reserved_6, "reserved field at 6"},
};

struct AceHead {
  std::uint8_t type;
  std::uint8_t flags;
  std::uint16_t size;
  std::uint32_t mask;
};
template <>
inline constexpr auto RecordFields<AceHead> = std::tuple{
    Field{&AceHead::type, "type"},
    Field{&AceHead::flags, "flags"},
    Field{&AceHead::size, "size"},
    Field{&AceHead::mask, "mask"},
};

struct SecurityDescriptorHead {
  std::uint8_t revision;
  std::uint8_t reserved_1;
  std::uint16_t control;
  std::uint32_t owner_offset;
  std::uint32_t group_offset;
  std::uint32_t sacl_offset;
  std::uint32_t dacl_offset;
};
template <>
inline constexpr auto RecordFields<SecurityDescriptorHead> = std::tuple{
    Field{&SecurityDescriptorHead::revision, "revision"},
    Field{&SecurityDescriptorHead::reserved_1, "reserved field at 1"},
    Field{&SecurityDescriptorHead::control, "control"},
    Field{&SecurityDescriptorHead::owner_offset, "owner offset"},
    Field{&SecurityDescriptorHead::group_offset, "group offset"},
    Field{&SecurityDescriptorHead::sacl_offset, "SACL offset"},
    Field{&SecurityDescriptorHead::dacl_offset, "DACL offset"},
};

static_assert(RecordSize<SidHead> == 8 && RecordSize<AclHead> == 8 && RecordSize<AceHead> == 8 &&
              RecordSize<SecurityDescriptorHead> == 20);
static_assert(ListsEveryMemberInOrder<SidHead>() && ListsEveryMemberInOrder<AclHead>() &&
              ListsEveryMemberInOrder<AceHead>() &&
              ListsEveryMemberInOrder<SecurityDescriptorHead>());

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
