#pragma once

// The fleet over time on the page: a heading, then a chart drawn as inline SVG
// (no script, nothing beside the page): one stacked column of the
// latest-outcome counts for each column of the layout (history_columns.h), in
// the outcome bar's colours and order from the bottom up, on a count scale
// with a few dates under it. Each column's <title> holds its counts; a mark
// points at the column of the most repairs due and at that of the last day
// anything needed attention. Under the chart: its legend, what a column is and
// where days end, what the marks found, the machines whose runs took effect
// before the first day shown, and the counts of each column in a table folded
// under a <details>. Only dates, numbers and the report's own words appear:
// no text from a log.

#include <string>

#include "report/fleet_history.h"

void AppendHistoryChart(std::string& out, const FleetHistory& history);
