#pragma once
// Docked pane: the category and account tree. One instance per run, created by the main window.
//
// The pane shows the tree controller's model (masters/tree_controller.h) in a tree view with the
// message line under it, and forwards the user's input to the controller: the right button and
// Space (popup), Enter and the double click (pick), unfolding and folding, the label edit's end
// and, in the account tree, the drop of the pressed account. It loads the chart of accounts when
// it is first shown, unless a tree was loaded before. In 结算 and 帐簿维护 it behaves as a picker:
// 3000 × 6000 twips while in normal state, hidden as soon as another pane of the main window
// takes the focus.

#include "masters/tree_controller.h"
#include "workspace/display.h"

#include <QWidget>

class QLabel;
class QTreeView;

namespace biz {

class WorkspaceSession;

class TreePane : public QWidget, public TreePaneView, public TreeWindow {
    Q_OBJECT
public:
    explicit TreePane(WorkspaceSession& session, QWidget* parent = nullptr);
    ~TreePane() override;
    // The main window's unload: the pane is forgotten now (its accessor and the view it offered are empty), though it goes
    // with the window later. The destructor does it when nothing did before.
    void unload();

    TreeController& controller() { return controller_; }

    // What tests read and set of the pane's controls.
    struct Probe {
        QTreeView* tree;
        QLabel* message;  // shows message()
    };
    Probe probe() const { return {view_, label1_}; }

    // The property bar's account rows and the settlement dialog's method boxes: the pane shown
    // with the chart of accounts.
    void showAccountTree();

    // ---------------------------------------------------------------- TreePaneView
    QString message() const override { return controller_.message(); }
    void setMessage(const QString& text) override { controller_.setMessage(text); }
    void loadGoodsClassTree(const QString& mode) override;
    void loadAccountTree() override;

    // ---------------------------------------------------------------- TreeWindow
    void startLabelEdit(int node) override;
    void showPopup(const TreePopup& popup) override;
    void hidePane() override;
    void bringIntoView(int node) override;
    void collapse(int node) override;

    // Lays the pane out (BianHua).
    void BianHua();
    // The activation step (Form_Activate): the picker's size in 结算 and 帐簿维护.
    void Form_Activate();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void followSelection();
    void focusMoved(QWidget* from, QWidget* to);
    bool isPicker() const;

    WorkspaceSession& session_;
    TreeController controller_;
    QLabel* image1_ = nullptr;
    QTreeView* view_ = nullptr;
    QLabel* label1_ = nullptr;
    bool loadedOnce_ = false;
    bool inLayout_ = false;
    bool syncing_ = false;
};

}  // namespace biz
