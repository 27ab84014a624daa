/*
 * Cell contents of the catalog's thirteen tables, one constant per table, gathered in
 * TableContents in table-number order for the encoder. Each table uses the shape that reads
 * shortest. Rows<N> lists rows of N cells. Columns<N> lists one column at a time for N rows, with
 * the column number in a leading comment, as for the three rows of "3_0" and the single row of
 * "3_3". A RowGrid is filled by SetInEveryRow and SetColumns calls inside an immediately invoked
 * lambda. RowsWithBitAreas adds four raw bytes to each row of "3_8". Cells point at heap content
 * through S, G and B, so every text, GUID entry and blob they name refers to the lists in
 * default_heaps.h.
 */
#pragma once

// The rows of the default catalog's 13 tables, in stored order. A string cell
// is its text (S), a GUID cell its value and the heap entry it holds (G), a
// blob cell the blob it names (B), a number cell the number itself, and None
// no value. Links and hash blocks follow from these rows; a text that is the
// tail of a stored one is found inside it.

#include <cstdint>
#include <string_view>

#include "image/default_heaps.h"
#include "image/table_content.h"

namespace default_catalog {

// The text is matched against StoredTexts, either whole or as a tail. S("Shutdown") in "3_8" is
// found as the tail of "ProcessShutdown", and S("Register") as the tail of "IRegister".
constexpr Cell S(std::string_view text) {
  return TextCell(text);
}
// The entry number picks one particular occurrence of the GUID in "#GUID", not just the value. The
// same GUID appears with different entries in different cells, for example 141 and 142 for one
// GUID in the same "3_4" row. Several cells may also share one entry, as entry 175 does across
// "3_4", "3_5", "3_6", "3_7" and "3_11". Each entry used should appear in that GUID's line of
// GuidEntries.
constexpr Cell G(std::string_view guid, std::uint16_t entry) {
  return GuidCell(guid, entry);
}
// Passes the enumerator's numeric value, which is the blob's index in Blobs. The encoder looks
// that index up in the reference vector from BlobReferences, so reordering BlobName without
// reordering Blobs would point cells at the wrong bytes.
constexpr Cell B(BlobName blob) {
  return BlobCell(static_cast<std::uint8_t>(blob));
}
// A cell that holds no value, distinct from S(""), which names a stored text, and from the number
// 0.
inline constexpr Cell None = NoValueCell;

// clang-format off

// "3_0", column by column: the cells of rows 0, 1 and 2.
inline constexpr auto Table0Rows = Columns<3>({
    /*  1 */ {G("{9EB3B62C-79A2-11D2-9891-00C04F79AF51}", 124), G("{7B4E1F3C-A702-11D2-A336-00C04F7978E0}", 126), G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 4)},
    /*  2 */ {S("COM+ Utilities"),                              S("COM+ QC Dead Letter Queue Listener"),          S("System Application")},
    /*  3 */ {0,                                                0,                                                0},
    /*  4 */ {S(""),                                            S(""),                                            S("")},
    /*  5 */ {2,                                                2,                                                2},
    /*  6 */ {S(""),                                            S(""),                                            S("")},
    /*  7 */ {None,                                             None,                                             None},
    /*  8 */ {1,                                                1,                                                1},
    /*  9 */ {S("Interactive User"),                            S("Interactive User"),                            None},
    /* 10 */ {None,                                             None,                                             None},
    /* 11 */ {S("COM+ Utilities Application"),                  S("COM+ QC Dead Letter Queue Listener"),          S("")},
    /* 12 */ {S("Y"),                                           S("N"),                                           S("Y")},
    /* 13 */ {0,                                                4,                                                6},
    /* 14 */ {3,                                                3,                                                3},
    /* 15 */ {S("N"),                                           S("N"),                                           S("Y")},
    /* 16 */ {None,                                             None,                                             None},
    /* 17 */ {S("Inproc"),                                      S("Local"),                                       S("Local")},
    /* 18 */ {S("Y"),                                           S("Y"),                                           S("Y")},
    /* 19 */ {S("Y"),                                           S("N"),                                           S("Y")},
    /* 20 */ {S(""),                                            S(""),                                            S("")},
    /* 21 */ {None,                                             None,                                             None},
    /* 22 */ {1,                                                1,                                                1},
    /* 23 */ {0,                                                0,                                                1},
    /* 24 */ {None,                                             None,                                             B(Sd8004SystemAdminsEveryone)},
    /* 25 */ {3,                                                3,                                                2},
    /* 26 */ {64,                                               64,                                               8256},
    /* 27 */ {0,                                                0,                                                1},
    /* 28 */ {0,                                                0,                                                0},
    /* 29 */ {0,                                                0,                                                0},
    /* 30 */ {S("N"),                                           S("N"),                                           S("N")},
    /* 31 */ {1,                                                1,                                                1},
    /* 32 */ {0,                                                0,                                                0},
    /* 33 */ {0,                                                0,                                                0},
    /* 34 */ {0,                                                0,                                                0},
    /* 35 */ {S(""),                                            S(""),                                            S("C:\\WINNT\\Registration")},
});

