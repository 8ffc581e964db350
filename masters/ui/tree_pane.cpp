#include "masters/ui/tree_pane.h"

namespace biz {

namespace {
TreePane* g_instance = nullptr;
}

TreePane::TreePane(QWidget* parent) : QWidget(parent) {
    g_instance = this;
    setTreePaneView(this);
}

TreePane::~TreePane() { unload(); }

void TreePane::unload() {
    if (g_instance == this) g_instance = nullptr;
    if (treePaneView() == this) setTreePaneView(nullptr);
}

TreePane* treePane() { return g_instance; }

}  // namespace biz
