#pragma once

// How long a writer that finds a shared log held waits before it tries
// again: a capped exponential backoff with full jitter. Before attempt k
// (k = 0 after the first refusal) the pause is drawn evenly from
// [0, min(cap, base * 2^k)] milliseconds, so the writers that met the same
// busy moment spread out instead of knocking again together, and a writer
// never waits much longer than the cap after the log is released. After
// LogWaitBudget milliseconds of trying, the line is given up.
//
// The draws come from a small generator seeded per machine (its computer name
// and the tick count at the first refusal), so machines that booted together
// draw different pauses. Plain integer arithmetic: the restore tool has no C
// runtime.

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

// The generator's state from the machine's name and the tick count; never 0,
// which the generator would keep.
constexpr DWORD BackoffSeed(const CHAR* computer_name, DWORD tick_count) {
  DWORD hash = 2166136261u;  // FNV-1a over the name's bytes
  for (int i = 0; computer_name[i] != '\0'; ++i) {
    hash = (hash ^ static_cast<unsigned char>(computer_name[i])) * 16777619u;
  }
  const DWORD seed = hash ^ tick_count;
  return seed != 0 ? seed : 1;
}

// The pause before attempt k, drawn from state (xorshift32), which it moves on.
constexpr DWORD BackoffPause(int attempt, DWORD& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state % (LongestPause(attempt) + 1);
}
