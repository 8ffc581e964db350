#include "masters/ui/tree_pane.h"

#include "workspace/workspace_session.h"

namespace biz {

namespace {
TreePane* g_instance = nullptr;
}

TreePane::TreePane(QWidget* parent) : QWidget(parent), session_(currentWorkspaceSession()) {
    g_instance = this;
    session_.setTreePaneView(this);
}

TreePane::~TreePane() { unload(); }

void TreePane::unload() {
    if (g_instance == this) g_instance = nullptr;
    if (&session_.treePaneView() == this) session_.setTreePaneView(nullptr);
}

TreePane* treePane() { return g_instance; }

}  // namespace biz
