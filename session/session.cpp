// The session of the run.
#include "session/session.h"

#include "base/date_time.h"
#include "base/text.h"

// The run keeps one day: a session that passes midnight still dates new
// entries and searches by the day it started.
void Session::StartDay(const DateTime& now) {
  TodayText = TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + TwoDigits(now.year);
}
