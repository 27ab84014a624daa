#pragma once

// A discrete-event model of a fleet appending to its log on a file server.
//
// N machines start their run at times drawn evenly from [0, window]. Every
// request a run makes (the look at the log's name where its form makes one,
// open, lock, write, close) takes a round trip on the link and `server_time` at the server:
// round_trip + server_time from sending it to its answer. An open that succeeds holds the log until
// the close has come back, 4 requests later; an open made while the log is held is refused (a
// sharing violation) and costs that one request. The request is seen at the server the moment it is
// sent: every machine has the same link, so this shifts all server times alike and changes no
// order.
//
// Not modelled: queueing at the server (every request takes server_time,
// however many arrive together), SMB oplocks and their breaks, the lock on the
// byte past the end (counted as the append's second request, never refused:
// the share mode already keeps writers apart; its unlock and the move to the
// file's end are folded into the close and the write), and retries made by
// the server or the link. The lines are counted, not written.

#include <cstdint>
#include <vector>

#include "fleet_model/log_forms.h"

namespace fleet {

struct Setting {
  std::uint32_t machines = 100;
  Micros round_trip = 1'000;           // r: 1 ms on a LAN, 70 ms over a WAN
  Micros server_time = 500;            // s: the server's time for one request
  Micros window = 60'000'000;          // W: starts drawn evenly from [0, W]
  Form form = Form::Jitter;            // the shipped writer on a shared file
  std::uint64_t boot_seed = 20261213;  // the draw of the start times
  Micros held_until = 0;               // someone else holds the shared log until then
  std::uint32_t first_number = 0;      // machine i is named MachineName(first_number + i)
  bool record_pauses = false;          // keep every machine's pauses in the outcome
};

inline constexpr std::uint32_t RequestsOfAnAppend = 4;  // open, lock, write, close

// A machine's tick count when its run starts; the tick when a refusal comes
// back is this plus the time since the start, in whole milliseconds.
inline constexpr DWORD StartTick = 45'000;

struct MachineOutcome {
  Micros start = 0;
  Micros written_at = -1;      // when the close came back; -1 when the line was given up
  Micros gave_up_at = -1;      // when the last refusal came back, if the line was given up
  std::uint32_t attempts = 0;  // opens of the log
  std::uint32_t requests = 0;  // all requests at the server
  Micros longest_pause = 0;
};

struct FleetOutcome {
  std::vector<MachineOutcome> machines;
  std::vector<std::vector<Micros>> pauses;  // each machine's pauses, if recorded
  std::uint64_t written = 0;
  std::uint64_t lost = 0;
  Micros p99_wait = -1;  // start to line written, over the lines written; -1 when none
  std::uint64_t peak_requests_per_second = 0;  // largest count in a 1-second bucket
  std::uint64_t total_requests = 0;
  std::uint64_t events = 0;
};

// What the event queue can number and time: up to 16,777,215 machines, and
// times below 2^40 microseconds (12 days).
inline constexpr std::uint32_t MaxMachines = (1u << 24) - 1;
inline constexpr Micros MaxWindow = Micros{24} * 3600 * 1'000'000;
inline constexpr Micros MaxRoundTrip = 10'000'000;

// The time one append holds the log: 4 · (r + s).
Micros HoldTime(const Setting& setting);

// Plays the setting through; throws std::out_of_range for a setting past the
// limits above.
FleetOutcome RunFleet(const Setting& setting);

}  // namespace fleet
