#pragma once
// The tree pane as the workspace sees it, for tests without its window: a message line kept as a
// text (or failing to be read, as a locked pane would), the goods-class loads recorded. Hands
// itself over while it lives.

#include "runtime/variant.h"
#include "tests/support/handed_over.h"
#include "workspace/display.h"

#include <QStringList>

namespace testsupport {

class FakeTreePaneView : public biz::TreePaneView {
public:
    // Loads are written into `log` ("tree:<mode>").
    explicit FakeTreePaneView(QStringList& log) : log_(log) {}

    QString message() const override {
        if (failRead) throw runtime::RuntimeError(3262, QStringLiteral("locked"));
        return text;
    }
    void setMessage(const QString& message) override { text = message; }
    void loadGoodsClassTree(const QString& mode) override { log_ << QStringLiteral("tree:") + mode; }
    void loadAccountTree() override { log_ << QStringLiteral("account tree"); }

    QString text;
    // Reading the message line fails.
    bool failRead = false;

private:
    QStringList& log_;
    HandedOver<biz::TreePaneView, &biz::WorkspaceSession::treePaneView, &biz::WorkspaceSession::setTreePaneView> handedOver_{this};
};

}  // namespace testsupport
