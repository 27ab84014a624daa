// Power cuts: when the power goes, and what the disk keeps of a run (the
// crash model is described in simulated_windows_control.h). Every byte the
// program writes reaches the host file at once; the ranges not yet flushed
// are noted here, and a power cut turns them into zeros.

#include <fcntl.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "simulated_windows/simulated_state.h"

namespace sim {

void NoteWritten(const std::filesystem::path& host_path, off_t offset, off_t length) {
  if (length > 0) State().unflushed[host_path].emplace_back(offset, length);
}

void NoteDurable(const std::filesystem::path& host_path) {
  State().unflushed.erase(host_path);
}

void NoteRenamed(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto& unflushed = State().unflushed;
  unflushed.erase(to);
  auto moved = unflushed.extract(from);
  if (moved) {
    moved.key() = to;
    unflushed.insert(std::move(moved));
  }
}

void CutPowerAfterCall(int calls) {
  State().power_cut_after = calls;
}

void LosePower() {
  Platform& p = State();
  CloseOpenFiles();
  p.held_elsewhere.clear();
  for (const auto& [host_path, ranges] : p.unflushed) {
    const int descriptor = ::open(host_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) continue;
    for (const auto& [offset, length] : ranges) {
      const std::vector<char> zeros(static_cast<std::size_t>(length), '\0');
      if (::pwrite(descriptor, zeros.data(), zeros.size(), offset) < 0) break;
    }
    ::close(descriptor);
  }
  p.unflushed.clear();
  p.power_cut_after = -1;
}

}  // namespace sim
