/*
 * Shows the controller's tree model in a view, turns mouse, key, drag and folding events into
 * controller calls, and carries out what the controller asks of the window: popups, label editing,
 * scrolling and folding. Selection runs both ways between view and model, with a flag to stop the
 * echo. Loading a tree switches drag and drop on or off by its content. Sizes are reckoned in
 * twips and converted to pixels when applied. For certain tasks the pane also takes a fixed size
 * and hides when focus moves elsewhere in its window.
 */
#include "masters/ui/tree_pane.h"

#include "data/databases.h"
#include "platform/ui/grid_common.h"
#include "platform/ui/pane_look.h"
#include "workspace/main_window_view.h"
#include "workspace/task_kinds.h"
#include "workspace/workspace_session.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

namespace biz {

namespace {

// All of these are twips. kSmallest is the lower limit for both width and height in BianHua.
constexpr int kImage1Width = 4125;
constexpr int kImage1Height = 345;
constexpr int kLabel1Height = 255;
constexpr int kSmallest = 1632;
constexpr int kPickerWidth = 3000;
constexpr int kPickerHeight = 6000;

// The tree view of the pane: the right button, Space, Enter and the double click go to the
// controller; a drop goes to the node under the pointer, whatever was dragged.
class TreeView : public QTreeView {
public:
    TreeView(TreeController& controller, QWidget* parent) : QTreeView(parent), controller_(controller) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // The node under the pointer is selected first: the popup's commands act on it.
        if (e->button() == Qt::RightButton) {
            e->accept();
            // The base class does not see this press, so the view's own selection and drag
            // handling stay out of it.
            controller_.rightButton(controller_.model().nodeOf(indexAt(e->position().toPoint())));
            return;
        }
        QTreeView::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // The base class goes first, so a double click that folds or unfolds a node has reported
        // that to the controller before the pick.
        QTreeView::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton) controller_.pick();
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int key = e->key();
        const TreeKey k = key == Qt::Key_Space                           ? TreeKey::Space
                          : key == Qt::Key_Return || key == Qt::Key_Enter ? TreeKey::Enter
                                                                          : TreeKey::Other;
        // Keys that produce no text, such as the arrows, go straight to the view and move the
        // selection. Space, Return and keypad Enter are offered to the controller even if their
        // text is empty. A key the controller does not take falls through to the view as well.
        if (!e->text().isEmpty() || k != TreeKey::Other) {
            if (controller_.keyPressed(k)) {
                e->accept();
                return;
            }
        }
        QTreeView::keyPressEvent(e);
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (controller_.model().content() != KindTree::Accounts) return e->ignore();
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (controller_.model().content() != KindTree::Accounts) return e->ignore();
        // The base class handles the move first, including scrolling at the edges, but may refuse
        // the position. Accepting afterwards overrides that, so the drop can be made anywhere in
        // the view and the controller decides.
        QTreeView::dragMoveEvent(e);
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
    void dropEvent(QDropEvent* e) override {
        if (controller_.model().content() != KindTree::Accounts) return e->ignore();
        const int target = controller_.model().nodeOf(indexAt(e->position().toPoint()));
        // Copy: the view never removes what it dragged, the reload shows the move.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        controller_.drop(target);
    }

private:
    TreeController& controller_;
};

void placeInTwips(QWidget* pane, QWidget* w, const QRect& twips) {
    w->setGeometry(platform::twipsToPixelsX(pane, twips.x()), platform::twipsToPixelsY(pane, twips.y()),
                   qMax(0, platform::twipsToPixelsX(pane, twips.width())), qMax(0, platform::twipsToPixelsY(pane, twips.height())));
}

// Calls itself for nested menus. Separators are tested first, then items with children, so a
// command on an item that has children is not connected. The object names let menus and actions be
// looked up by item name.
void addItems(QMenu* menu, const QList<TreePopupItem>& items, TreeController& controller) {
    for (const TreePopupItem& item : items) {
        if (item.isSeparator()) {
            menu->addSeparator()->setObjectName(item.name);
            continue;
        }
        if (!item.items.isEmpty()) {
            QMenu* sub = menu->addMenu(item.caption);
            sub->setObjectName(item.name);
            sub->menuAction()->setObjectName(item.name);
            sub->menuAction()->setVisible(item.visible);
            addItems(sub, item.items, controller);
            continue;
        }
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(item.name);
        action->setVisible(item.visible);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // An item without a command stays in the menu but does nothing when chosen. The lambda
        // keeps its own copy of the command and does not depend on the popup's item list.
        if (const auto command = item.command)
            QObject::connect(action, &QAction::triggered, &controller, [&controller, c = *command] { controller.run(c); });
    }
}

}  // namespace

