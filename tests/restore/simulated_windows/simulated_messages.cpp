// The message calls: the system's texts for error codes with FormatMessageA
// and LocalFree (kernel32), and the message boxes (user32).

#include <cstring>

#include "simulated_windows/simulated_state.h"

namespace sim {

// The system's texts for the codes the restore tool can meet, as Windows
// delivers them: one line ended by a carriage return and a line feed.
std::map<DWORD, std::string> SystemMessageTexts() {
  return {
      {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
      {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
      {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command.\r\n"},
      {ERROR_WRITE_FAULT, "The system cannot write to the specified device.\r\n"},
      {ERROR_SHARING_VIOLATION,
       "The process cannot access the file because it is being used by another process.\r\n"},
      {ERROR_WRONG_DISK,
       "The wrong diskette is in the drive.\r\n"
       "Insert %2 (Volume Serial Number: %3) into drive %1.\r\n"},
      {ERROR_FILE_EXISTS, "The file exists.\r\n"},
      {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
      {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
      {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
      {ERROR_INVALID_NAME,
       "The filename, directory name, or volume label syntax is incorrect.\r\n"},
      {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long.\r\n"},
      {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists.\r\n"},
  };
}

void FreeAllocations() {
  for (void* block : State().allocations) delete[] static_cast<char*>(block);
  State().allocations.clear();
}

}  // namespace sim

namespace {

// An insert sequence, %1 to %99, in a message text.
bool HasInserts(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') return true;
  }
  return false;
}

}  // namespace

DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id, LPSTR buffer,
                     DWORD size, VaListPointer arguments) {
  sim::Platform& p = sim::State();
  p.format_message_calls.push_back(
      {flags, source != nullptr, message_id, language_id, size, arguments != nullptr});
  if (sim::RecordThenFault(sim::Call::FormatMessageA)) return 0;
  constexpr DWORD Modelled = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER;
  if ((flags & Modelled) != Modelled) return sim::FailWith(ERROR_INVALID_PARAMETER, DWORD{0});
  const auto found = p.message_texts.find(message_id);
  if (found == p.message_texts.end()) return sim::FailWith(ERROR_MR_MID_NOT_FOUND, DWORD{0});

  const std::string& text = found->second;
  // Unless told to leave insert sequences as they stand, the lookup fills
  // them from the argument list: with none passed, Windows reads through a
  // null pointer. Inserts are not filled here; with IGNORE_INSERTS they stay.
  if ((flags & FORMAT_MESSAGE_IGNORE_INSERTS) == 0 && arguments == nullptr && HasInserts(text)) {
    ++p.missing_argument_reads;
    return sim::FailWith(ERROR_INVALID_PARAMETER, DWORD{0});
  }
  char* block = new char[text.size() + 1];
  std::memcpy(block, text.c_str(), text.size() + 1);
  p.allocations.insert(block);
  *reinterpret_cast<char**>(buffer) = block;
  return static_cast<DWORD>(text.size());
}

HLOCAL LocalFree(HLOCAL memory) {
  sim::Record(sim::Call::LocalFree);
  if (memory == nullptr) return nullptr;
  sim::Platform& p = sim::State();
  if (p.allocations.erase(memory) == 0) {
    ++p.bad_frees;
    return sim::FailWith(ERROR_INVALID_HANDLE, memory);
  }
  delete[] static_cast<char*>(memory);
  return nullptr;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  auto& boxes = sim::State().message_boxes;
  boxes.push_back({owner, text, caption, type, false});
  if (sim::RecordThenFault(sim::Call::MessageBoxA)) return 0;
  boxes.back().shown = true;
  return IDOK;
}
