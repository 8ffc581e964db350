#pragma once
// The program's one clock. Everything that asks "what time is it" (Now, Date, Time, Timer, the
// platform's timers and logs) reads it here: the clock of the current session
// (runtime/session_handle.h; RuntimeSession::setClock, where tests fix the moment), the system
// clock while none is current.

#include <QDateTime>

namespace runtime {

// The current local date and time, by the session's clock.
QDateTime currentDateTime();

}  // namespace runtime
