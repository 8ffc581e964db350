#pragma once
// What the tree pane does, without a widget: it loads the goods classes or the chart of accounts
// into its model, keeps the message line (every new text logged) and the label-edit mode, hands
// the selected node to the current task (a pick), raises the popup of the tree the current kind
// works with, runs the popup's commands, finishes label edits and decides drops. The pane only
// shows the model and forwards the user's input here; what it must do in return (open a label
// edit, show a popup, hide itself) it offers through TreeWindow.
//
// A node whose row is gone (deleted at another station since the tree was loaded) makes a pick,
// a drop or a command reload the tree and write nothing.

#include "masters/goods_class_records.h"
#include "masters/tree_model.h"
#include "masters/tree_popups.h"

#include <QObject>
#include <QString>
#include <optional>

namespace biz {

class WorkspaceSession;

// What the tree asks of its window.
class TreeWindow {
public:
    virtual ~TreeWindow() = default;
    // Opens the edit box on the node, with the model's edit text (TreeModel::beginEdit).
    virtual void startLabelEdit(int node) = 0;
    virtual void showPopup(const TreePopup& popup) = 0;
    virtual void hidePane() = 0;
    // The node's ancestors unfolded and the node scrolled into view.
    virtual void bringIntoView(int node) = 0;
    virtual void collapse(int node) = 0;
};

// TreeEditMode: what a label edit changes.
enum TreeEditMode {
    ClassCodeEdit = 0,
    ClassNameEdit = 1,
    AccountNumberEdit = 2,
    AccountNameEdit = 3,
    RefusedEdit = 100,
};

// How a label edit ended: whether it was cancelled and the text the node shows now.
struct LabelEditResult {
    bool cancel = false;
    QString shown;
};

// The keys the tree handles.
enum class TreeKey { Space, Enter, Other };

class TreeController : public QObject, public TreeMessages {
    Q_OBJECT
public:
    // The window is the pane that shows the tree; it outlives the controller it holds.
    TreeController(WorkspaceSession& session, TreeWindow& window, QObject* parent = nullptr);
    ~TreeController() override;

    TreeModel& model() { return model_; }
    const TreeModel& model() const { return model_; }

    // The message line (Label1): every new text goes to the operation log; a change is announced.
    QString message() const { return message_; }
    void setMessage(const QString& text) override;
    void beep() override;

    int editMode() const { return editMode_; }
    bool debitTicked() const { return debitTicked_; }
    bool creditTicked() const { return creditTicked_; }

    // LoadGoodsClassTree and LoadAccountTree.
    void loadGoodsClassTree();
    void loadAccountTree();

    // XiuGai_Lei: the goods-class record service by action code (J, D1, D, G, C, S; lower case
    // too; any other code does nothing). J then D1 gives the NoS of the row J appended.
    void XiuGai_Lei(const QString& action, const QString& key, QString& code, QString& name);

    // The double click (and Enter): the selected node handed to the current task.
    void pick();
    // The right button: the popup of the current kind's tree, with the 借方/贷方 ticks read from
    // the selected account; std::nullopt in a kind without a tree. Space raises the same.
    std::optional<TreePopup> popupForKind();
    // `pointed`: the node under the pointer (-1: none, as on the tree's empty part, or Space). It
    // becomes the selected node before the popup opens, so that the popup's commands act on the
    // node the user clicked.
    void rightButton(int pointed = -1);
    // A key typed in the tree: the message line cleared, Space raises the popup, Enter picks.
    // True when the key is used up (Enter).
    bool keyPressed(TreeKey key);
    // Unfolding and folding a node: its picture; folding gives every sub-class its folded picture.
    void expanded(int node);
    void collapsed(int node);
    // A drop on a node (-1: empty space): the selected account moves under it.
    void drop(int target);
    // A popup command; a command of the other tree's popup does nothing.
    void run(TreeCommand command);
    // AfterLabelEdit: the end of a label edit of that node with the typed text.
    LabelEditResult finishLabelEdit(int node, const QString& typed);

Q_SIGNALS:
    void messageChanged(const QString& text);
    // A pick in a settlement task: the account for the settlement dialog's method boxes
    // (MethodNoBox, MethodNameBox).
    void methodAccountPicked(const QString& number, const QString& name);

private:
    void reload();
    bool holdsGoods() const { return model_.content() == KindTree::GoodsClasses; }
    bool holdsAccounts() const { return model_.content() == KindTree::Accounts; }
    KindTree kindTree() const;
    // The selected node's NoS; 0 when none is selected.
    qint64 selectedNoS() const;

    void goodsPick();
    void accountPick(bool settlement);
    void addParentClass();
    void addChildClass();
    void deleteClass();
    void startClassEdit(TreeEditMode mode);
    void expandAll();
    void collapseAll();
    void startAccountEdit(TreeEditMode mode);
    void addAccount();
    void deleteAccount();
    void setSide(bool debit);
    void setFlag(const QString& field, const QString& value);
    void moveToTop();
    void leave();
    LabelEditResult finishClassEdit(int node, const QString& text);
    LabelEditResult finishAccountEdit(int node, const QString& text);
    // Rebuilds an account node from its row (text and tag); false when the row is gone.
    bool showAccountRow(int node);
    // The ledger-use warning: true when no entry has `value` in `field`, or the user says OK.
    bool ledgerUseAllows(const QString& field, const QString& value, const QString& tail, const QString& title);
    dao::Database& db() const;

    WorkspaceSession& session_;
    TreeModel model_;
    TreeWindow& window_;
    QString message_;
    int editMode_ = ClassCodeEdit;
    bool debitTicked_ = false;
    bool creditTicked_ = false;
    qint64 lastAppended_ = 0;  // the NoS of the class row J appended last
};

}  // namespace biz
