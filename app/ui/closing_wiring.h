#pragma once
// The closing of tasks wired into the main window: the property bar's "确定"/"退出", the exit
// label and the function panel close the current task through CloseCurrentTask, which reaches
// the panes through the main window's ClosingView.

namespace biz {

// `install` false takes the wiring back.
void installTaskClosing(bool install = true);

}  // namespace biz