// "3_1": a single row with a single cell. Its text is the same as the first cell of "3_3" and is
// stored only once.
inline constexpr auto Table1Rows = Rows<1>({{S("My Computer")}});

// "3_2": 22 rows of four cells, in pairs sharing a first-column GUID entry and differing in the
// second column (4, then 5). The fourth column alternates between two GUIDs, each row at a fresh
// entry. The first pair uses 116 and 117, both At runs. Pair three uses 138 and 139, the first
// members of Every(5, 138, 163) and Every(5, 139, 164). Pairs nine to eleven use 167 to 174, the
// runs with step 3.
inline constexpr auto Table2Rows = Rows<4>({
    {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 115), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 116)},
    {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 115), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 117)},
    {G("{CB39A782-E5E4-11D1-8CC0-00C04FC3261D}", 121), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 122)},
    {G("{CB39A782-E5E4-11D1-8CC0-00C04FC3261D}", 121), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 123)},
    {G("{E423AF7C-FC2D-11D2-B126-00805FC73204}", 137), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 138)},
    {G("{E423AF7C-FC2D-11D2-B126-00805FC73204}", 137), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 139)},
    {G("{7999FC25-D3C6-11CF-ACAB-00A024A55AEF}", 142), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 143)},
    {G("{7999FC25-D3C6-11CF-ACAB-00A024A55AEF}", 142), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 144)},
    {G("{5CB66670-D3D4-11CF-ACAB-00A024A55AEF}", 147), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 148)},
    {G("{5CB66670-D3D4-11CF-ACAB-00A024A55AEF}", 147), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 149)},
    {G("{ECABAFC2-7F19-11D2-978E-0000F8757E2A}", 152), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 153)},
    {G("{ECABAFC2-7F19-11D2-978E-0000F8757E2A}", 152), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 154)},
    {G("{ECABAFC4-7F19-11D2-978E-0000F8757E2A}", 157), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 158)},
    {G("{ECABAFC4-7F19-11D2-978E-0000F8757E2A}", 157), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 159)},
    {G("{ECABAFCA-7F19-11D2-978E-0000F8757E2A}", 162), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 163)},
    {G("{ECABAFCA-7F19-11D2-978E-0000F8757E2A}", 162), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 164)},
    {G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 166), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 167)},
    {G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 166), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 168)},
    {G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 169), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 170)},
    {G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 169), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 171)},
    {G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 172), 4, 1, G("{ECABAFAE-7F19-11D2-978E-0000F8757E2A}", 173)},
    {G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 172), 5, 1, G("{ECABAFB0-7F19-11D2-978E-0000F8757E2A}", 174)},
});

// "3_3", column by column: its one row.
inline constexpr auto Table3Rows = Columns<1>({
    /*  1 */ {S("My Computer")},
    /*  2 */ {S("")},
    /*  3 */ {60},
    /*  4 */ {None},
    /*  5 */ {S("Y")},
    /*  6 */ {None},
    /*  7 */ {S("")},
    /*  8 */ {0},
    /*  9 */ {0},
    /* 10 */ {S("N")},
    /* 11 */ {S("N")},
    /* 12 */ {None},
    /* 13 */ {0},
    /* 14 */ {0},
    /* 15 */ {S("Y")},
    /* 16 */ {0},
    /* 17 */ {S("N")},
});

