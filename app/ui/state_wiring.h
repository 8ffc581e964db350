#pragma once
// The windows follow the session's state: what they show is renewed when the session announces a
// change, so the logic that changes it never asks a window to refresh.

namespace biz {

class MainWindow;
class SessionEvents;

// The main window's title, status line and exit label follow the current task for as long as
// the window lives.
void observeSessionState(SessionEvents& events, MainWindow& window);

}  // namespace biz
