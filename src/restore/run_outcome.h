#pragma once

// What a run came to. Each step that decides returns the outcome and puts the
// text that the run's log line gets into the caller's message buffer; the exit
// status follows from the outcome here alone.

#include "restore/platform/win32.h"

enum class RunOutcome {
  Created,     // the catalog file was missing and has been written whole
  Completed,   // a catalog left half-written has been replaced by the whole image
  Present,     // something was at the catalog path and was left alone
  NotTarget,   // not Windows 2000 SP1: nothing changed
  Error,       // a system call failed, or the image is damaged: nothing left half done
  Usage,       // the command line was not understood: nothing changed
  UsageAsked,  // /? asked for the usage: nothing changed
};

// The text a log line gets: a box's text (shown, or kept from the screen by
// /quiet) or what the run did; NUL-ended, at most 259 characters.
inline constexpr int MessageCapacity = 260;
using Message = CHAR[MessageCapacity];

// The outcome as the log writes it.
LPCSTR OutcomeWord(RunOutcome outcome);

// 0 when the catalog file is whole or was never the question (created,
// completed, present, the usage asked for); 1 otherwise.
int ExitStatus(RunOutcome outcome);

// Copies text into message, cut to fit.
void KeepMessage(LPCSTR text, Message& message);
