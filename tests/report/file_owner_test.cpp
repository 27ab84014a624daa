// A folder's NAME.log judged by its owner, as the system names it on Windows
// (DOMAIN\NAME$), through winbind (DOMAIN\name$) or sssd (name$@realm), or on
// a plain share (name$): its own machine or an administrator vouch for it,
// another machine speaks against it, anyone else says nothing.

#include "report/file_owner.h"

#include <gtest/gtest.h>

#include "test_case_name.h"

namespace {

struct OwnerCase {
  const char* name;
  FileOwner owner;
  OwnerVerdict verdict;  // of PC-0002.log
};
void PrintTo(const OwnerCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr OwnerVerdict Vouches = OwnerVerdict::MachineOrAdministrator;
constexpr OwnerVerdict Against = OwnerVerdict::AnotherMachine;
constexpr OwnerVerdict NotChecked = OwnerVerdict::NotChecked;

const OwnerCase OwnerCases[] = {
    {"its_own_account_with_its_domain", {OwnerKind::Account, "CORP\\PC-0002$"}, Vouches},
    {"its_own_account_in_lower_case", {OwnerKind::Account, "pc-0002$"}, Vouches},
    {"its_own_account_with_a_realm", {OwnerKind::Account, "pc-0002$@corp.example"}, Vouches},
    {"an_administrator", {OwnerKind::Administrator, "BUILTIN\\Administrators"}, Vouches},
    {"another_machine_with_its_domain", {OwnerKind::Account, "CORP\\PC-0001$"}, Against},
    {"another_machine_in_lower_case", {OwnerKind::Account, "pc-0001$"}, Against},
    {"a_machine_whose_name_begins_with_its_own", {OwnerKind::Account, "pc-00020$"}, Against},
    {"a_machine_whose_name_ends_its_own", {OwnerKind::Account, "CORP\\X-PC-0002$"}, Against},
    {"another_domain_named_like_the_machine", {OwnerKind::Account, "PC-0002\\PC-0001$"}, Against},
    {"a_user_named_like_the_machine", {OwnerKind::Account, "CORP\\PC-0002"}, NotChecked},
    {"an_ordinary_user", {OwnerKind::Account, "alice"}, NotChecked},
    {"a_dollar_alone", {OwnerKind::Account, "CORP\\$"}, NotChecked},
    {"a_dollar_before_the_end", {OwnerKind::Account, "pc-0002$x"}, NotChecked},
    {"no_account", {OwnerKind::Unnamed, ""}, NotChecked},
};

class FileOwnerVerdict : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(FileOwnerVerdict, OfTheLogOfPc0002) {
  const OwnerCase& c = GetParam();
  EXPECT_EQ(JudgeOwner(c.owner, "PC-0002"), c.verdict) << c.owner.account;
}

INSTANTIATE_TEST_SUITE_P(Owners, FileOwnerVerdict, ::testing::ValuesIn(OwnerCases), CaseName());

}  // namespace
