#pragma once

// The report's English words for what the model holds, shared by the text,
// the CSV and the page.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/fleet_report.h"

// unseen, or the outcome's word
std::string_view RowOutcomeWord(const MachineRow& row);

// "1 machine", "2 machines"
std::string Counted(std::size_t count, std::string_view noun);

// "40 machines seen in 139 lines of 40 files, 3 expected but unseen"
std::string SeenAndReadSentence(const FleetReport& report);

// "stale: latest run more than 30 days before 2026-12-13T17:00:00Z"
std::string StaleTitle(const StaleRule& rule);

// "clock ahead: latest run dated more than 5 minutes after 2026-12-13T17:00:00Z"
std::string ClockAheadTitle(std::int64_t now);