// "3_4": the columns that hold one value in every row, then the others.
inline constexpr auto Table4Rows = [] {
  // Ten rows by 44 columns, numbered from 1 in the calls that follow. Between them the calls set
  // each of the 44 columns exactly once. Eighteen hold 0, one each holds 1048576, 60000 or 1,
  // eleven hold None, and twelve are given per row by the two SetColumns calls.
  RowGrid<10, 44> grid;
  // SetInEveryRow copies one cell into the listed columns of all ten rows. The lists need not be
  // sorted, as the None list below shows.
  SetInEveryRow(grid, 0,       {4, 5, 6, 7, 8, 9, 12, 13, 14, 19, 25, 29, 31, 35, 36, 40, 43, 44});
  SetInEveryRow(grid, 1048576, {20});
  SetInEveryRow(grid, 60000,   {21});
  SetInEveryRow(grid, 1,       {39});
  SetInEveryRow(grid, None,    {18, 27, 38, 22, 28, 30, 32, 33, 34, 37, 42});
  // One entry of four cells per grid row, in row order, placed in columns 1, 2, 3 and 26. Columns
  // 1 and 3 usually hold one GUID at two entries; row 1 uses 141 and 142, the two entries
  // GuidEntries lists for that GUID. Column 2 repeats entry 175 in rows 4, 5, 6 and 10, while its
  // other GUID gets entries 145, 150, 140, 155 and 160, covering all of Every(5, 140, 160).
  SetColumns<4>(grid, {1, 2, 3, 26}, {
      {G("{7999FC25-D3C6-11CF-ACAB-00A024A55AEF}", 141), G("{9EB3B62C-79A2-11D2-9891-00C04F79AF51}", 145), G("{7999FC25-D3C6-11CF-ACAB-00A024A55AEF}", 142), S("TxCTx.TransactionContext")},
      {G("{5CB66670-D3D4-11CF-ACAB-00A024A55AEF}", 146), G("{9EB3B62C-79A2-11D2-9891-00C04F79AF51}", 150), G("{5CB66670-D3D4-11CF-ACAB-00A024A55AEF}", 147), S("TxCTx.TransactionContextEx")},
      {G("{E423AF7C-FC2D-11D2-B126-00805FC73204}", 136), G("{9EB3B62C-79A2-11D2-9891-00C04F79AF51}", 140), G("{E423AF7C-FC2D-11D2-B126-00805FC73204}", 137), S("RemoteHelper.RemoteHelper")},
      {G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 134), G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 199), S("Mts.MtsGrp.1")},
      {G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 202), S("COMSVCS.TrackerServer")},
      {G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 128), G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 206), S("EventPublisher.EventPublisher.1")},
      {G("{ECABAFC2-7F19-11D2-978E-0000F8757E2A}", 151), G("{9EB3B62C-79A2-11D2-9891-00C04F79AF51}", 155), G("{ECABAFC2-7F19-11D2-978E-0000F8757E2A}", 152), S("QC.Recorder.1")},
      {G("{ECABAFC4-7F19-11D2-978E-0000F8757E2A}", 156), G("{9EB3B62C-79A2-11D2-9891-00C04F79AF51}", 160), G("{ECABAFC4-7F19-11D2-978E-0000F8757E2A}", 157), S("QC.ListenerHelper.1")},
      {G("{ECABAFCA-7F19-11D2-978E-0000F8757E2A}", 161), G("{7B4E1F3C-A702-11D2-A336-00C04F7978E0}", 165), G("{ECABAFCA-7F19-11D2-978E-0000F8757E2A}", 162), S("QC.DLQListener.1")},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 118), G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 209), S("Catsrv.CatalogServer.1")},
  });
  // Rows 4, 5, 6 and 10 hold B(Sd8404Empty), 6240 and a GUID in column 24, at entries 200, 203,
  // 207 and 210, each listed once for its GUID in GuidEntries. The other six rows hold None in
  // columns 17 and 24 and 2048 in column 23.
  SetColumns<8>(grid, {10, 11, 15, 16, 17, 23, 24, 41}, {
      {4, 3, 1, 0, None,           2048, None,                                             3},
      {4, 3, 1, 0, None,           2048, None,                                             3},
      {1, 3, 1, 0, None,           2048, None,                                             3},
      {0, 0, 0, 1, B(Sd8404Empty), 6240, G("{4B2E958C-0393-11D1-B1AB-00AA00BA3258}", 200), 4},
      {0, 0, 0, 1, B(Sd8404Empty), 6240, G("{413DAFB0-BCF4-11D1-861D-0080C729264D}", 203), 3},
      {0, 0, 0, 1, B(Sd8404Empty), 6240, G("{F1CB0608-EC04-11D1-93AE-00AA00BA3258}", 207), 4},
      {3, 3, 1, 0, None,           2048, None,                                             3},
      {3, 3, 1, 0, None,           2048, None,                                             3},
      {0, 3, 0, 0, None,           2048, None,                                             3},
      {3, 3, 1, 1, B(Sd8404Empty), 6240, G("{182C40FA-32E4-11D0-818B-00A0C9231C29}", 210), 3},
  });
  // The lambda is invoked while initializing a constexpr variable, so the grid is built during
  // compilation and Table4Rows holds only the finished cells.
  return grid;
}();

// "3_5": five rows of three cells, every first cell at GUID entry 175. The description texts are
// whole entries of StoredTexts, not tails, so they must match a stored text character for
// character.
inline constexpr auto Table5Rows = Rows<3>({
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Administrator"),      S("Members of this role are allowed to modify the configuration of COM+ applications and components on this system.")},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Reader"),             S("Members of this role are allowed to examine the configuration of COM+ applications and view information related to active objects and their performance.")},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("QC Trusted User"),    S("Members of this role are trusted to faithfully transmit messages for queued components on behalf of other users.")},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Server Application"), S("This role should include the identities under which COM+ server applications run on your system.")},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Any Application"),    S("This role should include the identities under which any COM+ application (library or server) may run on your system.")},
});

// "3_6": four rows. Only the first row uses entry 176, the second entry listed with entry 175 for
// that GUID. The last column names SID blobs: AdministratorsSid for the row whose text is
// "BUILTIN/Administrators", and EveryoneSid for the three rows whose text is "Everyone".
inline constexpr auto Table6Rows = Rows<4>({
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 176), S("Administrator"),      S("BUILTIN/Administrators"), B(AdministratorsSid)},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Reader"),             S("Everyone"),               B(EveryoneSid)},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Server Application"), S("Everyone"),               B(EveryoneSid)},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Any Application"),    S("Everyone"),               B(EveryoneSid)},
});

