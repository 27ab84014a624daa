#pragma once

// The colour of each outcome on the page: the outcome bar, its legend and the
// chart of the fleet over time draw an outcome in one colour, in the order of
// the latest-outcome table (CountedOutcomes), unseen last.

#include <string_view>

#include "log_format/log_line.h"

// By outcome; outcomes that share a word are drawn in its first one's colour.
inline constexpr std::string_view OutcomeColors[log_format::OutcomeCount] = {
    "#2e9e44",  // created
    "#27a3a8",  // completed
    "#9cbf6b",  // present
    "#e3b21c",  // missing
    "#c99a06",  // partial
    "#aab2bd",  // not-target
    "#d93a30",  // error
    "#f08c1a",  // usage (a command line not understood)
    "#f08c1a",  // usage (/?)
};

// The expected machines that no log speaks for.
inline constexpr std::string_view UnseenColor = "#8e63c7";

constexpr std::string_view ColorOf(log_format::RunOutcome outcome) {
  return OutcomeColors[static_cast<int>(log_format::FirstOutcomeWithSameWord(outcome))];
}
