/*
 * Finds the owner of an open file on POSIX systems. fstat gives the owning uid, and uid 0 is
 * reported as the administrator root. Any other uid is looked up once in the user database and
 * cached in `known.by_id` under its decimal text.
 */
#include <errno.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "report/file_owner.h"

namespace {

// The user's name from the user database (files, LDAP, winbind, sssd); empty
// when it has none.
std::string UserName(uid_t uid) {
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r fails with ERANGE while the buffer is too small, so the buffer doubles until it
  // reaches 1 MiB; past that, the name comes back empty.
  while (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  return found != nullptr ? std::string(found->pw_name) : std::string();
}

}  // namespace

FileOwner OwnerOfOpenFile(std::FILE* file, KnownOwners& known) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0) return {};
  if (status.st_uid == 0) return {OwnerKind::Administrator, "root"};
  const auto [at, added] = known.by_id.try_emplace(std::to_string(status.st_uid));
  if (added) {
    const std::string name = UserName(status.st_uid);
    // An unknown uid is cached as an empty FileOwner, so it is not looked up again.
    at->second = name.empty() ? FileOwner{} : FileOwner{OwnerKind::Account, name};
  }
  return at->second;
}
