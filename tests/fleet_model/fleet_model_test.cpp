// The fleet model at small scale: every machine's line is written or given
// up, the folder never contends, and the jittered backoff behaves as the
// product's rule promises against a busy log.

#include "fleet_model/fleet_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "restore/log_backoff.h"

namespace {

using fleet::Form;
using fleet::Micros;
using fleet::Setting;

constexpr Micros Lan = 1'000;
constexpr Micros Wan = 70'000;
constexpr Micros Minute = 60'000'000;
constexpr Micros Second = 1'000'000;
constexpr Micros Cap = Micros{BackoffCap} * 1000;
// A run reads its tick count in whole milliseconds, so a budget may be found
// spent up to a millisecond early.
constexpr Micros TickStep = 1'000;

Micros Budget(Form form) {
  return form == Form::Jitter60 ? 60 * Second : Micros{LogWaitBudget} * 1000;
}

Setting Fleet(std::uint32_t machines, Micros round_trip, Form form) {
  Setting setting;
  setting.machines = machines;
  setting.round_trip = round_trip;
  setting.window = Minute;
  setting.form = form;
  return setting;
}

std::string Name(const Setting& setting) {
  return std::to_string(setting.machines) +
         " machines, r = " + std::to_string(setting.round_trip / 1000) + " ms, " +
         std::string(fleet::FormName(setting.form));
}

std::vector<Setting> SmallFleets() {
  std::vector<Setting> settings;
  for (const std::uint32_t machines : {100u, 1'000u}) {
    for (const Micros round_trip : {Lan, Wan}) {
      for (const Form form : fleet::AllForms) settings.push_back(Fleet(machines, round_trip, form));
    }
  }
  return settings;
}

// One machine that starts at 0 and, at its first attempt, finds the log held
// by someone else for `held_for` more.
Setting OneMachineAgainstAHeldLog(Form form, Micros round_trip, Micros held_for,
                                  std::uint32_t number) {
  Setting setting = Fleet(1, round_trip, form);
  setting.window = 0;
  setting.held_until =
      fleet::RequestsBeforeOpen(form) * (round_trip + setting.server_time) + held_for;
  setting.first_number = number;
  setting.record_pauses = true;
  return setting;
}

TEST(FleetModel, EveryLineIsWrittenOrGivenUpAndTheFiguresAddUp) {
  for (const Setting& setting : SmallFleets()) {
    SCOPED_TRACE(Name(setting));
    const fleet::FleetOutcome outcome = fleet::RunFleet(setting);
    const Micros request_time = setting.round_trip + setting.server_time;
    const std::uint32_t before_open = fleet::RequestsBeforeOpen(setting.form);
    EXPECT_EQ(outcome.written + outcome.lost, setting.machines);

    std::uint64_t requests = 0;
    std::uint64_t written = 0;
    Micros last_request = 0;
    std::vector<Micros> waits;
    for (const fleet::MachineOutcome& machine : outcome.machines) {
      ASSERT_GE(machine.start, 0);
      ASSERT_LE(machine.start, setting.window);
      ASSERT_GE(machine.attempts, 1u);
      requests += machine.requests;
      if (machine.written_at >= 0) {
        ++written;
        EXPECT_EQ(machine.gave_up_at, -1);
        // One refused open per failed attempt, then the append's 4 requests.
        EXPECT_EQ(machine.requests, before_open + machine.attempts + 3);
        EXPECT_GE(machine.written_at - machine.start, fleet::HoldTime(setting));
        waits.push_back(machine.written_at - machine.start);
        last_request = std::max(last_request, machine.written_at - request_time);
      } else {
        EXPECT_EQ(machine.requests, before_open + machine.attempts);
        // Given up after 601 attempts, or once the budget has passed since
        // the first refusal came back.
        if (setting.form == Form::OldFixed) {
          EXPECT_EQ(machine.attempts, 601u);
        } else {
          const Micros first_refusal = machine.start + (before_open + 1) * request_time;
          EXPECT_GE(machine.gave_up_at - first_refusal, Budget(setting.form) - TickStep);
          EXPECT_LE(machine.gave_up_at - first_refusal, Budget(setting.form) + Cap + request_time);
        }
        last_request = std::max(last_request, machine.gave_up_at - request_time);
      }
    }
    EXPECT_EQ(written, outcome.written);

    // One writer at a time: on a shared log, the holds (open to close) of
    // the lines written never overlap.
    if (!fleet::OwnFile(setting.form)) {
      std::vector<Micros> ends;
      for (const fleet::MachineOutcome& machine : outcome.machines) {
        if (machine.written_at >= 0) ends.push_back(machine.written_at);
      }
      std::sort(ends.begin(), ends.end());
      for (std::size_t i = 1; i < ends.size(); ++i) {
        ASSERT_GE(ends[i] - ends[i - 1], fleet::HoldTime(setting)) << "line " << i;
      }
    }
    EXPECT_EQ(requests, outcome.total_requests);

    // The busiest second holds no more than all requests, and no fewer than
    // their average over the seconds they fall in.
    const auto seconds = static_cast<std::uint64_t>(last_request / Second + 1);
    EXPECT_LE(outcome.peak_requests_per_second, outcome.total_requests);
    EXPECT_GE(outcome.peak_requests_per_second * seconds, outcome.total_requests);

    // The 99th percentile by nearest rank: at least 99 % of the waits are at
    // most it, fewer than 99 % are below it.
    ASSERT_FALSE(waits.empty());
    const auto at_most = std::count_if(waits.begin(), waits.end(),
                                       [&](Micros wait) { return wait <= outcome.p99_wait; });
    const auto below = std::count_if(waits.begin(), waits.end(),
                                     [&](Micros wait) { return wait < outcome.p99_wait; });
    EXPECT_GE(static_cast<double>(at_most), 0.99 * static_cast<double>(waits.size()));
    EXPECT_LT(static_cast<double>(below), 0.99 * static_cast<double>(waits.size()));
  }
}

TEST(FleetModel, ARunThatFindsTheLogFreeMakesItsRequestsOneRoundTripApart) {
  // The shipped writer first looks at a shared file's name, to tell a file
  // from a folder; a folder named with a closing separator it takes as one
  // unasked, and the old writer opened the log at once.
  struct Free {
    Form form;
    std::uint32_t requests;
  };
  for (const Free free : {Free{Form::OldFixed, 4}, Free{Form::Jitter, 5}, Free{Form::Jitter60, 5},
                          Free{Form::Folder, 4}}) {
    for (const Micros round_trip : {Lan, Wan}) {
      const Setting setting = OneMachineAgainstAHeldLog(free.form, round_trip, 0, 0);
      SCOPED_TRACE(Name(setting));
      const fleet::FleetOutcome outcome = fleet::RunFleet(setting);
      const fleet::MachineOutcome& machine = outcome.machines.at(0);
      EXPECT_EQ(machine.attempts, 1u);
      EXPECT_EQ(machine.requests, free.requests);
      EXPECT_EQ(machine.written_at - machine.start,
                free.requests * (round_trip + setting.server_time));
    }
  }
}

TEST(FleetModel, TheFolderNeverContends) {
  for (const Micros round_trip : {Lan, Wan}) {
    for (const std::uint32_t machines : {100u, 1'000u}) {
      const Setting setting = Fleet(machines, round_trip, Form::Folder);
      SCOPED_TRACE(Name(setting));
      const fleet::FleetOutcome outcome = fleet::RunFleet(setting);
      const Micros request_time = setting.round_trip + setting.server_time;
      EXPECT_EQ(outcome.lost, 0u);
      EXPECT_EQ(outcome.total_requests, 4u * machines);
      EXPECT_EQ(outcome.p99_wait, 4 * request_time);
      // Each machine's requests go out one round trip apart from its start,
      // so the busiest second can be counted from the starts alone.
      std::map<Micros, std::uint64_t> per_second;
      for (const fleet::MachineOutcome& machine : outcome.machines) {
        ASSERT_EQ(machine.requests, 4u);  // open, lock, write, close
        ASSERT_EQ(machine.attempts, 1u);
        ASSERT_EQ(machine.written_at - machine.start, 4 * request_time);
        for (Micros k = 0; k < 4; ++k) ++per_second[(machine.start + k * request_time) / Second];
      }
      std::uint64_t peak = 0;
      for (const auto& [second, count] : per_second) peak = std::max(peak, count);
      EXPECT_EQ(outcome.peak_requests_per_second, peak);
    }
  }
}

TEST(FleetModel, AgainstTheSameBusyLogTheJitteredRetriesMakeFarFewerRequests) {
  // Logs asked for more than they can serve: over a WAN an append holds the
  // log for 282 ms, so 1,000 machines in a minute ask for nearly five times
  // its capacity; on a LAN, 1,000 machines starting within one second ask for
  // six seconds of appends.
  struct Busy {
    Micros round_trip;
    Micros window;
  };
  for (const Busy busy : {Busy{Wan, Minute}, Busy{Wan, Second}, Busy{Lan, Second}}) {
    Setting fixed_setting = Fleet(1'000, busy.round_trip, Form::OldFixed);
    fixed_setting.window = busy.window;
    Setting jitter_setting = fixed_setting;
    jitter_setting.form = Form::Jitter;
    SCOPED_TRACE("r = " + std::to_string(busy.round_trip / 1000) +
                 " ms, W = " + std::to_string(busy.window / Second) + " s");
    const fleet::FleetOutcome fixed = fleet::RunFleet(fixed_setting);
    const fleet::FleetOutcome jitter = fleet::RunFleet(jitter_setting);
    EXPECT_GT(fixed.total_requests, 10u * 1'000);  // the log was busy
    EXPECT_LT(4 * jitter.total_requests, fixed.total_requests);
    // In the busiest second too, though within a burst the first short pauses
    // knock about as often as the fixed 50 ms.
    EXPECT_LT(jitter.peak_requests_per_second, fixed.peak_requests_per_second);
  }
}

TEST(FleetModel, OneMachineWaitsOutALogHeldForSixSecondsInEightToTwentyFiveAttempts) {
  constexpr Micros Held = 6 * Second;
  for (const Micros round_trip : {Lan, Wan}) {
    for (std::uint32_t number = 0; number < 100'000; number += 997) {  // names across a fleet
      const Setting setting = OneMachineAgainstAHeldLog(Form::Jitter, round_trip, Held, number);
      SCOPED_TRACE(fleet::MachineName(number) + ", r = " + std::to_string(round_trip / 1000) +
                   " ms");
      const fleet::FleetOutcome outcome = fleet::RunFleet(setting);
      const fleet::MachineOutcome& machine = outcome.machines.at(0);
      const Micros request_time = setting.round_trip + setting.server_time;
      ASSERT_EQ(outcome.written, 1u);
      EXPECT_GE(machine.attempts, 8u);
      EXPECT_LE(machine.attempts, 25u);
      // Written within the cap, one refused round trip and one hold of the release.
      const Micros released = setting.held_until;
      EXPECT_GE(machine.written_at, released + fleet::HoldTime(setting));
      EXPECT_LE(machine.written_at, released + Cap + request_time + fleet::HoldTime(setting));
      EXPECT_LE(machine.longest_pause, Cap);
      const std::vector<Micros>& pauses = outcome.pauses.at(0);
      ASSERT_EQ(pauses.size(), machine.attempts - 1);
      for (std::size_t k = 0; k < pauses.size(); ++k) {
        ASSERT_LE(pauses[k], Micros{LongestPause(static_cast<int>(k))} * 1000) << "pause " << k;
      }
    }
  }
  // The old fixed 50 ms pause knocked about 120 times in the same six seconds.
  const fleet::FleetOutcome old =
      fleet::RunFleet(OneMachineAgainstAHeldLog(Form::OldFixed, Lan, Held, 0));
  EXPECT_GT(old.machines.at(0).attempts, 100u);
}

TEST(FleetModel, ARunGivesUpAtItsBudget) {
  // A log held for longer than anyone waits: the fixed form stops after 601
  // attempts, the jittered ones once their budget has passed.
  constexpr Micros Held = 200 * Second;
  for (const Micros round_trip : {Lan, Wan}) {
    SCOPED_TRACE("r = " + std::to_string(round_trip / 1000) + " ms");
    const fleet::FleetOutcome fixed =
        fleet::RunFleet(OneMachineAgainstAHeldLog(Form::OldFixed, round_trip, Held, 7));
    EXPECT_EQ(fixed.lost, 1u);
    EXPECT_EQ(fixed.machines.at(0).attempts, 601u);
    for (const Form form : {Form::Jitter, Form::Jitter60}) {
      const Micros budget = Budget(form);
      const Setting setting = OneMachineAgainstAHeldLog(form, round_trip, Held, 7);
      const fleet::FleetOutcome outcome = fleet::RunFleet(setting);
      const fleet::MachineOutcome& machine = outcome.machines.at(0);
      const Micros request_time = setting.round_trip + setting.server_time;
      const Micros first_refusal = (fleet::RequestsBeforeOpen(form) + 1) * request_time;
      SCOPED_TRACE(std::string(fleet::FormName(form)));
      EXPECT_EQ(outcome.lost, 1u);
      EXPECT_GE(machine.gave_up_at - first_refusal, budget - TickStep);
      EXPECT_LE(machine.gave_up_at - first_refusal, budget + Cap + request_time);
    }
  }
}

TEST(FleetModel, MachinesWithOtherNamesDrawOtherPauses) {
  // Two machines that start together against a held log, so that their ticks
  // at the first refusal are the same: only their names tell them apart.
  Setting setting = OneMachineAgainstAHeldLog(Form::Jitter, Lan, 6 * Second, 1'000);
  setting.machines = 2;
  const fleet::FleetOutcome outcome = fleet::RunFleet(setting);
  const std::vector<Micros>& first = outcome.pauses.at(0);
  const std::vector<Micros>& second = outcome.pauses.at(1);
  const std::size_t shared = std::min(first.size(), second.size());
  ASSERT_GE(shared, 5u);
  EXPECT_NE(std::vector<Micros>(first.begin(), first.begin() + 5),
            std::vector<Micros>(second.begin(), second.begin() + 5));
  EXPECT_EQ(outcome.written, 2u);
}

}  // namespace
