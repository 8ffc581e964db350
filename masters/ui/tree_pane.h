#pragma once
// Docked pane: the category and account tree. One instance per run, created by the main window.
//
// The tree and its message line are not in this build: asked for them, the pane has no message
// to give, keeps none and loads nothing.

#include "workspace/display.h"

#include <QWidget>

namespace biz {

class WorkspaceSession;

class TreePane : public QWidget, public TreePaneView {
    Q_OBJECT
public:
    explicit TreePane(WorkspaceSession& session, QWidget* parent = nullptr);
    ~TreePane() override;
    // The main window's unload: the pane is forgotten now (its accessor and the view it offered are empty), though it goes
    // with the window later. The destructor does it when nothing did before.
    void unload();

    QString message() const override { return QString(); }
    void setMessage(const QString&) override {}
    void loadGoodsClassTree(const QString&) override {}

private:
    // The session the pane set itself on.
    WorkspaceSession& session_;
};

}  // namespace biz