TreePane::TreePane(WorkspaceSession& session, QWidget* parent)
    : QWidget(parent), session_(session), controller_(session, *this) {
    setObjectName(QStringLiteral("Form6"));
    image1_ = platform::paneCaption(this, QStringLiteral("分类树"), 0x00808080u);
    image1_->setToolTip(QStringLiteral("分类树"));

    view_ = new TreeView(controller_, this);
    view_->setObjectName(QStringLiteral("tvwDB"));
    view_->setHeaderHidden(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setUniformRowHeights(true);
    view_->setIconSize(QSize(13, 13));
    controller_.model().setPictures(style()->standardIcon(QStyle::SP_DirClosedIcon), style()->standardIcon(QStyle::SP_DirOpenIcon));
    view_->setModel(&controller_.model());
    // Dragging stays off until the loaded handler below has seen which tree the model holds.
    view_->setDragDropMode(QAbstractItemView::NoDragDrop);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFrameShape(QFrame::Box);
    label1_->setStyleSheet(QStringLiteral("color: #000040;"));

    connect(&controller_, &TreeController::messageChanged, label1_, &QLabel::setText);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (syncing_) return;
        // Setting the model's selection emits selectedChanged, which leads to followSelection; the
        // flag makes that return at once instead of setting the view's current row again.
        // followSelection raises the same flag for the opposite direction.
        const QScopedValueRollback<bool> guard(syncing_, true);
        controller_.model().setSelected(controller_.model().nodeOf(current));
    });
    connect(&controller_.model(), &TreeModel::selectedChanged, this, [this] { followSelection(); });
    connect(&controller_.model(), &TreeModel::loaded, this, [this] {
        // Drag and drop only in the chart of accounts.
        const bool accounts = controller_.model().content() == KindTree::Accounts;
        view_->setDragDropMode(accounts ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
        view_->setDragEnabled(accounts);
        view_->setAcceptDrops(accounts);
        view_->setDropIndicatorShown(accounts);
        // Any load counts, whoever asked for it, so showEvent does not replace a task's tree with
        // the chart of accounts.
        loadedOnce_ = true;
        followSelection();
    });
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& i) { controller_.expanded(controller_.model().nodeOf(i)); });
    connect(view_, &QTreeView::collapsed, this,
            [this](const QModelIndex& i) { controller_.collapsed(controller_.model().nodeOf(i)); });
    // An abandoned edit leaves nothing waiting for its end.
    connect(view_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { controller_.model().endEdit(); });
    // The signal covers the whole application, which is why focusMoved must sort out which widgets
    // belong to this pane.
    connect(qApp, &QApplication::focusChanged, this, &TreePane::focusMoved);

    session_.setTreePaneView(this);
}

TreePane::~TreePane() {
    unload();
}

void TreePane::unload() {
    // The comparison makes a second call harmless: when the destructor follows an earlier unload,
    // a view registered by someone else in between is left in place.
    if (&session_.treePaneView() == this) session_.setTreePaneView(nullptr);
}

void TreePane::followSelection() {
    if (syncing_) return;
    const QScopedValueRollback<bool> guard(syncing_, true);
    const QModelIndex index = controller_.model().indexOf(controller_.model().selected());
    // With no valid index for the selected node, the view's current row is cleared so that it does
    // not keep showing a former selection.
    if (index.isValid()) view_->setCurrentIndex(index);
    else view_->selectionModel()->clearCurrentIndex();
}

// The mode is ignored; the controller loads the same way whatever is passed.
void TreePane::loadGoodsClassTree(const QString&) { controller_.loadGoodsClassTree(); }

void TreePane::loadAccountTree() { controller_.loadAccountTree(); }

void TreePane::showAccountTree() {
    session_.mainWindowView().setPaneVisible(6, true);
    controller_.loadAccountTree();
    // Called directly because a pane that is already visible gets no show event, and focus moving
    // within the pane does not trigger the step either.
    Form_Activate();
    view_->setFocus();
}

void TreePane::startLabelEdit(int node) {
    // The edit box opens once the popup that asked for it is gone: it would take the focus back
    // from the box, which ends the edit.
    QTimer::singleShot(0, this, [this, node] {
        TreeModel& model = controller_.model();
        // By the time the timer fires, the edit may have ended or passed to another node. In that
        // case, or when the node has no index, the pending edit is ended instead of opening a box
        // on the wrong row.
        const QModelIndex index = model.editedNode() == node ? model.indexOf(node) : QModelIndex();
        if (!index.isValid()) return model.endEdit();
        view_->scrollTo(index);
        view_->setFocus();
        // An explicit edit() works although the view's edit triggers are switched off; those only
        // stop the user's clicks and keys from opening the box.
        view_->edit(index);
    });
}

