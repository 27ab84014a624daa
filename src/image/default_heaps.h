/*
 * Constant inputs for the three heaps the encoder writes: the texts, fourteen blob definitions and
 * the GUID placements. SidBlob and DescriptorBlob build the blob definitions from account SID
 * strings and Allow entries. A BlobName enumerator doubles as its blob's position in Blobs, which
 * the encoder requires and uses to hand out heap references. GUID placements pair each GUID text
 * with runs of entry numbers made by At and Every, and the encoder passes them to
 * PlaceGuidEntries. Row cells refer to all of these by text, by BlobName and by GUID entry number.
 */
#pragma once

// The heaps of the default catalog: the stored texts of "#Strings" in heap
// order, the blobs of "#Blob" in heap order (security identifiers and
// self-relative security descriptors), and the GUIDs of "#GUID" in the order
// of their first entry, each with the entries that hold it. Offsets, fillers
// and entry positions follow from the heap rules.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "image/guid_heap.h"
#include "image/security_blobs.h"

namespace default_catalog {

// clang-format off
// Texts that cells hold as tails of these ("Register", "GetAppData",
// "Shutdown") are not stored.
inline constexpr auto StoredTexts = std::to_array<std::string_view>({
    "",
    "Members of this role are allowed to examine the configuration of COM+ applications and view information related to active objects and their performance.",
    "This role should include the identities under which COM+ server applications run on your system.",
    "This role should include the identities under which any COM+ application (library or server) may run on your system.",
    "Members of this role are allowed to modify the configuration of COM+ applications and components on this system.",
    "Members of this role are trusted to faithfully transmit messages for queued components on behalf of other users.",
    "Mts.MtsGrp.1",
    "QC.Recorder.1",
    "EventPublisher.EventPublisher.1",
    "QC.DLQListener.1",
    "QC.ListenerHelper.1",
    "Catsrv.CatalogServer.1",
    "ICatalogTableRead1",
    "ICatalogTableWrite1",
    "GetEventClassesForIID",
    "GetFileTypeAndAppID",
    "ExportAsMSI",
    "N",
    "Y",
    "GetCLSIDData",
    "IReceiveAppData",
    "PushAppData",
    "IGetAppData",
    "Inproc",
    "IsServiceInstalled",
    "InstallService",
    "UninstallService",
    "StopService",
    "StartService",
    "ReadTable",
    "WriteTable",
    "RegisterModule",
    "UnregisterModule",
    "Everyone",
    "CreateShare",
    "RemoveShare",
    "SetPushRate",
    "IsServiceRunning",
    "Refresh",
    "Local",
    "IReplicationUtil",
    "ICSServiceControl",
    "IApplicationControl",
    "Item",
    "MarkAppAsSystem",
    "MarkAppAsNotSystem",
    "InitializeSession",
    "ICatalogSession",
    "System Application",
    "Server Application",
    "COM+ Utilities Application",
    "Any Application",
    "ShutdownApplication",
    "StartApplication",
    "ImportApplication",
    "ExportApplication",
    "QueryApplication",
    "GetServerInformation",
    "C:\\WINNT\\Registration",
    "ProcessShutdown",
    "GetTypeLibInfo",
    "ICatalogTableInfo",
    "GetClientTableInfo",
    "GetPSClassInfo",
    "GetRemoteClassInfo",
    "ConfigureSystemApp",
    "IMtsGrp",
    "ICatalogSetup",
    "Reader",
    "COM+ QC Dead Letter Queue Listener",
    "RemoteHelper.RemoteHelper",
    "QC Trusted User",
    "Interactive User",
    "ValidateUser",
    "IRegister",
    "Unregister",
    "My Computer",
    "COMSVCS.TrackerServer",
    "IEventServer",
    "CreateReplicationDir",
    "CreateEmptyDir",
    "Administrator",
    "IRegDBCompensator",
    "COM+ Utilities",
    "WaitForEndWrites",
    "RefreshServiceSettings",
    "ICatalogUtils",
    "GetPSDlls",
    "GetApps",
    "BUILTIN/Administrators",
    "AddProcess",
    "RemoveProcess",
    "RefreshComponents",
    "DispatchManyEvents",
    "SysprepComplus",
    "GetCallFactoryObject",
    "MakeNewReplicaCurrent",
    "DispatchOneEvent",
    "Count",
    "IAppImport",
    "IComExport",
    "IAppExport",
    "TxCTx.TransactionContext",
    "TxCTx.TransactionContextEx",
    "IProcessTerminateNotify",
    "SetAppIdentity",
});
// clang-format on

inline constexpr std::string_view Administrators = "S-1-5-32-544";
// One sub-authority, so by the SID layout in security_descriptor.h its bytes are 8 + 4 × 1 = 12.
// Administrators, with sub-authorities 32 and 544, takes 8 + 4 × 2 = 16.
inline constexpr std::string_view Everyone = "S-1-1-0";
// Written twice into every descriptor, once as owner and once as group, and also the first entry
// of Sd8004SystemAdminsEveryone.
inline constexpr std::string_view LocalSystem = "S-1-5-18";

// Every entry of the descriptors' discretionary ACLs allows access mask 1.
constexpr Ace Allow(std::uint8_t flags, std::string_view sid) {
  // Flags pass through unchanged. Blobs uses only 0x00, 0x03 (ObjectInheritAce |
  // ContainerInheritAce) and 0x13, which adds InheritedAce.
  return Ace{.type = AccessAllowedAceType, .flags = flags, .mask = 1, .sid = sid};
}

// The blobs with content, in heap order; cells name them by these names. A
// descriptor's name gives its control word and the accounts of its ACL's
// entries in order, Inherited marking the entries whose flags have 0x10.
enum class BlobName : std::uint8_t {
  // Each enumerator's value is its blob's index in Blobs and in the encoder's reference vector.
  // Inserting a name here means inserting its blob at the same place in Blobs, or BlobReferences'
  // check fails.
  AdministratorsSid,
  // Control 0x8014 includes SeSelfRelative and SeDaclPresent from security_descriptor.h.
  Sd8014Admins,
  // A present discretionary ACL with zero entries; 0x8404 is SeSelfRelative | SeDaclAutoInherited
  // | SeDaclPresent.
  Sd8404Empty,
  // A second SID blob placed between descriptors, so blob kinds are not grouped in the heap.
  EveryoneSid,
  Sd8014Everyone,
  // Control 0x8004 is SeSelfRelative | SeDaclPresent. It is the one descriptor whose first entry
  // has flags 0x00 and names LocalSystem.
  Sd8004SystemAdminsEveryone,
  // The only blob whose ACL revision is 4; every other descriptor passes 2. Its content therefore
  // differs from the other empty ACLs, so the encoder's duplicate check passes.
  Sd8014EmptyAclRevision4,
  Sd8404Admins,
  Sd8404InheritedAdmins,
  Sd8404AdminsEveryone,
  Sd8404InheritedAdminsEveryone,
  // Same two accounts as Sd8404InheritedAdminsEveryone, but in the other order and with only the
  // second entry inherited. Entry order is part of the bytes, so the two blobs stay distinct.
  Sd8404EveryoneInheritedAdmins,
  Sd8404Everyone,
  Sd8404InheritedEveryone,
};

// A blob is a security identifier (`sid` set) or a security descriptor.
struct BlobDefinition {
  // Position-checked against Blobs by the encoder; it carries no data into the heap.
  BlobName name;
  // Text form of a SID. When it is empty, descriptor is written instead.
  std::string_view sid;
  // Ignored when sid is set, though it is still default-built.
  SecurityDescriptor descriptor;
};

// Leaves descriptor value-initialized; the non-empty sid alone makes this a SID blob.
constexpr BlobDefinition SidBlob(BlobName name, std::string_view sid) {
  return BlobDefinition{.name = name, .sid = sid, .descriptor = {}};
}

// Every descriptor has LocalSystem for owner and group and no system ACL.
constexpr BlobDefinition DescriptorBlob(BlobName name, std::uint16_t control, DescriptorOrder order,
                                        std::uint8_t acl_revision,
                                        std::initializer_list<Ace> aces) {
  // The ACL starts with zero entries and is filled below, so an empty initializer list yields an
  // ACL holding only its head.
  BlobDefinition blob{
      .name = name,
      .sid = {},
      .descriptor = {.control = control,
                     .order = order,
                     .owner = LocalSystem,
                     .group = LocalSystem,
                     .dacl = {.revision = acl_revision, .aces = {}, .ace_count = 0}}};
  Acl& dacl = blob.descriptor.dacl;
  for (const Ace& ace : aces) {
    // The entry array has a fixed capacity of MaxAces. More entries stop constant evaluation here
    // instead of writing past the array.
    Require(dacl.ace_count < MaxAces, "a discretionary ACL has too many entries");
    // Entries keep the initializer list's order, and that order is the order in which they are
    // written into the ACL.
    dacl.aces[dacl.ace_count++] = ace;
  }
  return blob;
}

using enum BlobName;
using enum DescriptorOrder;

// clang-format off
inline constexpr auto Blobs = std::to_array<BlobDefinition>({
    SidBlob(       AdministratorsSid,              Administrators),
    DescriptorBlob(Sd8014Admins,                   0x8014, DaclOwnerGroup, 2, {Allow(0x03, Administrators)}),
    DescriptorBlob(Sd8404Empty,                    0x8404, DaclOwnerGroup, 2, {}),
    SidBlob(       EveryoneSid,                    Everyone),
    DescriptorBlob(Sd8014Everyone,                 0x8014, DaclOwnerGroup, 2, {Allow(0x03, Everyone)}),
    DescriptorBlob(Sd8004SystemAdminsEveryone,     0x8004, OwnerGroupDacl, 2, {Allow(0x00, LocalSystem), Allow(0x03, Administrators), Allow(0x03, Everyone)}),
    DescriptorBlob(Sd8014EmptyAclRevision4,        0x8014, OwnerGroupDacl, 4, {}),
    DescriptorBlob(Sd8404Admins,                   0x8404, DaclOwnerGroup, 2, {Allow(0x03, Administrators)}),
    DescriptorBlob(Sd8404InheritedAdmins,          0x8404, DaclOwnerGroup, 2, {Allow(0x13, Administrators)}),
    DescriptorBlob(Sd8404AdminsEveryone,           0x8404, DaclOwnerGroup, 2, {Allow(0x03, Administrators), Allow(0x03, Everyone)}),
    DescriptorBlob(Sd8404InheritedAdminsEveryone,  0x8404, DaclOwnerGroup, 2, {Allow(0x13, Administrators), Allow(0x13, Everyone)}),
    DescriptorBlob(Sd8404EveryoneInheritedAdmins,  0x8404, DaclOwnerGroup, 2, {Allow(0x03, Everyone), Allow(0x13, Administrators)}),
    DescriptorBlob(Sd8404Everyone,                 0x8404, DaclOwnerGroup, 2, {Allow(0x03, Everyone)}),
    DescriptorBlob(Sd8404InheritedEveryone,        0x8404, DaclOwnerGroup, 2, {Allow(0x13, Everyone)}),
});
// clang-format on

constexpr EntryRun At(std::uint16_t entry) {
  // A run of exactly one entry: first and last are both entry, with step 1.
  return EntryRun{entry, entry, 1};
}
// Takes the step first, although EntryRun stores first, last, step. Every(5, 138, 163) covers 138,
// 143, 148, 153, 158 and 163.
constexpr EntryRun Every(std::uint16_t step, std::uint16_t first, std::uint16_t last) {
  return EntryRun{first, last, step};
}

// clang-format off
inline constexpr auto GuidEntries = std::to_array<GuidPlacement>({
    {"{02D4B3F1-FD88-11D1-960D-00805FC79235}", {At(1), At(4), At(175), At(176)}},
    {"{51372AF3-CAE7-11CF-BE81-00AA00A2FA25}", {At(2), At(125), At(127)}},
    {"{ECABB0BE-7F19-11D2-978E-0000F8757E2A}", {At(3)}},
    {"{182C40F0-32E4-11D0-818B-00A0C9231C29}", {Every(2, 5, 115), At(118), At(209)}},
    {"{182C40FA-32E4-11D0-818B-00A0C9231C29}", {Every(2, 6, 14), At(210)}},
    {"{A8927A41-D3CE-11D1-8472-006008B0E5CA}", {At(16), At(18)}},
    {"{0E3D6630-B46B-11D1-9D2D-006008B0E5CA}", {At(20), At(22)}},
    {"{0E3D6631-B46B-11D1-9D2D-006008B0E5CA}", {At(24), At(26)}},
    {"{47CDE9A1-0BF6-11D2-8016-00C04FB9988E}", {Every(2, 28, 42)}},
    {"{3F3B1B86-DBBE-11D1-9DA6-00805F85CFE3}", {Every(2, 44, 50)}},
    {"{CFADAC84-E12C-11D1-B34C-00C04F990D54}", {Every(2, 52, 62)}},
    {"{0D3DEBAF-DEBE-11D1-8B87-00C04FD7A924}", {At(64), At(66)}},
    {"{C2BE6970-DF9E-11D1-8B87-00C04FD7A924}", {Every(2, 68, 76)}},
    {"{8DB2180E-BD29-11D1-8B7E-00C04FD7A924}", {Every(2, 78, 82)}},
    {"{456129E2-1078-11D2-B0F9-00805FC73204}", {Every(2, 84, 90)}},
    {"{9864F70D-2CB3-11D2-B0FE-00805FC73204}", {Every(2, 92, 100)}},
    {"{98315903-7BE5-11D2-ADC1-00A02463D6E7}", {Every(2, 102, 114)}},
    {"{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", {At(116), At(122), Every(5, 138, 163), Every(3, 167, 173)}},
    {"{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", {At(117), At(123), Every(5, 139, 164), Every(3, 168, 174)}},
    {"{CB39A782-E5E4-11D1-8CC0-00C04FC3261D}", {At(119), At(121)}},
    {"{CB39A781-E5E4-11D1-8CC0-00C04FC3261D}", {At(120)}},
    {"{9EB3B62C-79A2-11D2-9891-00C04F79AF51}", {At(124), Every(5, 140, 160)}},
    {"{7B4E1F3C-A702-11D2-A336-00C04F7978E0}", {At(126), At(165)}},
    {"{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", {At(128), At(166), At(206)}},
    {"{F1CB0608-EC04-11D1-93AE-00AA00BA3258}", {At(129), At(207)}},
    {"{3194B4CF-EF32-11D1-93AE-00AA00BA3258}", {At(130)}},
    {"{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", {At(131), At(169), At(202)}},
    {"{413DAFB0-BCF4-11D1-861D-0080C729264D}", {At(132), At(203)}},
    {"{B60040E0-BCF3-11D1-861D-0080C729264D}", {At(133)}},
    {"{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", {At(134), At(172), At(199)}},
    {"{4B2E958C-0393-11D1-B1AB-00AA00BA3258}", {At(135), At(200)}},
    {"{E423AF7C-FC2D-11D2-B126-00805FC73204}", {At(136), At(137)}},
    {"{7999FC25-D3C6-11CF-ACAB-00A024A55AEF}", {At(141), At(142)}},
    {"{5CB66670-D3D4-11CF-ACAB-00A024A55AEF}", {At(146), At(147)}},
    {"{ECABAFC2-7F19-11D2-978E-0000F8757E2A}", {At(151), At(152)}},
    {"{ECABAFC4-7F19-11D2-978E-0000F8757E2A}", {At(156), At(157)}},
    {"{ECABAFCA-7F19-11D2-978E-0000F8757E2A}", {At(161), At(162)}},
    {"{386A04B4-BDD1-4360-A67C-85420D57F148}", {At(177), At(218)}},
    {"{F96464CD-FC0A-4F7F-908B-6F703DD14107}", {At(178), At(190), At(213)}},
    {"{D3482E02-8D2B-43EF-B103-653F0E57267F}", {At(179), At(191), At(214)}},
    {"{C9A5F484-AD4A-40A7-A4BA-C66447A237B7}", {At(180), At(192), At(211)}},
    {"{42A99B34-9819-4264-9A7C-465B94C75F67}", {At(181), At(216)}},
    {"{0C1CC116-0D73-48C4-A9CE-05C4148431EC}", {At(182), At(220)}},
    {"{8D8F92DE-67BB-47C6-8FE0-6089A2FFB1FB}", {At(183), At(193), At(212)}},
    {"{0279B9C7-A267-4D37-93A3-1F8FCE833ABB}", {At(184), At(221)}},
    {"{B44CF17F-885C-4AF5-84A6-1D5C06A740D4}", {At(185), At(219)}},
    {"{E2D50131-442B-4E38-840F-DA487BC31CBE}", {At(186), At(215)}},
    {"{575B171D-A623-49BC-B724-3F1469DF856B}", {At(187), At(217)}},
    {"{1A252C6D-8AA2-46C5-B95B-B17427B6A8BA}", {At(188), At(223)}},
    {"{74A68C5B-C4BD-4D77-8BEC-254FED9571D4}", {At(189), At(224)}},
    {"{84540EEA-9266-4980-813B-2CE0E71F154F}", {At(194), At(222)}},
    {"{BE94886E-B4F4-478E-AB15-3DB533594FD0}", {At(195), At(201)}},
    {"{ECF61C5D-552D-480F-8530-E701ABB3B237}", {At(196), At(205)}},
    {"{114E5C46-7676-4AB5-82C9-10B62112966E}", {At(197), At(204)}},
    {"{2FB25686-72B5-4F80-A690-6798B914DCA6}", {At(198), At(208)}},
});
// clang-format on

}  // namespace default_catalog
