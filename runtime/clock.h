#pragma once
// The program's one clock. Everything that asks "what time is it" (Now, Date, Time, Timer, the
// platform's timers and logs) reads it here, so tests can fix the moment.

#include <QDateTime>
#include <functional>

namespace runtime {

// Replaces the clock; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);
// Back to the system clock.
void resetClock();
// The current local date and time, from the installed clock.
QDateTime currentDateTime();

}  // namespace runtime
