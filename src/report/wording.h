#pragma once

// The report's English words for what the model holds, shared by the text,
// the CSV and the page.

#include <cstddef>
#include <string>
#include <string_view>

#include "report/fleet_report.h"

// unseen, or the outcome's word
std::string_view RowOutcomeWord(const MachineRow& row);

// "1 machine", "2 machines"
std::string Counted(std::size_t count, std::string_view noun);

// "40 machines seen in 139 lines of 40 files, 3 expected but unseen"
std::string ReadFacts(const FleetReport& report);
