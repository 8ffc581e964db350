/*
 * Publishes the pane to other code while it lives.
 */
#include "masters/form6.h"

namespace biz {

namespace {
Form6* g_instance = nullptr;
}

Form6::Form6(QWidget* parent) : QWidget(parent) {
    g_instance = this;
    setTreePaneView(this);
}

Form6::~Form6() {
    // A newer pane's registration survives an older one's destruction.
    if (g_instance == this) g_instance = nullptr;
    if (treePaneView() == this) setTreePaneView(nullptr);
}

Form6* form6() { return g_instance; }

}  // namespace biz
