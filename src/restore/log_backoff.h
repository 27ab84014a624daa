#pragma once

// How long a writer that finds a shared log held waits before it tries
// again, and when it gives up: a capped exponential backoff with full jitter.
// Before attempt k (k = 0 after the first refusal) the pause is drawn evenly
// from [0, min(cap, base * 2^k)] milliseconds, so the writers that met the
// same busy moment spread out instead of knocking again together, and a
// writer never waits much longer than the cap after the log is released.
// Once LogWaitBudget milliseconds of the tick count have passed since the
// first refusal, the next refusal gives the line up: the time the first open
// took before it was refused (a slow share) is not taken from the budget.
//
// The draws come from a small generator seeded per machine (its computer name
// and the tick count at the first refusal), so machines that booted together
// draw different pauses. NextLogPause is the whole rule: the restore tool's
// writer and the fleet model both follow it. Plain integer arithmetic: the
// restore tool has no C runtime.

#include "restore/platform/win32.h"

inline constexpr DWORD BackoffBase = 50;       // milliseconds
inline constexpr DWORD BackoffCap = 2000;      // milliseconds
inline constexpr DWORD LogWaitBudget = 30000;  // milliseconds

// The longest pause before attempt k: min(cap, base * 2^k).
constexpr DWORD LongestPause(int attempt) {
  DWORD pause = BackoffBase;
  for (int i = 0; i < attempt && pause < BackoffCap; ++i) pause *= 2;
  return pause < BackoffCap ? pause : BackoffCap;
}
static_assert(LongestPause(0) == 50 && LongestPause(1) == 100 && LongestPause(5) == 1600);
static_assert(LongestPause(6) == 2000 && LongestPause(1000) == 2000);

// FNV-1a over the computer name's bytes: the machine's part of the seed.
constexpr DWORD NameHash(const CHAR* computer_name) {
  DWORD hash = 2166136261u;
  for (int i = 0; computer_name[i] != '\0'; ++i) {
    hash = (hash ^ static_cast<unsigned char>(computer_name[i])) * 16777619u;
  }
  return hash;
}

// The generator's state from the name's hash and the tick count; never 0,
// which the generator would keep.
constexpr DWORD SeedFromHash(DWORD name_hash, DWORD tick_count) {
  const DWORD seed = name_hash ^ tick_count;
  return seed != 0 ? seed : 1;
}

// The pause before attempt k, drawn from state (xorshift32), which it moves on.
constexpr DWORD BackoffPause(int attempt, DWORD& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state % (LongestPause(attempt) + 1);
}

// Where one writer stands in its retries.
struct LogRetry {
  int refusals;         // opens refused so far
  DWORD first_refusal;  // the tick count when the first refusal came back
  DWORD draws;          // the name's hash until the first refusal, then the generator's state
};

// A writer that has not met a refusal yet.
constexpr LogRetry StartLogRetry(const CHAR* computer_name) {
  return {0, 0, NameHash(computer_name)};
}

// What NextLogPause answers when the line is given up; no pause is that long.
inline constexpr DWORD GiveUpLog = 0xFFFFFFFF;

// Called after each refused open with the tick count then: the pause before
// the next attempt, or GiveUpLog once `budget` milliseconds have passed since
// the first refusal. The first refusal seeds the generator and starts the
// budget; the tick count's wrap after 49.7 days is harmless (unsigned
// difference).
constexpr DWORD NextLogPause(LogRetry& retry, DWORD now, DWORD budget = LogWaitBudget) {
  const int attempt = retry.refusals++;
  if (attempt == 0) {
    retry.first_refusal = now;
    retry.draws = SeedFromHash(retry.draws, now);
  } else if (now - retry.first_refusal >= budget) {
    return GiveUpLog;
  }
  return BackoffPause(attempt, retry.draws);
}
