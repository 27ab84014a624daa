#pragma once

// What a run came to. Each step that decides returns the outcome (the run
// log's table of outcomes, with the exit status that goes with each) and puts
// the text that the run's log line gets into the caller's message buffer.

#include "log_format/log_line.h"
#include "restore/platform/win32.h"

// The text a log line gets: a box's text (shown, or kept from the screen by
// /quiet) or what the run did; NUL-ended, at most 259 characters.
inline constexpr int MessageCapacity = 260;
static_assert(MessageCapacity == LongestLogMessage + 1);
using Message = CHAR[MessageCapacity];

// Copies text into message, cut to fit.
void KeepMessage(LPCSTR text, Message& message);
