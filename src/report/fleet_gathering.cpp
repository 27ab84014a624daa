#include "report/fleet_gathering.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>

namespace {

constexpr char LowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerCase(a[i]) != LowerCase(b[i])) return false;
  }
  return true;
}

std::uint64_t RotateLeft(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

// SipHash-1-3 of the name in lower case, under the table's key.
std::uint64_t NameHash(const NameHashKey& key, std::string_view name) {
  std::uint64_t v0 = key.k0 ^ 0x736f6d6570736575u;
  std::uint64_t v1 = key.k1 ^ 0x646f72616e646f6du;
  std::uint64_t v2 = key.k0 ^ 0x6c7967656e657261u;
  std::uint64_t v3 = key.k1 ^ 0x7465646279746573u;
  const auto round = [&] {
    v0 += v1;
    v1 = RotateLeft(v1, 13) ^ v0;
    v0 = RotateLeft(v0, 32);
    v2 += v3;
    v3 = RotateLeft(v3, 16) ^ v2;
    v0 += v3;
    v3 = RotateLeft(v3, 21) ^ v0;
    v2 += v1;
    v1 = RotateLeft(v1, 17) ^ v2;
    v2 = RotateLeft(v2, 32);
  };
  const auto absorb = [&](std::uint64_t word) {
    v3 ^= word;
    round();
    v0 ^= word;
  };
  std::uint64_t word = 0;
  std::size_t i = 0;
  for (; i < name.size(); ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(LowerCase(name[i]))} << (8 * (i % 8));
    if (i % 8 == 7) {
      absorb(word);
      word = 0;
    }
  }
  absorb(word | (std::uint64_t{name.size() & 0xFF} << 56));
  v2 ^= 0xFF;
  round();
  round();
  round();
  return v0 ^ v1 ^ v2 ^ v3;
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
  fleet.slots.assign(old.empty() ? 16 : old.size() * 2, MachineSlot{});
  const std::size_t mask = fleet.slots.size() - 1;
  for (const MachineSlot& slot : old) {
    if (slot.index_plus_one == 0) continue;
    std::size_t at = static_cast<std::size_t>(slot.hash) & mask;
    while (fleet.slots[at].index_plus_one != 0) at = (at + 1) & mask;
    fleet.slots[at] = slot;
  }
}

// The machine of that name, added with no runs when it is new.
MachineState& MachineNamed(FleetState& fleet, std::string_view name, std::uint64_t hash) {
  if ((fleet.machines.size() + 1) * 2 > fleet.slots.size()) Grow(fleet);
  MachineSlot& slot = fleet.slots[SlotOf(fleet, hash, name)];
  if (slot.index_plus_one == 0) {
    slot.hash = hash;
    MachineState& machine = fleet.machines.emplace_back();
    machine.key = LowerCaseName(name);
    slot.index_plus_one = static_cast<std::uint32_t>(fleet.machines.size());
  }
  return fleet.machines[slot.index_plus_one - 1];
}

// The machine of that name, or null.
const MachineState* FindMachine(const FleetState& fleet, std::string_view name) {
  if (fleet.slots.empty()) return nullptr;
  const MachineSlot& slot = fleet.slots[SlotOf(fleet, NameHash(fleet.key, name), name)];
  return slot.index_plus_one == 0 ? nullptr : &fleet.machines[slot.index_plus_one - 1];
}

}  // namespace

std::string LowerCaseName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = LowerCase(c);
  return lower;
}

