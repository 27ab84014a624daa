#pragma once

// Who owns a log file, and what that says of its lines. A machine writes its
// folder's file, NAME.log, over the network as its own account, NAME$; where
// the folder lets machines create files, the creator becomes the owner, so a
// file owned by another machine's account was made by that machine, not by
// NAME, and no line in it is NAME's run. A file owned by NAME$ or by an
// administrator is read. Any other owner (a copy of the logs owned by the
// user who made it, a share that maps no accounts) says nothing either way.
//
// The owner is taken from the file once opened, so a file swapped after the
// listing is judged by what is read. One implementation a platform, chosen by
// CMake: file_owner_posix.cpp (fstat, getpwuid_r: root is the administrator;
// a share mounted with machine accounts mapped to users names them NAME$) and
// file_owner_windows.cpp (GetSecurityInfo, LookupAccountSidW: the
// Administrators group or SYSTEM; DOMAIN\NAME$).

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

enum class OwnerKind {
  Administrator,  // root; the Administrators group or SYSTEM
  Account,        // an account the system names
  Unnamed         // the system tells no owner, or none by name
};

struct FileOwner {
  OwnerKind kind = OwnerKind::Unnamed;
  std::string account;  // as the system names it, with its domain where it gives one
};

// The owners already looked up in this run, by the system's id of the owner
// (its uid, its SID), so that a folder of many files owned by a few accounts
// asks the system once for each account.
struct KnownOwners {
  std::unordered_map<std::string, FileOwner> by_id;
};

// The open file's owner.
FileOwner OwnerOfOpenFile(std::FILE* file, KnownOwners& known);

enum class OwnerVerdict {
  MachineOrAdministrator,  // the file's own machine's account, or an administrator
  AnotherMachine,          // the account of another machine
  NotChecked               // an owner that neither vouches for the file nor speaks against it
};

// The machine whose account the account is: "DOMAIN\NAME$", "NAME$" and
// "NAME$@realm" are NAME's; empty for an account that is no machine's (no $
// at its end).
std::string_view MachineOfAccount(std::string_view account);

// What the owner says of the log of the machine (NAME of NAME.log); machine
// names are compared without letter case.
OwnerVerdict JudgeOwner(const FileOwner& owner, std::string_view machine);
