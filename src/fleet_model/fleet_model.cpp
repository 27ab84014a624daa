#include "fleet_model/fleet_model.h"

#include <algorithm>
#include <stdexcept>

namespace fleet {

namespace {

// The pending events, one per machine still trying: the time of its next
// request and its number in one key, so that the earliest comes first and, at
// equal times, the lower machine number. A binary heap whose top is replaced
// in place: most events put their machine back in the queue.
constexpr int MachineBits = 24;
constexpr std::uint64_t MachineMask = (std::uint64_t{1} << MachineBits) - 1;

std::uint64_t EventKey(Micros time, std::uint32_t machine) {
  return static_cast<std::uint64_t>(time) << MachineBits | machine;
}
Micros EventTime(std::uint64_t key) {
  return static_cast<Micros>(key >> MachineBits);
}
std::uint32_t EventMachine(std::uint64_t key) {
  return static_cast<std::uint32_t>(key & MachineMask);
}

void SiftDown(std::vector<std::uint64_t>& heap, std::size_t at) {
  const std::uint64_t key = heap[at];
  const std::size_t size = heap.size();
  for (;;) {
    std::size_t child = 2 * at + 1;
    if (child >= size) break;
    if (child + 1 < size && heap[child + 1] < heap[child]) ++child;
    if (heap[child] >= key) break;
    heap[at] = heap[child];
    at = child;
  }
  heap[at] = key;
}

void MakeHeap(std::vector<std::uint64_t>& heap) {
  for (std::size_t at = heap.size() / 2; at-- > 0;) SiftDown(heap, at);
}

void ReplaceTop(std::vector<std::uint64_t>& heap, std::uint64_t key) {
  heap.front() = key;
  SiftDown(heap, 0);
}

void PopTop(std::vector<std::uint64_t>& heap) {
  heap.front() = heap.back();
  heap.pop_back();
  if (!heap.empty()) SiftDown(heap, 0);
}

// splitmix64: the start times are the same on every run and every compiler.
std::uint64_t NextDraw(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Requests counted in 1-second buckets of their time at the server.
struct RequestTally {
  std::vector<std::uint64_t> per_second;
  std::uint64_t total = 0;
};

void CountRequest(RequestTally& tally, MachineOutcome& machine, Micros at) {
  const auto second = static_cast<std::size_t>(at / 1'000'000);
  if (second >= tally.per_second.size()) tally.per_second.resize(second + 1024, 0);
  ++tally.per_second[second];
  ++tally.total;
  ++machine.requests;
}

// The nearest-rank 99th percentile.
Micros Percentile99(std::vector<Micros> waits) {
  if (waits.empty()) return -1;
  const std::size_t rank = (waits.size() * 99 + 99) / 100;  // ceil(0.99 n)
  const auto at = waits.begin() + static_cast<std::ptrdiff_t>(rank - 1);
  std::nth_element(waits.begin(), at, waits.end());
  return *at;
}

}  // namespace

Micros HoldTime(const Setting& setting) {
  return RequestsOfAnAppend * (setting.round_trip + setting.server_time);
}

FleetOutcome RunFleet(const Setting& setting) {
  if (setting.machines > MaxMachines || setting.window > MaxWindow ||
      setting.round_trip + setting.server_time > MaxRoundTrip || setting.held_until > MaxWindow) {
    throw std::out_of_range("fleet setting past the model's limits");
  }
  const Micros request_time = setting.round_trip + setting.server_time;
  const Micros hold = HoldTime(setting);
  const bool own_file = OwnFile(setting.form);
  const std::uint32_t before_open = RequestsBeforeOpen(setting.form);

  FleetOutcome outcome;
  outcome.machines.resize(setting.machines);
  if (setting.record_pauses) outcome.pauses.resize(setting.machines);
  std::vector<LogRetry> retries(setting.machines);
  RequestTally tally;
  std::vector<Micros> waits;
  waits.reserve(setting.machines);

  std::vector<std::uint64_t> events;
  events.reserve(setting.machines);
  std::uint64_t draw_state = setting.boot_seed;
  for (std::uint32_t i = 0; i < setting.machines; ++i) {
    const auto span = static_cast<std::uint64_t>(setting.window) + 1;
    outcome.machines[i].start = static_cast<Micros>(NextDraw(draw_state) % span);
    events.push_back(EventKey(outcome.machines[i].start, i));
  }
  MakeHeap(events);

  Micros log_free_at = setting.held_until;  // the shared log
  while (!events.empty()) {
    const Micros time = EventTime(events.front());
    const std::uint32_t index = EventMachine(events.front());
    ++outcome.events;
    MachineOutcome& machine = outcome.machines[index];
    // A run's first event is its start: it makes its requests before the
    // open, and the open is an event of its own, one round trip after each.
    if (machine.requests == 0 && before_open > 0) {
      for (std::uint32_t k = 0; k < before_open; ++k) {
        CountRequest(tally, machine, time + k * request_time);
      }
      ReplaceTop(events, EventKey(time + before_open * request_time, index));
      continue;
    }
    const Micros open_at = time;
    ++machine.attempts;
    CountRequest(tally, machine, open_at);
    if (own_file || open_at >= log_free_at) {
      for (std::uint32_t k = 1; k < RequestsOfAnAppend; ++k) {
        CountRequest(tally, machine, open_at + k * request_time);
      }
      if (!own_file) log_free_at = open_at + hold;
      machine.written_at = open_at + hold;
      waits.push_back(machine.written_at - machine.start);
      PopTop(events);
      continue;
    }
    // Refused: the sharing violation comes back one request later, and the
    // run reads its tick count.
    LogRetry& retry = retries[index];
    const Micros refused_at = open_at + request_time;
    if (machine.attempts == 1) {
      retry = StartLogRetry(MachineName(setting.first_number + index).c_str());
    }
    const auto tick = StartTick + static_cast<DWORD>((refused_at - machine.start) / 1000);
    const std::optional<Micros> pause = PauseAfterRefusal(setting.form, retry, tick);
    if (!pause) {  // the line is given up
      machine.gave_up_at = refused_at;
      PopTop(events);
      continue;
    }
    machine.longest_pause = std::max(machine.longest_pause, *pause);
    if (setting.record_pauses) outcome.pauses[index].push_back(*pause);
    ReplaceTop(events, EventKey(refused_at + *pause, index));
  }

  outcome.written = waits.size();
  outcome.lost = setting.machines - outcome.written;
  outcome.p99_wait = Percentile99(std::move(waits));
  outcome.total_requests = tally.total;
  for (const std::uint64_t count : tally.per_second) {
    outcome.peak_requests_per_second = std::max(outcome.peak_requests_per_second, count);
  }
  return outcome;
}

}  // namespace fleet
