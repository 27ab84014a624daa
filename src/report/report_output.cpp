/*
 * Drain hands pending text to write only once a piece gathers; Flush always does.
 */
#include "report/report_output.h"

void Drain(ReportOutput& out) {
  if (out.pending.size() >= OutputPieceSize) Flush(out);
}

void Flush(ReportOutput& out) {
  if (!out.write || out.pending.empty()) return;
  out.write(out.pending);
  out.pending.clear();
}
