/*
 * Keeps each machine's latest run in a vector, found through an open-addressing table of
 * lower-cased name hashes with linear probing. AddRun grows the table, claims a slot for a new
 * name, then decides whether the run replaces the kept line. FindMachine walks the same probes
 * without inserting.
 */
#include "report/fleet_state.h"

namespace {

char LowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// FNV-1a over the name in lower case.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(LowerCase(c));
    hash *= 1099511628211u;
  }
  return hash;
}

bool SameName(std::string_view key, std::string_view name) {
  if (key.size() != name.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] != LowerCase(name[i])) return false;
  }
  return true;
}

// The slot that holds the name, or the empty slot where it would go.
std::size_t SlotOf(const FleetState& fleet, std::uint64_t hash, std::string_view name) {
  // The mask works because the size is a power of two. The probe ends because the table stays at
  // most half full, so an empty slot always exists.
  const std::size_t mask = fleet.slots.size() - 1;
  for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
    const MachineSlot& slot = fleet.slots[at];
    if (slot.index_plus_one == 0) return at;
    if (slot.hash == hash && SameName(fleet.machines[slot.index_plus_one - 1].key, name)) {
      return at;
    }
  }
}

void Grow(FleetState& fleet) {
  std::vector<MachineSlot> old = std::move(fleet.slots);
  // Slots are reinserted by their stored hash alone: the names are distinct, so none need
  // comparing.
  fleet.slots.assign(old.empty() ? 1024 : old.size() * 2, MachineSlot{});
  const std::size_t mask = fleet.slots.size() - 1;
  for (const MachineSlot& slot : old) {
    if (slot.index_plus_one == 0) continue;
    std::size_t at = static_cast<std::size_t>(slot.hash) & mask;
    while (fleet.slots[at].index_plus_one != 0) at = (at + 1) & mask;
    fleet.slots[at] = slot;
  }
}

}  // namespace

std::string LowerCaseName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = LowerCase(c);
  return lower;
}

void AddRun(FleetState& fleet, const LogRecord& record, std::string_view line) {
  const std::string_view name = record.fields[ComputerField];
  // Growing before the lookup keeps the slot reference below out of the discarded vector.
  if ((fleet.machines.size() + 1) * 2 > fleet.slots.size()) Grow(fleet);
  const std::uint64_t hash = NameHash(name);
  MachineSlot& slot = fleet.slots[SlotOf(fleet, hash, name)];
  if (slot.index_plus_one == 0) {
    slot.hash = hash;
    fleet.machines.push_back(MachineState{LowerCaseName(name), {}, 0, RunOutcome::Created, 0});
    slot.index_plus_one = static_cast<std::uint32_t>(fleet.machines.size());
  }
  MachineState& machine = fleet.machines[slot.index_plus_one - 1];
  ++machine.runs;
  const bool tells_state = OutcomeOf(record.outcome).tells_state;
  const bool kept_tells_state = OutcomeOf(machine.outcome).tells_state;
  const bool later = record.time.seconds >= machine.moment;
  // The first run is always kept. A state-telling run replaces a non-telling one, or any kept run
  // at an earlier or equal moment. A non-telling run replaces only a non-telling one at an earlier
  // or equal moment.
  if (machine.runs == 1 || (tells_state && (!kept_tells_state || later)) ||
      (!kept_tells_state && later)) {
    machine.line.assign(line);
    machine.moment = record.time.seconds;
    machine.outcome = record.outcome;
  }
}

const MachineState* FindMachine(const FleetState& fleet, std::string_view name) {
  if (fleet.slots.empty()) return nullptr;
  const MachineSlot& slot = fleet.slots[SlotOf(fleet, NameHash(name), name)];
  return slot.index_plus_one == 0 ? nullptr : &fleet.machines[slot.index_plus_one - 1];
}
