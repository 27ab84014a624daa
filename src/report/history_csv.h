#pragma once

// The fleet's history as a table (--history FILE): one CSV row per day shown
// (fleet_history.h), CR LF line ends like the machines' CSV, under the header
// date, then the outcome words in the order of the latest-outcome table,
// then unseen when --expect is given. Dates are YYYY-MM-DD in the offset of
// the report's moment; each cell is what that day's end counted.

#include <cstdint>
#include <string>

#include "report/fleet_history.h"
#include "report/report_output.h"

// Writes the table to `out` a row at a time.
void WriteHistoryCsv(const FleetHistory& history, ReportOutput& out);

// 2026-12-13
std::string DayText(std::int64_t day);
