#pragma once

// What is in order and what is not: the machines that need attention, and the
// exit status that a script acts on.

#include <string>

#include "report/fleet_report.h"

// Unseen, stale, with its clock ahead, or a latest outcome that needs
// attention (error, usage, a repair due).
bool NeedsAttention(const MachineRow& row);

// 0: some machine seen, every one expected seen, none stale or with its clock
// ahead, no latest outcome that needs attention, no line in the wrong file; 1
// otherwise.
int FleetExitStatus(const FleetReport& report);

// The exit statuses in words, as --help gives them: 1's list of outcomes is
// the outcome table's, those whose runs need attention. In lines of at most
// `width` columns.
std::string ExitStatusRule(std::size_t width);
