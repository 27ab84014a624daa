/*
 * Builds one tab-separated run-log line into a fixed buffer through LineWriter, which appends
 * characters with no bounds check of its own. Each field writer caps its own output, and the
 * static_assert on LongestLine is what keeps the whole line, NUL included, inside LogLineCapacity.
 * ComposeLogLine writes the fields in a fixed order and always writes the seven tabs, so a
 * platform the run did not learn leaves empty fields rather than fewer of them. UtcOffsetMinutes
 * turns a time-zone query into the signed offset that PutTime writes after the clock time.
 */
#include "restore/log_line.h"

namespace {

// The longest text of each field, and the line they make with their seven
// tabs, line break and NUL.
constexpr int LongestNumber = 10;  // 4294967295
constexpr int LongestTime = 25;    // 2026-12-13T17:48:01+01:00
constexpr int LongestServicePack = 128;
constexpr int LongestMessage = 259;
constexpr int LongestLine = LongestTime + LongestComputerName + LongestNumber +
                            (2 * LongestNumber + 1) + LongestServicePack + 10 +
                            (1 + LongestNumber) + LongestMessage + 7 + 2;
static_assert(LongestLine + 1 <= LogLineCapacity);

struct LineWriter {
  CHAR* out;
  int length;
};

void Put(LineWriter& w, CHAR c) {
  w.out[w.length++] = c;
}

// Writes at most limit characters of text; a run of control characters
// (tab, line break) becomes one blank, and none ends the field.
void PutText(LineWriter& w, LPCSTR text, int limit) {
  // A null text leaves the field empty; the caller still writes the tabs around it.
  if (text == nullptr) return;
  bool blank_pending = false;
  const int end = w.length + limit;
  // The count runs over input characters, control ones included, so a 128-byte service-pack field
  // with no NUL stops at its end.
  for (int i = 0; i < limit && text[i] != '\0'; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      blank_pending = true;
      continue;
    }
    // A blank goes out only before a following printable character and never into the field's last
    // slot, so a trailing run leaves nothing: a, tab, b, line feed is written as "a b".
    if (blank_pending && w.length < end - 1) Put(w, ' ');
    blank_pending = false;
    if (w.length == end) break;
    Put(w, text[i]);
  }
}

void PutNumber(LineWriter& w, DWORD value) {
  CHAR digits[LongestNumber];
  int count = 0;
  // Digits come out least significant first and are put back in reverse: 305 is stored as 5, 0, 3
  // and written as 305; zero still gives one digit.
  do {
    digits[count++] = static_cast<CHAR>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) Put(w, digits[--count]);
}

void PutTwoDigits(LineWriter& w, WORD value) {
  // The %10 keeps two digits of any value, which is why the year goes in as its hundreds and its
  // rest: 2026 is written as 20, then 26.
  Put(w, static_cast<CHAR>('0' + value / 10 % 10));
  Put(w, static_cast<CHAR>('0' + value % 10));
}

void PutTime(LineWriter& w, const LogTime& log_time) {
  const SYSTEMTIME& time = log_time.local;
  PutTwoDigits(w, static_cast<WORD>(time.wYear / 100));
  PutTwoDigits(w, static_cast<WORD>(time.wYear % 100));
  Put(w, '-');
  PutTwoDigits(w, time.wMonth);
  Put(w, '-');
  PutTwoDigits(w, time.wDay);
  Put(w, 'T');
  PutTwoDigits(w, time.wHour);
  Put(w, ':');
  PutTwoDigits(w, time.wMinute);
  Put(w, ':');
  PutTwoDigits(w, time.wSecond);
  if (!log_time.offset_known) return;
  LONG offset = log_time.offset_minutes;
  // An offset of -300 minutes is written -05:00, and 330 is written +05:30.
  Put(w, offset < 0 ? '-' : '+');
  if (offset < 0) offset = -offset;
  PutTwoDigits(w, static_cast<WORD>(offset / 60));
  Put(w, ':');
  PutTwoDigits(w, static_cast<WORD>(offset % 60));
}

}  // namespace

bool UtcOffsetMinutes(const TIME_ZONE_INFORMATION& zone, DWORD zone_id, LONG& offset_minutes) {
  if (zone_id == TIME_ZONE_ID_INVALID) return false;
  LONG bias = zone.Bias;
  // Paris in winter: Bias -60 plus StandardBias 0 gives an offset of 60; New York in summer: Bias
  // 300 plus DaylightBias -60 gives 240, so an offset of -240. TIME_ZONE_ID_UNKNOWN adds neither
  // bias.
  if (zone_id == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  if (zone_id == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  // A zone lies within a day of UTC; a bias beyond that is no offset to write.
  if (bias <= -24 * 60 || bias >= 24 * 60) return false;
  offset_minutes = -bias;
  return true;
}

int ComposeLogLine(const RunFacts& facts, const LogTime& time, LPCSTR computer_name,
                   CHAR (&line)[LogLineCapacity]) {
  LineWriter w{line, 0};
  PutTime(w, time);
  Put(w, '\t');
  PutText(w, computer_name, LongestComputerName);
  Put(w, '\t');
  if (facts.platform_known) PutNumber(w, facts.platform_id);
  Put(w, '\t');
  if (facts.platform_known) {
    PutNumber(w, facts.major_version);
    Put(w, '.');
    PutNumber(w, facts.minor_version);
  }
  Put(w, '\t');
  if (facts.platform_known) PutText(w, facts.service_pack, LongestServicePack);
  Put(w, '\t');
  PutText(w, OutcomeWord(facts.outcome), 10);
  Put(w, '\t');
  PutNumber(w, static_cast<DWORD>(ExitStatus(facts.outcome)));
  Put(w, '\t');
  PutText(w, facts.message, LongestMessage);
  Put(w, '\r');
  Put(w, '\n');
  // The returned length counts the carriage return and line feed but not this NUL.
  line[w.length] = '\0';
  return w.length;
}
