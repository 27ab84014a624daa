#include <aclapi.h>
#include <io.h>
#include <windows.h>

#include <vector>

#include "report/file_owner.h"

namespace {

// The SIDs of administrators, as their bytes: the Administrators group
// (S-1-5-32-544), which a member of it creating a file on Windows 2000 makes
// the owner, and SYSTEM (S-1-5-18), the file server's own system and its
// services, which need no share to write there and never stand for a machine
// writing over the network (that is DOMAIN\NAME$).
constexpr BYTE AdministratorsSid[] = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0};
constexpr BYTE SystemSid[] = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};

bool IsSid(const std::string& sid, const BYTE* bytes, std::size_t size) {
  return sid == std::string(reinterpret_cast<const char*>(bytes), size);
}

std::string Utf8(const std::vector<wchar_t>& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), -1, out.data(), size, nullptr, nullptr);
  out.pop_back();  // the NUL
  return out;
}

// DOMAIN\NAME, or NAME where the account has no domain; empty when the SID
// names no account that the system (or its domain) knows.
std::string AccountName(PSID sid) {
  DWORD name_size = 256;
  DWORD domain_size = 256;
  std::vector<wchar_t> name(name_size);
  std::vector<wchar_t> domain(domain_size);
  SID_NAME_USE use;
  if (!LookupAccountSidW(nullptr, sid, name.data(), &name_size, domain.data(), &domain_size,
                         &use)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    name.resize(name_size);
    domain.resize(domain_size);
    if (!LookupAccountSidW(nullptr, sid, name.data(), &name_size, domain.data(), &domain_size,
                           &use)) {
      return {};
    }
  }
  const std::string account = Utf8(name);
  if (account.empty() || domain[0] == L'\0') return account;
  return Utf8(domain) + '\\' + account;
}

FileOwner OwnerOfSid(PSID sid, const std::string& bytes) {
  if (IsSid(bytes, AdministratorsSid, sizeof AdministratorsSid) ||
      IsSid(bytes, SystemSid, sizeof SystemSid)) {
    return {OwnerKind::Administrator, AccountName(sid)};
  }
  const std::string account = AccountName(sid);
  return account.empty() ? FileOwner{} : FileOwner{OwnerKind::Account, account};
}

}  // namespace

FileOwner OwnerOfOpenFile(std::FILE* file, KnownOwners& known) {
  PSID sid = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), SE_FILE_OBJECT,
                      OWNER_SECURITY_INFORMATION, &sid, nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  FileOwner owner;
  if (sid != nullptr && IsValidSid(sid)) {
    const std::string bytes(static_cast<const char*>(sid), GetLengthSid(sid));
    const auto [at, added] = known.by_id.try_emplace(bytes);
    if (added) at->second = OwnerOfSid(sid, bytes);
    owner = at->second;
  }
  LocalFree(descriptor);
  return owner;
}