// "3_7": five rows of three cells, each ending in a descriptor blob. The "QC Trusted User" row is
// the only cell in these tables naming Sd8014EmptyAclRevision4, and the first row is the only one
// naming Sd8014Admins.
inline constexpr auto Table7Rows = Rows<3>({
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Administrator"),      B(Sd8014Admins)},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Reader"),             B(Sd8014Everyone)},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("QC Trusted User"),    B(Sd8014EmptyAclRevision4)},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Server Application"), B(Sd8014Everyone)},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), S("Any Application"),    B(Sd8014Everyone)},
});

// "3_8": each row its ten cells, then the four bytes of its bit area.
inline constexpr auto Table8Rows = RowsWithBitAreas<10>({
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 5),   G("{182C40FA-32E4-11D0-818B-00A0C9231C29}", 6),   7, B(Sd8404InheritedAdminsEveryone), None,                                             S("InitializeSession"),      1, 0, 0, None}, {0x01, 0x00, 0x67, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 9),   G("{182C40FA-32E4-11D0-818B-00A0C9231C29}", 10),  8, B(Sd8404InheritedAdminsEveryone), None,                                             S("GetServerInformation"),   2, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 15),  G("{A8927A41-D3CE-11D1-8472-006008B0E5CA}", 16),  3, B(Sd8404InheritedAdminsEveryone), None,                                             S("GetClientTableInfo"),     0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 19),  G("{0E3D6630-B46B-11D1-9D2D-006008B0E5CA}", 20),  3, B(Sd8404InheritedAdminsEveryone), None,                                             S("ReadTable"),              0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 23),  G("{0E3D6631-B46B-11D1-9D2D-006008B0E5CA}", 24),  3, B(Sd8404InheritedAdminsEveryone), None,                                             S("WriteTable"),             0, 0, 0, None}, {0x01, 0x00, 0x67, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 27),  G("{47CDE9A1-0BF6-11D2-8016-00C04FB9988E}", 28),  3, B(Sd8404InheritedAdmins),         None,                                             S("StartService"),           0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 29),  G("{47CDE9A1-0BF6-11D2-8016-00C04FB9988E}", 30),  4, B(Sd8404InheritedAdmins),         None,                                             S("StopService"),            0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 31),  G("{47CDE9A1-0BF6-11D2-8016-00C04FB9988E}", 32),  5, B(Sd8404InheritedAdmins),         None,                                             S("InstallService"),         0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 33),  G("{47CDE9A1-0BF6-11D2-8016-00C04FB9988E}", 34),  6, B(Sd8404InheritedAdmins),         None,                                             S("UninstallService"),       0, 0, 0, None}, {0x01, 0x00, 0x67, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 35),  G("{47CDE9A1-0BF6-11D2-8016-00C04FB9988E}", 36),  7, B(Sd8404InheritedAdmins),         None,                                             S("IsServiceInstalled"),     0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 37),  G("{47CDE9A1-0BF6-11D2-8016-00C04FB9988E}", 38),  8, B(Sd8404InheritedAdmins),         None,                                             S("IsServiceRunning"),       0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 39),  G("{47CDE9A1-0BF6-11D2-8016-00C04FB9988E}", 40),  9, B(Sd8404InheritedAdmins),         None,                                             S("RefreshServiceSettings"), 0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 43),  G("{3F3B1B86-DBBE-11D1-9DA6-00805F85CFE3}", 44),  3, B(Sd8404InheritedAdmins),         None,                                             S("StartApplication"),       0, 0, 0, None}, {0x01, 0x00, 0xFF, 0xFF}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 45),  G("{3F3B1B86-DBBE-11D1-9DA6-00805F85CFE3}", 46),  4, B(Sd8404InheritedAdmins),         None,                                             S("ShutdownApplication"),    0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 47),  G("{3F3B1B86-DBBE-11D1-9DA6-00805F85CFE3}", 48),  5, B(Sd8404InheritedAdmins),         None,                                             S("RefreshComponents"),      0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 51),  G("{CFADAC84-E12C-11D1-B34C-00C04F990D54}", 52),  3, B(Sd8404InheritedAdmins),         None,                                             S("ExportAsMSI"),            0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 53),  G("{CFADAC84-E12C-11D1-B34C-00C04F990D54}", 54),  4, B(Sd8404InheritedAdmins),         None,                                             S("GetRemoteClassInfo"),     0, 0, 0, None}, {0x01, 0x00, 0xFF, 0xFF}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 55),  G("{CFADAC84-E12C-11D1-B34C-00C04F990D54}", 56),  5, B(Sd8404InheritedAdmins),         None,                                             S("GetTypeLibInfo"),         0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 57),  G("{CFADAC84-E12C-11D1-B34C-00C04F990D54}", 58),  6, B(Sd8404InheritedAdmins),         None,                                             S("GetPSDlls"),              0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 59),  G("{CFADAC84-E12C-11D1-B34C-00C04F990D54}", 60),  7, B(Sd8404InheritedAdmins),         None,                                             S("GetPSClassInfo"),         0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 63),  G("{0D3DEBAF-DEBE-11D1-8B87-00C04FD7A924}", 64),  3, B(Sd8404InheritedAdmins),         None,                                             S("ExportApplication"),      0, 0, 0, None}, {0x01, 0x00, 0xFF, 0xFF}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 67),  G("{C2BE6970-DF9E-11D1-8B87-00C04FD7A924}", 68),  3, B(Sd8404InheritedAdmins),         None,                                             S("ImportApplication"),      0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 69),  G("{C2BE6970-DF9E-11D1-8B87-00C04FD7A924}", 70),  4, B(Sd8404InheritedAdmins),         None,                                             S("QueryApplication"),       0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 71),  G("{C2BE6970-DF9E-11D1-8B87-00C04FD7A924}", 72),  5, B(Sd8404InheritedAdmins),         None,                                             S("GetFileTypeAndAppID"),    0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 73),  G("{C2BE6970-DF9E-11D1-8B87-00C04FD7A924}", 74),  6, B(Sd8404InheritedAdmins),         None,                                             S("SetAppIdentity"),         0, 0, 0, None}, {0x01, 0x00, 0x67, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 77),  G("{8DB2180E-BD29-11D1-8B7E-00C04FD7A924}", 78),  3, B(Sd8404InheritedAdmins),         None,                                             S("RegisterModule"),         0, 0, 0, None}, {0x01, 0x10, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 79),  G("{8DB2180E-BD29-11D1-8B7E-00C04FD7A924}", 80),  4, B(Sd8404InheritedAdmins),         None,                                             S("UnregisterModule"),       0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 83),  G("{456129E2-1078-11D2-B0F9-00805FC73204}", 84),  3, B(Sd8404InheritedAdmins),         None,                                             S("ValidateUser"),           0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 85),  G("{456129E2-1078-11D2-B0F9-00805FC73204}", 86),  4, B(Sd8404EveryoneInheritedAdmins), G("{84540EEA-9266-4980-813B-2CE0E71F154F}", 222), S("WaitForEndWrites"),       0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 87),  G("{456129E2-1078-11D2-B0F9-00805FC73204}", 88),  5, B(Sd8404InheritedAdmins),         None,                                             S("GetEventClassesForIID"),  0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 91),  G("{9864F70D-2CB3-11D2-B0FE-00805FC73204}", 92),  3, B(Sd8404InheritedAdmins),         None,                                             S("ConfigureSystemApp"),     0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 93),  G("{9864F70D-2CB3-11D2-B0FE-00805FC73204}", 94),  4, B(Sd8404InheritedAdmins),         None,                                             S("MarkAppAsSystem"),        0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 95),  G("{9864F70D-2CB3-11D2-B0FE-00805FC73204}", 96),  5, B(Sd8404InheritedAdmins),         None,                                             S("MarkAppAsNotSystem"),     0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 97),  G("{9864F70D-2CB3-11D2-B0FE-00805FC73204}", 98),  6, B(Sd8404InheritedAdmins),         None,                                             S("SysprepComplus"),         0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 101), G("{98315903-7BE5-11D2-ADC1-00A02463D6E7}", 102), 3, B(Sd8404InheritedAdmins),         None,                                             S("CreateShare"),            0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 103), G("{98315903-7BE5-11D2-ADC1-00A02463D6E7}", 104), 4, B(Sd8404InheritedAdmins),         None,                                             S("CreateEmptyDir"),         0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 105), G("{98315903-7BE5-11D2-ADC1-00A02463D6E7}", 106), 5, B(Sd8404InheritedAdmins),         None,                                             S("RemoveShare"),            0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 107), G("{98315903-7BE5-11D2-ADC1-00A02463D6E7}", 108), 6, B(Sd8404InheritedAdmins),         None,                                             S("MakeNewReplicaCurrent"),  0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 109), G("{98315903-7BE5-11D2-ADC1-00A02463D6E7}", 110), 7, B(Sd8404InheritedAdmins),         None,                                             S("QueryApplication"),       0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 111), G("{98315903-7BE5-11D2-ADC1-00A02463D6E7}", 112), 8, B(Sd8404InheritedAdmins),         None,                                             S("CreateReplicationDir"),   0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 128), G("{F1CB0608-EC04-11D1-93AE-00AA00BA3258}", 129), 3, B(Sd8404InheritedEveryone),       None,                                             S("DispatchManyEvents"),     0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 128), G("{F1CB0608-EC04-11D1-93AE-00AA00BA3258}", 129), 4, B(Sd8404InheritedEveryone),       None,                                             S("DispatchOneEvent"),       0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 128), G("{F1CB0608-EC04-11D1-93AE-00AA00BA3258}", 129), 5, B(Sd8404InheritedEveryone),       None,                                             S("AddProcess"),             0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 128), G("{F1CB0608-EC04-11D1-93AE-00AA00BA3258}", 129), 6, B(Sd8404InheritedEveryone),       None,                                             S("RemoveProcess"),          0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 128), G("{F1CB0608-EC04-11D1-93AE-00AA00BA3258}", 129), 7, B(Sd8404InheritedEveryone),       None,                                             S("GetCallFactoryObject"),   0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 128), G("{3194B4CF-EF32-11D1-93AE-00AA00BA3258}", 130), 3, B(Sd8404Empty),                   None,                                             S("ProcessShutdown"),        0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{413DAFB0-BCF4-11D1-861D-0080C729264D}", 132), 3, B(Sd8404InheritedEveryone),       None,                                             S("Register"),               0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{413DAFB0-BCF4-11D1-861D-0080C729264D}", 132), 4, B(Sd8404InheritedEveryone),       None,                                             S("PushAppData"),            0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{413DAFB0-BCF4-11D1-861D-0080C729264D}", 132), 5, B(Sd8404InheritedEveryone),       None,                                             S("Unregister"),             0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{B60040E0-BCF3-11D1-861D-0080C729264D}", 133), 3, B(Sd8404InheritedEveryone),       None,                                             S("SetPushRate"),            0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{B60040E0-BCF3-11D1-861D-0080C729264D}", 133), 4, B(Sd8404InheritedEveryone),       None,                                             S("GetApps"),                0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{B60040E0-BCF3-11D1-861D-0080C729264D}", 133), 5, B(Sd8404InheritedEveryone),       None,                                             S("GetAppData"),             0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{B60040E0-BCF3-11D1-861D-0080C729264D}", 133), 6, B(Sd8404InheritedEveryone),       None,                                             S("GetCLSIDData"),           0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{B60040E0-BCF3-11D1-861D-0080C729264D}", 133), 7, B(Sd8404InheritedEveryone),       None,                                             S("Shutdown"),               0, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 134), G("{4B2E958C-0393-11D1-B1AB-00AA00BA3258}", 135), 7, B(Sd8404InheritedEveryone),       None,                                             S("Count"),                  1, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 134), G("{4B2E958C-0393-11D1-B1AB-00AA00BA3258}", 135), 8, B(Sd8404InheritedEveryone),       None,                                             S("Item"),                   2, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
    {{G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 134), G("{4B2E958C-0393-11D1-B1AB-00AA00BA3258}", 135), 9, B(Sd8404InheritedEveryone),       None,                                             S("Refresh"),                3, 0, 0, None}, {0x01, 0x00, 0x00, 0x00}},
});

