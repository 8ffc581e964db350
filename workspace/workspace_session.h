#pragma once
// The workspace's part of the program session: the property bar, the line grid's state and the
// task bar's list, the state the panes show.

#include "data/data_session.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/task_bar_list.h"

namespace biz {

class WorkspaceSession : public DataSession {
public:
    PropertyBar& propertyBar() { return propertyBar_; }
    LineGridState& lineGridState() { return lineGridState_; }
    TaskBarList& taskBarList() { return taskBarList_; }

private:
    PropertyBar propertyBar_;
    LineGridState lineGridState_;
    TaskBarList taskBarList_;
};

// The newest workspace session alive, for the code that does not yet receive it by reference.
WorkspaceSession& currentWorkspaceSession();

}  // namespace biz