NameHashKey DrawNameHashKey() {
  // The system's random source is asked once a run (it costs a file open on
  // some systems, and a run makes a table per file); each table's key follows
  // from that seed and the table's number through splitmix64, so every table
  // has a key of its own that no log's author can know.
  static const std::uint64_t RunSeed = [] {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ std::uint64_t{device()};
  }();
  static std::atomic<std::uint64_t> draws{0};
  const auto next = [] {
    std::uint64_t z = RunSeed + 0x9E3779B97F4A7C15 * (draws.fetch_add(1) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  };
  const std::uint64_t k0 = next();
  return NameHashKey{k0, next()};
}

bool GatherRun(FleetState& file, std::string_view file_machine, const log_format::LogRecord& record,
               std::string_view line, std::int64_t effect_day) {
  const std::string_view name = record.fields[log_format::ComputerField];
  if (!file_machine.empty() && !SameIgnoringCase(name, file_machine)) return false;
  MachineState& machine = MachineNamed(file, name, NameHash(file.key, name));
  ++machine.runs;
  if (machine.runs == 1 || ReplacesRun(record.outcome, machine.outcome, true)) {
    // A longer line gets a string of its own size: assigned, the string
    // would double its room, and a machine whose later runs say a little more
    // would keep up to twice its line.
    if (line.size() > machine.line.capacity()) {
      machine.line = std::string(line);
    } else {
      machine.line.assign(line);
    }
    machine.moment = record.time.seconds;
    machine.outcome = record.outcome;
    for (std::size_t i = 0; i < machine.field_ends.size(); ++i) {
      const std::string_view field = record.fields[i];
      machine.field_ends[i] = static_cast<std::uint16_t>(field.data() + field.size() - line.data());
    }
    const int offset = file.clock.offset_minutes;
    RecordLatestRun(machine.history, {effect_day, machine.moment, machine.outcome}, offset);
  }
  return true;
}

void MergeFileRuns(FleetState& fleet, FleetState& file) {
  for (MachineState& run : file.machines) {
    MachineState& machine = MachineNamed(fleet, run.key, NameHash(fleet.key, run.key));
    const bool first = machine.runs == 0;
    machine.runs += run.runs;
    MergeHistory(machine.history, run.history, fleet.clock.offset_minutes);
    if (first || ReplacesRun(run.outcome, machine.outcome, run.moment >= machine.moment)) {
      machine.line = std::move(run.line);
      machine.moment = run.moment;
      machine.outcome = run.outcome;
      machine.field_ends = run.field_ends;
    }
  }
  file.machines.clear();
  file.slots.clear();
}

std::vector<UnseenMachine> UnseenMachines(const FleetState& fleet,
                                          std::vector<std::string> expected) {
  std::vector<UnseenMachine> unseen;
  unseen.reserve(expected.size());
  for (std::string& name : expected) {
    if (FindMachine(fleet, name) == nullptr) {
      unseen.push_back(UnseenMachine{LowerCaseName(name), std::move(name)});
    }
  }
  // Each name once, where the list first gives it: the places sorted by key
  // and place, and a place whose key the one before it has dropped. A set of
  // the keys seen so far would cost a node a name, more than the names
  // themselves for a list of millions.
  std::vector<std::size_t> places(unseen.size());
  std::iota(places.begin(), places.end(), std::size_t{0});
  std::sort(places.begin(), places.end(), [&unseen](std::size_t a, std::size_t b) {
    const int order = unseen[a].key.compare(unseen[b].key);
    return order != 0 ? order < 0 : a < b;
  });
  std::vector<bool> repeated(unseen.size());
  for (std::size_t i = 1; i < places.size(); ++i) {
    repeated[places[i]] = unseen[places[i]].key == unseen[places[i - 1]].key;
  }
  // remove_if looks at each machine in its place before it moves any there.
  std::erase_if(unseen, [&](const UnseenMachine& machine) {
    return repeated[static_cast<std::size_t>(&machine - unseen.data())];
  });
  return unseen;
}

std::vector<bool> ListedMachines(const FleetState& fleet,
                                 const std::vector<std::string>& expected) {
  std::vector<bool> listed(fleet.machines.size(), false);
  for (const std::string& name : expected) {
    const MachineState* const machine = FindMachine(fleet, name);
    if (machine != nullptr)
      listed[static_cast<std::size_t>(machine - fleet.machines.data())] = true;
  }
  return listed;
}