// "3_9": five rows of four cells. Rows 1 and 2 take an odd entry from Every(2, 5, 115) and the
// next even one from Every(2, 6, 14): 7 and 8, then 11 and 12. Rows 3 to 5 share entries 134 and
// 135 and differ only in the third cell, 1, 2 and 3.
inline constexpr auto Table9Rows = Rows<4>({
    {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 7),   G("{182C40FA-32E4-11D0-818B-00A0C9231C29}", 8),   1, B(Sd8404InheritedAdminsEveryone)},
    {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 11),  G("{182C40FA-32E4-11D0-818B-00A0C9231C29}", 12),  2, B(Sd8404InheritedAdminsEveryone)},
    {G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 134), G("{4B2E958C-0393-11D1-B1AB-00AA00BA3258}", 135), 1, B(Sd8404InheritedEveryone)},
    {G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 134), G("{4B2E958C-0393-11D1-B1AB-00AA00BA3258}", 135), 2, B(Sd8404InheritedEveryone)},
    {G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 134), G("{4B2E958C-0393-11D1-B1AB-00AA00BA3258}", 135), 3, B(Sd8404InheritedEveryone)},
});

// "3_10": columns 1 to 6 row by row; columns 7 and 8 hold 0, column 9 none.
inline constexpr auto Table10Rows = [] {
  // Nineteen rows by nine columns. Columns 1 to 6 are set per row, column 9 is set to None, and
  // columns 7 and 8 to 0, so every cell is assigned once.
  RowGrid<19, 9> grid;
  // Most rows pair an odd entry of one GUID with the next even entry of another, for example 13
  // and 14 in row 1. Row 14 holds None in both columns 4 and 5, and row 16 has a blob but no
  // column-5 GUID. Column 6 is 1 only in the first and last rows.
  SetColumns<6>(grid, {1, 2, 3, 4, 5, 6}, {
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 13),  G("{182C40FA-32E4-11D0-818B-00A0C9231C29}", 14),  S("ICatalogSession"),         B(Sd8404AdminsEveryone), G("{C9A5F484-AD4A-40A7-A4BA-C66447A237B7}", 211), 1},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 17),  G("{A8927A41-D3CE-11D1-8472-006008B0E5CA}", 18),  S("ICatalogTableInfo"),       B(Sd8404AdminsEveryone), G("{8D8F92DE-67BB-47C6-8FE0-6089A2FFB1FB}", 212), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 21),  G("{0E3D6630-B46B-11D1-9D2D-006008B0E5CA}", 22),  S("ICatalogTableRead1"),      B(Sd8404AdminsEveryone), G("{F96464CD-FC0A-4F7F-908B-6F703DD14107}", 213), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 25),  G("{0E3D6631-B46B-11D1-9D2D-006008B0E5CA}", 26),  S("ICatalogTableWrite1"),     B(Sd8404AdminsEveryone), G("{D3482E02-8D2B-43EF-B103-653F0E57267F}", 214), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 41),  G("{47CDE9A1-0BF6-11D2-8016-00C04FB9988E}", 42),  S("ICSServiceControl"),       B(Sd8404Admins),         G("{E2D50131-442B-4E38-840F-DA487BC31CBE}", 215), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 49),  G("{3F3B1B86-DBBE-11D1-9DA6-00805F85CFE3}", 50),  S("IApplicationControl"),     B(Sd8404Admins),         G("{42A99B34-9819-4264-9A7C-465B94C75F67}", 216), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 61),  G("{CFADAC84-E12C-11D1-B34C-00C04F990D54}", 62),  S("IComExport"),              B(Sd8404Admins),         G("{575B171D-A623-49BC-B724-3F1469DF856B}", 217), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 65),  G("{0D3DEBAF-DEBE-11D1-8B87-00C04FD7A924}", 66),  S("IAppExport"),              B(Sd8404Admins),         G("{386A04B4-BDD1-4360-A67C-85420D57F148}", 218), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 75),  G("{C2BE6970-DF9E-11D1-8B87-00C04FD7A924}", 76),  S("IAppImport"),              B(Sd8404Admins),         G("{B44CF17F-885C-4AF5-84A6-1D5C06A740D4}", 219), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 81),  G("{8DB2180E-BD29-11D1-8B7E-00C04FD7A924}", 82),  S("IRegister"),               B(Sd8404Admins),         G("{0C1CC116-0D73-48C4-A9CE-05C4148431EC}", 220), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 89),  G("{456129E2-1078-11D2-B0F9-00805FC73204}", 90),  S("ICatalogUtils"),           B(Sd8404Admins),         G("{0279B9C7-A267-4D37-93A3-1F8FCE833ABB}", 221), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 99),  G("{9864F70D-2CB3-11D2-B0FE-00805FC73204}", 100), S("ICatalogSetup"),           B(Sd8404Admins),         G("{1A252C6D-8AA2-46C5-B95B-B17427B6A8BA}", 223), 0},
      {G("{182C40F0-32E4-11D0-818B-00A0C9231C29}", 113), G("{98315903-7BE5-11D2-ADC1-00A02463D6E7}", 114), S("IReplicationUtil"),        B(Sd8404Admins),         G("{74A68C5B-C4BD-4D77-8BEC-254FED9571D4}", 224), 0},
      {G("{CB39A782-E5E4-11D1-8CC0-00C04FC3261D}", 119), G("{CB39A781-E5E4-11D1-8CC0-00C04FC3261D}", 120), S("IRegDBCompensator"),       None,                    None,                                             0},
      {G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 128), G("{F1CB0608-EC04-11D1-93AE-00AA00BA3258}", 129), S("IEventServer"),            B(Sd8404Everyone),       G("{2FB25686-72B5-4F80-A690-6798B914DCA6}", 208), 0},
      {G("{ECABAFBC-7F19-11D2-978E-0000F8757E2A}", 128), G("{3194B4CF-EF32-11D1-93AE-00AA00BA3258}", 130), S("IProcessTerminateNotify"), B(Sd8404Empty),          None,                                             0},
      {G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{413DAFB0-BCF4-11D1-861D-0080C729264D}", 132), S("IReceiveAppData"),         B(Sd8404Everyone),       G("{114E5C46-7676-4AB5-82C9-10B62112966E}", 204), 0},
      {G("{ECABAFB9-7F19-11D2-978E-0000F8757E2A}", 131), G("{B60040E0-BCF3-11D1-861D-0080C729264D}", 133), S("IGetAppData"),             B(Sd8404Everyone),       G("{ECF61C5D-552D-480F-8530-E701ABB3B237}", 205), 0},
      {G("{4B2E958D-0393-11D1-B1AB-00AA00BA3258}", 134), G("{4B2E958C-0393-11D1-B1AB-00AA00BA3258}", 135), S("IMtsGrp"),                 B(Sd8404Everyone),       G("{BE94886E-B4F4-478E-AB15-3DB533594FD0}", 201), 1},
  });
  // Columns 7 and 8 hold the number 0 in all nineteen rows.
  SetInEveryRow(grid, 0, {7, 8});
  // Column 9 holds no value in any row.
  SetInEveryRow(grid, None, {9});
  // Returned by value into the constexpr Table10Rows, so the grid is finished during compilation.
  return grid;
}();

