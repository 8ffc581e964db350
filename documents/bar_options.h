#pragma once
// The actions of the property bar's mode options 新建 (0) and 编辑 (1), on the bar's state: what a
// click on an option does, and what the checks and commands run in its place. The bar's pane runs
// the same actions when the user clicks; nothing here needs the pane.

#include <functional>

namespace biz {

class DocumentSession;
class PropertyBar;
class WorkspaceSession;

// The action of option `index` (PropertyBarPane.Option1_Click); nothing while the bar's option clicks are
// suppressed.
// 0 (新建): selects 新建, then empties every row of the bar; 帐簿维护 runs its tab handling
//   (`accountBookTab`, where the bar has a pane) and the defaults, 投诉单 and 咨询单 empty the rows
//   and fill the defaults, 考勤单 sets its date and time rows and blanks the others.
// 1 (编辑): with lines in the line grid, loads its current line into the bar (in 帐簿维护 only on
//   the tab 单据明细; elsewhere a warning and 新建) and brings the record counter up to date;
//   without lines, the action of 新建. An error ends it where it is, without a message.
void optionClick(DocumentSession& docs, int index, const std::function<void()>& accountBookTab = {});

// Selects the option without running its action (the pane's click on the option, which follows
// the selection, is suppressed meanwhile).
void selectOptionQuietly(PropertyBar& bar, int index);

// SetPropertyBarNewMode: unless the line grid is busy (a task switch is under way) or "新建" is
// selected already, selects "新建" as a click would (the option's action runs); for 帐簿维护 the
// bar's tab handling then runs again for the current tab and the document defaults are filled.
// Only the selection without a property bar pane.
void SetPropertyBarNewMode(WorkspaceSession& workspace);

}  // namespace biz
