#pragma once

// One CSV row per machine (RFC 4180: CR LF line ends; a field holding a
// comma, a quote, a CR or an LF is quoted, its quotes doubled), under the
// header computer,outcome,status,time,platform,version,service_pack,message,runs.
// Texts are written as the logs hold them.

#include <string>

#include "report/fleet_report.h"

std::string CsvReport(const FleetReport& report);