// "3_11": columns 1 and 2 row by row; column 3 holds the same GUID entry in every row.
inline constexpr auto Table11Rows = [] {
  // Twenty-two rows by three columns: thirteen "Administrator" rows, seven "Reader" rows, then one
  // row each for "Server Application" and "Any Application".
  RowGrid<22, 3> grid;
  // Column 1 gives each row its own entry, 177 to 198 in order. Each of these GUIDs appears again
  // at a second entry elsewhere; 386A04B4 at entry 177 here appears again at entry 218 in column 5
  // of "3_10". The role names repeat texts also used in "3_5", "3_6" and "3_7", which the string
  // heap stores once.
  SetColumns<2>(grid, {1, 2}, {
      {G("{386A04B4-BDD1-4360-A67C-85420D57F148}", 177), S("Administrator")},
      {G("{F96464CD-FC0A-4F7F-908B-6F703DD14107}", 178), S("Administrator")},
      {G("{D3482E02-8D2B-43EF-B103-653F0E57267F}", 179), S("Administrator")},
      {G("{C9A5F484-AD4A-40A7-A4BA-C66447A237B7}", 180), S("Administrator")},
      {G("{42A99B34-9819-4264-9A7C-465B94C75F67}", 181), S("Administrator")},
      {G("{0C1CC116-0D73-48C4-A9CE-05C4148431EC}", 182), S("Administrator")},
      {G("{8D8F92DE-67BB-47C6-8FE0-6089A2FFB1FB}", 183), S("Administrator")},
      {G("{0279B9C7-A267-4D37-93A3-1F8FCE833ABB}", 184), S("Administrator")},
      {G("{B44CF17F-885C-4AF5-84A6-1D5C06A740D4}", 185), S("Administrator")},
      {G("{E2D50131-442B-4E38-840F-DA487BC31CBE}", 186), S("Administrator")},
      {G("{575B171D-A623-49BC-B724-3F1469DF856B}", 187), S("Administrator")},
      {G("{1A252C6D-8AA2-46C5-B95B-B17427B6A8BA}", 188), S("Administrator")},
      {G("{74A68C5B-C4BD-4D77-8BEC-254FED9571D4}", 189), S("Administrator")},
      {G("{F96464CD-FC0A-4F7F-908B-6F703DD14107}", 190), S("Reader")},
      {G("{D3482E02-8D2B-43EF-B103-653F0E57267F}", 191), S("Reader")},
      {G("{C9A5F484-AD4A-40A7-A4BA-C66447A237B7}", 192), S("Reader")},
      {G("{8D8F92DE-67BB-47C6-8FE0-6089A2FFB1FB}", 193), S("Reader")},
      {G("{84540EEA-9266-4980-813B-2CE0E71F154F}", 194), S("Reader")},
      {G("{BE94886E-B4F4-478E-AB15-3DB533594FD0}", 195), S("Reader")},
      {G("{ECF61C5D-552D-480F-8530-E701ABB3B237}", 196), S("Reader")},
      {G("{114E5C46-7676-4AB5-82C9-10B62112966E}", 197), S("Server Application")},
      {G("{2FB25686-72B5-4F80-A690-6798B914DCA6}", 198), S("Any Application")},
  });
  // The same GUID cell, entry 175, fills column 3 of all 22 rows.
  SetInEveryRow(grid, G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 175), {3});
  // Returned by value into the constexpr Table11Rows, as with the other grids.
  return grid;
}();