void TreePane::showPopup(const TreePopup& popup) {
    QMenu menu(this);
    menu.setObjectName(popup.name);
    menu.setTitle(popup.caption);
    addItems(&menu, popup.items, controller_);
    // exec() blocks until the menu closes, so the menu can live on the stack.
    menu.exec(QCursor::pos());
}

void TreePane::hidePane() { session_.mainWindowView().setPaneVisible(6, false); }

void TreePane::bringIntoView(int node) {
    TreeModel& model = controller_.model();
    QList<int> chain;
    // Climbs from the node to the root and puts each ancestor in front, so the outermost is
    // expanded first. For node 7 under 3 under 1 the chain is 1, 3; the node itself is not
    // expanded. An unknown node gives an empty chain.
    for (int p = model.isNode(node) ? model.nodeParent(node) : -1; p >= 0; p = model.nodeParent(p)) chain.prepend(p);
    for (int p : chain) view_->expand(model.indexOf(p));
    const QModelIndex index = model.indexOf(node);
    if (index.isValid()) view_->scrollTo(index);
}

void TreePane::collapse(int node) {
    const QModelIndex index = controller_.model().indexOf(node);
    if (index.isValid()) view_->collapse(index);
}

bool TreePane::isPicker() const {
    // The task is looked up on each call, so the same pane changes its behaviour as the current
    // task changes.
    const TaskKind& kind = taskKind(session_.currentTask().kind);
    return kind.is(TaskKindId::Settlement) || kind.is(TaskKindId::AccountBooks);
}

void TreePane::BianHua() {
    // The resize() below can bring resizeEvent back here before this pass has finished. The flag
    // turns that inner call away, and the outer one completes the layout with the enlarged size.
    if (inLayout_) return;
    const QScopedValueRollback<bool> done(inLayout_, true);
    int width = platform::pixelsToTwipsX(this, this->width());
    int height = platform::pixelsToTwipsY(this, this->height());
    if (width < kSmallest || height < kSmallest) {
        width = qMax(width, kSmallest);
        height = qMax(height, kSmallest);
        resize(platform::twipsSizeToPixels(this, width, height));
    }
    const QRect image(0, 0, qMax(kImage1Width, width), kImage1Height);
    // At 3000 by 6000 twips the tree is 2820 wide and 5245 high and starts at 375, so it ends at
    // 5620, exactly where the label begins. The label ends at 5875, inside the pane. The caption
    // keeps its 4125 and is cut off at the pane's edge.
    const QRect tree(30, kImage1Height + 30, width - 180, height - kLabel1Height - 400 - 100);
    const QRect label(30, tree.height() + kImage1Height + 30, width - 180, kLabel1Height);
    placeInTwips(this, image1_, image);
    placeInTwips(this, view_, tree);
    placeInTwips(this, label1_, label);
}

void TreePane::Form_Activate() {
    if (!isPicker()) return;
    MainWindowView& window = session_.mainWindowView();
    // Only a pane in state 0 is resized; in other states its size is left alone. The comparison
    // below then skips a resize that would change nothing.
    if (window.paneWindowState(6) != 0) return;
    const QRect place = window.paneGeometry(6);
    if (place.width() != kPickerWidth || place.height() != kPickerHeight) window.resizePane(6, QSize(kPickerWidth, kPickerHeight));
}

void TreePane::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    BianHua();
}

void TreePane::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The chart of accounts at the pane's first use, unless a task loaded its tree before (or the
    // business database is not open yet).
    if (!loadedOnce_ && controller_.model().content() == KindTree::None &&
        session_.data().databaseIsOpen(HeldDatabase::Business)) {
        // Set before the load, so a load that fails is not tried again at each show. While the
        // database is closed the flag stays unset, and a later show gets another chance.
        loadedOnce_ = true;
        runDatabaseStep(QStringLiteral("Form6.Form_Load   "), [this] { controller_.loadAccountTree(); });
    }
    Form_Activate();
}

// A null target means the application itself lost the focus, which must not hide the pane.
// Entering from outside applies the picker size, while moves between the pane's own widgets do
// nothing. Hiding requires that the focus was in the pane and went to a widget of the same
// top-level window; a dialog is its own window and so leaves the pane open.
void TreePane::focusMoved(QWidget* from, QWidget* to) {
    if (!to || !isPicker() || !isVisible()) return;
    const bool wasHere = from && isAncestorOf(from);
    if (isAncestorOf(to)) {
        if (!wasHere) Form_Activate();
        return;
    }
    // Another pane of the main window became active; a message box or a popup is not one.
    if (wasHere && to->window() == window() && !qobject_cast<QMenu*>(to)) hidePane();
}

}  // namespace biz
