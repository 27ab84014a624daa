/*
 * Judges what a log file's owner says about the machine whose log it is. An administrator vouches
 * for the file; an account ending in $ is reduced to its machine name and compared without letter
 * case; any other owner leaves the file unchecked.
 */
#include "report/file_owner.h"

#include <algorithm>

namespace {

// Only A to Z are folded; other bytes must match exactly.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

}  // namespace

std::string_view MachineOfAccount(std::string_view account) {
  // DOMAIN\NAME$ as Windows and winbind give it; NAME$@realm as sssd does.
  if (const std::size_t domain_end = account.rfind('\\'); domain_end != std::string_view::npos) {
    // rfind keeps only what follows the last backslash: "A\B\PC$" becomes "PC$".
    account.remove_prefix(domain_end + 1);
  }
  if (const std::size_t realm = account.find('@'); realm != std::string_view::npos) {
    account = account.substr(0, realm);
  }
  // A lone "$" is rejected, so "CORP\PC-0021$" gives "PC-0021" but "$" gives empty.
  if (account.size() < 2 || account.back() != '$') return {};
  account.remove_suffix(1);
  return account;
}

OwnerVerdict JudgeOwner(const FileOwner& owner, std::string_view machine) {
  if (owner.kind == OwnerKind::Administrator) return OwnerVerdict::MachineOrAdministrator;
  if (owner.kind == OwnerKind::Unnamed) return OwnerVerdict::NotChecked;
  const std::string_view owners_machine = MachineOfAccount(owner.account);
  // An account without a trailing $ is no machine's, so it says nothing either way.
  if (owners_machine.empty()) return OwnerVerdict::NotChecked;
  return SameName(owners_machine, machine) ? OwnerVerdict::MachineOrAdministrator
                                           : OwnerVerdict::AnotherMachine;
}
