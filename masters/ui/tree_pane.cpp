#include "masters/ui/tree_pane.h"

#include "workspace/workspace_session.h"

namespace biz {

TreePane::TreePane(WorkspaceSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    session_.setTreePaneView(this);
}

TreePane::~TreePane() { unload(); }

void TreePane::unload() {
    if (&session_.treePaneView() == this) session_.setTreePaneView(nullptr);
}

}  // namespace biz