// "3_12": four rows of two cells. The first two rows share entry 1 of one GUID. The second column
// uses one GUID at three entries, 2, 125 and 127, which are exactly its At runs in GuidEntries.
inline constexpr auto Table12Rows = Rows<2>({
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 1),   G("{51372AF3-CAE7-11CF-BE81-00AA00A2FA25}", 2)},
    {G("{02D4B3F1-FD88-11D1-960D-00805FC79235}", 1),   G("{ECABB0BE-7F19-11D2-978E-0000F8757E2A}", 3)},
    {G("{9EB3B62C-79A2-11D2-9891-00C04F79AF51}", 124), G("{51372AF3-CAE7-11CF-BE81-00AA00A2FA25}", 125)},
    {G("{7B4E1F3C-A702-11D2-A336-00C04F7978E0}", 126), G("{51372AF3-CAE7-11CF-BE81-00AA00A2FA25}", 127)},
});

// clang-format on

// Table k is stream "3_k".
inline constexpr std::array<TableRows, 13> TableContents = {
    Table0Rows.View(),  Table1Rows.View(), Table2Rows.View(),  Table3Rows.View(),
    Table4Rows.View(),  Table5Rows.View(), Table6Rows.View(),  Table7Rows.View(),
    Table8Rows.View(),  Table9Rows.View(), Table10Rows.View(), Table11Rows.View(),
    Table12Rows.View(),
};

}  // namespace default_catalog
