#pragma once
// The closing of tasks wired into the main window: the property bar's "确定"/"退出", the exit
// label and the function panel close the current task through CloseCurrentTask, which reaches
// the panes through the main window's ClosingView.

namespace biz {

class Session;

// Sets the main window's closing view and the attendance posting on the session.
void setTaskClosing(Session& session);

}  // namespace biz
