/*
 * Shows the workspace's shared task list in a narrow pane with three view buttons and a refresh
 * button, and turns clicks, keys, drags and label edits into workspace commands. TaskListItems
 * mirrors the list for Qt, TaskListView keeps the selection the same on both sides and emits
 * signals, and TaskBarPane answers them. The list is the single source: a change made there
 * reaches the view through its signals. A rename runs from the menu to the label editor, then
 * through a zero timer to commitLabelEdit, which writes the database before the label. Layout is
 * reckoned in twips and converted only when a control is placed.
 */
#include "app/ui/task_bar_pane.h"
#include "data/busy_retry.h"
#include "schema/field_codes.h"

#include "app/dispatch.h"
#include "app/session.h"
#include "app/ui/menu_popup.h"
#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/settings.h"
#include "data/unhandled_error.h"
#include "documents/doc_db.h"
#include "workspace/main_window_view.h"
#include "workspace/property_bar.h"
#include "documents/ui/line_grid_pane.h"
#include "documents/line_grid.h"
#include "documents/task_bar_drop.h"
#include "documents/ui/number_pad_window.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/grid_common.h"
#include "platform/ui/pane_look.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/task_kinds.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QAbstractListModel>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

namespace biz {

namespace {

// In twips, as are the sizes below. At this smallest size the list still gets 1632 - 192 = 1440 in
// width and 1632 - 345 - 600 = 687 in height, and the last button, ending at 1145 + 360 = 1505,
// still fits.
constexpr int kMinimumPane = 1632;
constexpr int kImage1Height = 345;
constexpr int kButtonWidth = 360;
constexpr int kButtonHeight = 300;
constexpr int kButtonLefts[4] = {60, 425, 785, 1145};

const QString kViewSection = QStringLiteral("系统临时数据");
const QString kViewKey = QStringLiteral("Form2.ListView1.View");
const QString kRenameTag = kMenuErrorTag;

// The key of the one record that the rename commands for places and departments refuse to edit.
const QString kInitialStore = QStringLiteral("All");

constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;

// The picture "a" of every item, in both sizes.
QIcon itemPicture(const QWidget* w) { return w->style()->standardIcon(QStyle::SP_FileIcon); }

// The editor of a label: its text is handed to the pane once the edit has ended, outside the
// view's own commit, so a message box the rename shows cannot end the edit a second time.
class LabelEditDelegate : public QStyledItemDelegate {
public:
    explicit LabelEditDelegate(TaskBarPane* pane) : QStyledItemDelegate(pane), pane_(pane) {}

    // Nothing is written to the model here. The text is copied because the editor may be gone when
    // the timer fires, and the guarded pointer covers a pane destroyed in between.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        const QString typed = line->text();
        QPointer<TaskBarPane> pane(pane_);
        QTimer::singleShot(0, pane_, [pane, typed] {
            if (pane) pane->commitLabelEdit(typed);
        });
    }

private:
    TaskBarPane* pane_;
};

}  // namespace

// ---------------------------------------------------------------- layout arithmetic

TaskBarLayout taskBarLayout(const TaskBarLayoutInput& in) {
    // A pane of 2640 by 7575 gives a caption 345 high, buttons from 360 to 660, and a list at (50,
    // 680) sized 2448 by 6630. Sizes below the minimum are raised first, so the caller must
    // compare the result with its input and resize the pane when they differ.
    TaskBarLayout out;
    out.width = qMax(in.width, kMinimumPane);
    out.height = qMax(in.height, kMinimumPane);
    out.image1 = QRect(0, 0, out.width, in.image1Height);
    out.listView = QRect(50, in.buttonHeight + in.image1Height + 35, out.width - 192,
                         out.height - in.image1Height - 600);
    const int top = in.image1Height + 15;
    for (int i = 0; i < 3; ++i) out.command1[i] = QRect(kButtonLefts[i], top, kButtonWidth, in.buttonHeight);
    out.command2 = QRect(kButtonLefts[3], top, kButtonWidth, in.buttonHeight);
    return out;
}

// ---------------------------------------------------------------- the list

// The task-bar list as the view reads it: each row answered from the list's own items when the
// view asks for it. The row count is held apart from the list, which has already changed when
// it tells of a change: the view hears the count move only between the model's begin and end.
class TaskListItems : public QAbstractListModel {
public:
    TaskListItems(TaskBarList& list, QObject* parent) : QAbstractListModel(parent), list_(list), count_(list.count()) {
        // The whole content is new after a reset, so a highlighted row number would point at an
        // unrelated item and is dropped.
        connect(&list_, &TaskBarList::itemsReset, this, [this] {
            beginResetModel();
            count_ = list_.count();
            highlight_ = -1;
            endResetModel();
        });
        connect(&list_, &TaskBarList::itemAdded, this, [this](int row) {
            beginInsertRows(QModelIndex(), row, row);
            count_ = list_.count();
            // The highlight stays on its item, not on its number: with row 3 highlighted, an
            // insertion at row 2 moves it to row 4.
            if (highlight_ >= row) ++highlight_;
            endInsertRows();
        });
        connect(&list_, &TaskBarList::itemChanged, this, [this](int row) {
            if (row < count_) Q_EMIT dataChanged(index(row), index(row));
        });
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : count_; }

    QVariant data(const QModelIndex& at, int role) const override {
        const int row = at.row();
        // Both counts are checked: the list may already be shorter than the count the view still
        // works with, until the reset has been announced.
        if (!at.isValid() || row >= count_ || row >= list_.count()) return QVariant();
        const TaskListItem& item = list_.items().at(row);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return item.text;
        case Qt::DecorationRole:
            // Looked up on the first request, when the view exists to supply its style.
            if (picture_.isNull()) picture_ = itemPicture(view());
            return picture_;
        case kKeyRole: return item.key;
        case kTagRole: return item.tag;
        case Qt::BackgroundRole:
            if (row == highlight_) return view()->palette().brush(QPalette::Highlight);
            return QVariant();
        case Qt::ForegroundRole:
            if (row == highlight_) return view()->palette().brush(QPalette::HighlightedText);
            return QVariant();
        default: return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex& at) const override {
        if (!at.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
        // Editable is granted to one row at a time, and only while editItem is opening the editor.
        if (at.row() == editable_) f |= Qt::ItemIsEditable;
        return f;
    }

    void setEditableRow(int row) { editable_ = row; }

    // The row shown as the drop target; -1 for none.
    int highlight() const { return highlight_; }
    void setHighlight(int row) {
        if (row == highlight_) return;
        const int was = highlight_;
        highlight_ = row;
        // Both the row that loses the highlight and the one that gains it need repainting; a row
        // beyond the count has nothing to repaint.
        if (was >= 0 && was < count_) Q_EMIT dataChanged(index(was), index(was));
        if (row >= 0 && row < count_) Q_EMIT dataChanged(index(row), index(row));
    }

private:
    // The view passes itself as parent when it creates this model; any other parent would have to
    // be a widget too, as the cast is unchecked.
    QWidget* view() const { return static_cast<QWidget*>(QObject::parent()); }

    // Held by reference, so the list must outlive the model.
    TaskBarList& list_;
    int count_ = 0;
    int editable_ = -1;
    int highlight_ = -1;
    // The style looks the picture up in the icon theme: once per list, not once per item.
    mutable QIcon picture_;
};

TaskListView::TaskListView(TaskBarList& model, QWidget* parent) : QListView(parent), list_(model) {
    // The model is created before the view connects to the list. Qt calls slots in the order they
    // were connected, so the model has its new row count by the time showSelection asks it for an
    // index.
    items_ = new TaskListItems(list_, this);
    setModel(items_);
    // No click or key opens an editor by itself; editing starts only through editItem.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    // A record list holds thousands of items of varied widths: laid out a batch at a time, the
    // first screen is painted after the first batch, not after every label has been measured.
    setLayoutMode(QListView::Batched);
    // After the movement, which lets a static list refuse drops.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);

    connect(&list_, &TaskBarList::itemsReset, this, [this] { showSelection(); });
    connect(&list_, &TaskBarList::itemAdded, this, [this] { showSelection(); });
    connect(&list_, &TaskBarList::selectionChanged, this, [this] { showSelection(); });
    // The way back, from the view to the list: a row chosen by mouse or keyboard becomes the
    // list's selection. While showSelection is running, following_ suppresses this, or the view's
    // intermediate states, such as a cleared current row, would be written into the list as the
    // user's choice.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!following_) list_.setSelectedRow(current.isValid() ? current.row() : -1);
    });
    showSelection();
}

TaskListView::~TaskListView() = default;

void TaskListView::showSelection() {
    // The rollback restores the former value on every way out, so nested calls do not release the
    // guard too early.
    const QScopedValueRollback<bool> following(following_, true);
    const QModelIndex selected = item(list_.selectedRow());
    // A selected row of -1, or one the model does not hold, gives an invalid index, and the view
    // then shows no selection.
    if (!selected.isValid()) {
        selectionModel()->clear();
    } else if (currentIndex() != selected || !selectionModel()->isSelected(selected)) {
        // Reached only when the current item or its selection differs, so a repeated signal does
        // not disturb the view.
        selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);
    }
}

QModelIndex TaskListView::item(int row) const {
    return row >= 0 && row < items_->rowCount() ? items_->index(row) : QModelIndex();
}

void TaskListView::setDropHighlight(const QModelIndex& item) {
    // An invalid index or one from another model counts as no target, which takes the highlight
    // away.
    items_->setHighlight(item.isValid() && item.model() == items_ ? item.row() : -1);
}

QModelIndex TaskListView::dropHighlight() const { return item(items_->highlight()); }

void TaskListView::editItem(const QModelIndex& item) {
    if (!item.isValid()) return;
    // edit() refuses an item without the editable flag. The flag is set just for this call, and
    // the editor stays open after it is withdrawn.
    items_->setEditableRow(item.row());
    edit(item);
    items_->setEditableRow(-1);
}

// Only a line of the line grid is taken; the list follows it under the pointer.
void TaskListView::followLine(QDragMoveEvent* e) {
    if (!e->mimeData()->hasFormat(kGridLineMimeType)) {
        e->ignore();
        return;
    }
    // The base class handlers are not called, so acceptance depends on the MIME type alone and not
    // on the model's flags, which allow no drops.
    e->acceptProposedAction();
    Q_EMIT lineDraggedOver(e->position().toPoint());
}

void TaskListView::dragEnterEvent(QDragEnterEvent* e) { followLine(e); }

void TaskListView::dragMoveEvent(QDragMoveEvent* e) { followLine(e); }

void TaskListView::dragLeaveEvent(QDragLeaveEvent* e) {
    setDropHighlight(QModelIndex());
    e->accept();
}

void TaskListView::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasFormat(kGridLineMimeType)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // The highlight is left standing here; the pane removes it when the result of the drop says
    // so.
    Q_EMIT lineDropped(e->position().toPoint());
}

bool TaskListView::addItem(const QString& key, const QString& text, const QString& tag) {
    // The item goes into the shared list, and the view learns of it through itemAdded like
    // everyone else who listens.
    return list_.add(TaskListItem{key, text, tag});
}

// This empties the shared list itself, not just what this view displays.
void TaskListView::clear() { list_.setItems({}); }

QModelIndex TaskListView::findKey(const QString& key) const { return item(list_.rowOfKey(key)); }

// These three readers give an empty string for an invalid index, so a caller need not test a
// findKey result first.
QString TaskListView::key(const QModelIndex& item) { return item.data(kKeyRole).toString(); }
QString TaskListView::tag(const QModelIndex& item) { return item.data(kTagRole).toString(); }
QString TaskListView::text(const QModelIndex& item) { return item.data(Qt::DisplayRole).toString(); }

void TaskListView::keyPressEvent(QKeyEvent* e) {
    // Enter opens the selected item as a double click does; a label being edited takes its own.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != QAbstractItemView::EditingState &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Accepted even when no item is current, so that the key does not travel on to a parent
        // widget. The keypad flag is masked out above because the Enter key of the number pad
        // carries it.
        e->accept();
        if (currentIndex().isValid()) Q_EMIT enterPressed();
        return;
    }
    QListView::keyPressEvent(e);
}

void TaskListView::keyReleaseEvent(QKeyEvent* e) {
    QListView::keyReleaseEvent(e);
    // A held key sends repeated releases; only the real one is reported, so running through the
    // list with an arrow key renews the record once, when the key is let go.
    if (!e->isAutoRepeat()) Q_EMIT keyUp(platform::vbKeyCode(e));
}

void TaskListView::focusOutEvent(QFocusEvent* e) {
    QListView::focusOutEvent(e);
    // An editor opening over an item takes the focus from the list without leaving it.
    if (state() != QAbstractItemView::EditingState) Q_EMIT lostFocus();
}

void TaskListView::mouseReleaseEvent(QMouseEvent* e) {
    QListView::mouseReleaseEvent(e);
    // The pane expects 1 for left, 2 for right and 4 for any other button. The base class has
    // handled the release by now, so a click has been answered before mouseUp is emitted.
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    Q_EMIT mouseUp(button, e->globalPosition().toPoint());
}

// ---------------------------------------------------------------- the pane

TaskBarPane::TaskBarPane(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    // The pane registers itself here and unload() clears the slot again, which keeps the pointer
    // from outliving the pane.
    session_.app().setTaskBarPane(this);
    setWindowTitle(QStringLiteral("任务条"));
    setMinimumSize(platform::twipsSizeToPixels(this, kMinimumPane, kMinimumPane));
    buildControls();
    connectEvents();
    // Loading places the controls and sets the list's view mode, so it needs buildControls to have
    // run.
    Form_Load();
    resize(platform::twipsSizeToPixels(this, 2640, 7575));
}

TaskBarPane::~TaskBarPane() { unload(); }

void TaskBarPane::unload() {
    // Makes a second call harmless: after an explicit unload the destructor finds the slot changed
    // and does nothing. It also leaves the slot alone when another pane has taken it.
    if (session_.app().taskBarPane() != this) return;
    // The unload keeps the view mode for the next run; a database already closed keeps the mode
    // stored last.
    ignoringErrors([this] { storeViewMode(); });
    session_.app().setTaskBarPane(nullptr);
}

void TaskBarPane::buildControls() {
    caption_ = platform::paneCaption(this, QStringLiteral("任务条"), 0x00808080u);

    const QStyle::StandardPixmap pictures[3] = {QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogListView,
                                                QStyle::SP_FileDialogDetailedView};
    const char* tips[3] = {"大图标", "小图标", "列表"};
    for (int i = 0; i < 3; ++i) {
        // A button's position in the row is the number of the view mode it sets, so pictures, tips
        // and modes must keep the same order. No button stands for the report mode.
        viewButtons_[i] = new QToolButton(this);
        viewButtons_[i]->setIcon(style()->standardIcon(pictures[i]));
        viewButtons_[i]->setToolTip(QString::fromUtf8(tips[i]));
        viewButtons_[i]->setCursor(Qt::PointingHandCursor);
        viewButtons_[i]->setAutoRaise(true);
    }
    refresh_ = new QToolButton(this);
    refresh_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refresh_->setToolTip(QStringLiteral("刷新"));
    refresh_->setAutoRaise(true);

    list_ = new TaskListView(session_.workspace().taskBarList(), this);
    // The view does not own its delegate; the pane does, as its parent.
    list_->setItemDelegate(new LabelEditDelegate(this));
}

void TaskBarPane::connectEvents() {
    for (int i = 0; i < 3; ++i)
        connect(viewButtons_[i], &QToolButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(refresh_, &QToolButton::clicked, this, [this] { Command2_Click(); });
    connect(list_, &QAbstractItemView::doubleClicked, this, [this] { ListView1_DblClick(); });
    connect(list_, &TaskListView::enterPressed, this, [this] { ListView1_DblClick(); });
    // The old message is blanked before the record is shown, so a message that showing the record
    // produces stays visible.
    connect(list_, &QAbstractItemView::clicked, this, [this] {
        ListView1_ItemClick();
        ListView1_Click();
    });
    connect(list_, &TaskListView::keyUp, this, [this](int keyCode) { ListView1_KeyUp(keyCode); });
    connect(list_, &TaskListView::lostFocus, this, [this] { ListView1_LostFocus(); });
    connect(list_, &TaskListView::mouseUp, this, [this](int button, const QPoint& at) {
        ListView1_MouseUp(button, at);
    });
    connect(list_, &TaskListView::lineDraggedOver, this, [this](const QPoint& at) { ListView1_DragOver(at); });
    connect(list_, &TaskListView::lineDropped, this, [this](const QPoint& at) { ListView1_DragDrop(at); });
}

void TaskBarPane::showPane() {
    MainWindowView& w = session_.workspace().mainWindowView();
    // Pane 2 of the main window is switched on there; a pane that is not docked in it is shown as
    // a widget of its own.
    if (w.holdsPane(2, this)) w.setPaneVisible(2, true);
    else show();
}

void TaskBarPane::Form_Load() {
    // The controls are placed even when the settings database is closed; only the stored view mode
    // is then left out.
    BianHua();
    if (!session_.data().databaseIsOpen(HeldDatabase::Settings)) return;
    const QString stored = ReadSettingOrAdd(session_.data(), kViewSection, kViewKey, settingText(view_));
    // A stored number outside the known modes is turned away by SetViewMode, and the pane keeps
    // the mode it has.
    SetViewMode(int(settingNumber(stored)));
}

void TaskBarPane::storeViewMode() {
    if (!session_.data().databaseIsOpen(HeldDatabase::Settings)) return;
    WriteSetting(session_.data(), kViewSection, kViewKey, settingText(view_));
}

void TaskBarPane::SetViewMode(int view) {
    // An unknown mode changes nothing, view_ included, so a bad value is never stored on unload.
    if (view < lvwIcon || view > lvwReport) return;
    view_ = view;
    const int small = 16;
    const int large = 32;
    switch (view) {
    case lvwIcon:
        list_->setViewMode(QListView::IconMode);
        list_->setFlow(QListView::LeftToRight);
        list_->setWrapping(true);
        list_->setWordWrap(true);
        list_->setIconSize(QSize(large, large));
        // Fixed cells, in which long names wrap under the large picture. Each case sets every
        // layout property again, because Qt keeps values set explicitly when the view mode
        // changes.
        list_->setGridSize(QSize(96, 72));
        break;
    case lvwSmallIcon:
        list_->setViewMode(QListView::ListMode);
        list_->setFlow(QListView::LeftToRight);
        list_->setWrapping(true);
        list_->setWordWrap(false);
        list_->setIconSize(QSize(small, small));
        // An empty size switches the grid off; without it the 96 by 72 cells of the icon mode
        // would remain after a change of mode.
        list_->setGridSize(QSize());
        break;
    case lvwList:
        list_->setViewMode(QListView::ListMode);
        // Names run downwards and start a new column at the bottom; the report mode differs only
        // in not wrapping, which leaves one long column.
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping(true);
        list_->setWordWrap(false);
        list_->setIconSize(QSize(small, small));
        list_->setGridSize(QSize());
        break;
    case lvwReport:
        list_->setViewMode(QListView::ListMode);
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping(false);
        list_->setWordWrap(false);
        list_->setIconSize(QSize(small, small));
        list_->setGridSize(QSize());
        break;
    }
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    // A static list refuses drops; grid lines are dropped on it all the same.
    list_->viewport()->setAcceptDrops(true);
}

void TaskBarPane::placeInTwips(QWidget* w, const QRect& twips) {
    const int left = platform::twipsToPixelsX(this, twips.x());
    const int top = platform::twipsToPixelsY(this, twips.y());
    // The right and bottom edges are converted and the size is their difference, rather than
    // converting the width itself. Two buttons that meet at 785 twips therefore meet at the same
    // pixel, with no gap or overlap from rounding.
    w->setGeometry(left, top, qMax(0, platform::twipsToPixelsX(this, twips.x() + twips.width()) - left),
                   qMax(0, platform::twipsToPixelsY(this, twips.y() + twips.height()) - top));
}

void TaskBarPane::BianHua() {
    // The resize() below can bring resizeEvent back into this method; the nested call returns at
    // once and the outer one places the controls.
    if (inLayout_) return;
    const QScopedValueRollback<bool> done(inLayout_, true);
    TaskBarLayoutInput in;
    in.width = platform::pixelsToTwipsX(this, width());
    in.height = platform::pixelsToTwipsY(this, height());
    in.image1Height = kImage1Height;
    in.buttonHeight = kButtonHeight;
    const TaskBarLayout l = taskBarLayout(in);
    if (l.width != in.width || l.height != in.height)
        resize(platform::twipsSizeToPixels(this, l.width, l.height));
    // The positions come from the raised size, not from the size the pane had on entry. A pane
    // 1500 twips wide is laid out as 1632.
    placeInTwips(caption_, l.image1);
    placeInTwips(list_, l.listView);
    for (int i = 0; i < 3; ++i) placeInTwips(viewButtons_[i], l.command1[i]);
    placeInTwips(refresh_, l.command2);
}

void TaskBarPane::Form_Activate() {
    session_.workspace().mainWindowView().UpdateDockTitles();
}

void TaskBarPane::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Activate();
    // The dock titles are renewed in either case, but a minimised pane keeps its layout.
    if (!isMinimized()) BianHua();
}

void TaskBarPane::ListView1_Click() {
    TaskBarList& list = session_.workspace().taskBarList();
    // An empty list blanks the bar's values (the record view does it); the recorded key stays.
    session_.app().taskBarRoutines().showRecord();
    // Recorded after the record has been shown, and only for a real selection.
    if (list.count() > 0 && list.selectedRow() >= 0) list.setShownRecordKey(list.selectedKey());
}

void TaskBarPane::Command1_Click(int index) { SetViewMode(index); }

void TaskBarPane::Command2_Click() { SyncTaskList(session_.workspace(), TaskListSync::Read); }

// ---------------------------------------------------------------- task switching

void TaskBarPane::ListView1_DblClick() {
    // Refused (no right to the task's kind): nothing has moved, so nothing is brought up to date.
    if (!SwitchToSelectedTask(session_.workspace())) return;
    // The kind is asked for after the switch, so it is that of the task just entered.
    if (session_.workspace().currentKind().is(TaskKindId::Query)) {
        session_.app().taskBarRoutines().refreshQueryView();
    }
}

// ---------------------------------------------------------------- a line dropped on a record

void TaskBarPane::ListView1_DragOver(const QPoint& at) { list_->setDropHighlight(list_->indexAt(at)); }

void TaskBarPane::ListView1_DragDrop(const QPoint& at) {
    // Stays empty when the line is dropped beside the items; DropLineOnTaskBar is called all the
    // same and decides what that means.
    std::optional<DropTarget> target;
    if (const int row = list_->indexAt(at).row(); row >= 0 && row < session_.workspace().taskBarList().count()) {
        const TaskListItem& item = session_.workspace().taskBarList().items().at(row);
        target = DropTarget{item.key, item.text};
    }
    const DropResult result = DropLineOnTaskBar(session_.documents(), target);
    if (result.clearHighlight) list_->setDropHighlight(QModelIndex());
    if (LineGridPane* grid = session_.documents().lineGridPane()) {
        // The drop has been carried out by now, so a numbered error while captioning the columns
        // is swallowed and the number pad can still open.
        try {
            grid->captionColumns();
        } catch (const runtime::NumberedError&) {
        }
    }
    // Opened once the drag is over, so that the pad can hold the mouse.
    if (result.padGoodsCode) QTimer::singleShot(0, this, [this] { NumberPadWindow::open(session_.documents()); });
}

void TaskBarPane::ListView1_ItemClick() {
    session_.workspace().propertyBar().setMessage(QString());
}

void TaskBarPane::ListView1_KeyUp(int keyCode) {
    // Codes 37 to 40 are the arrow keys. The key press has already moved the selection; the
    // release brings the record up to date with it.
    if (keyCode >= 37 && keyCode <= 40 && session_.workspace().taskBarList().count() > 0) ListView1_Click();
}

void TaskBarPane::ListView1_LostFocus() {
    const TaskBarList& list = session_.workspace().taskBarList();
    if (list.count() == 0) return;
    const PropertyValues& rows = session_.workspace().propertyBar().values();
    if (rows.rowCount() < 1) return;
    const QString shown = runtime::Trim(rows.valueAt(0));
    // The bar's first value is taken as the name of the record on show. When it differs from the
    // selected label, the selection has moved without its record being shown, and this catches up
    // before the user works elsewhere.
    if (list.selectedRow() >= 0 && shown != list.selectedText()) ListView1_Click();
}

void TaskBarPane::ListView1_MouseUp(int button, const QPoint& globalPos) {
    // 2 is the right button, as mouseReleaseEvent codes it.
    if (button != 2) return;
    popupRecordMenu(session_.workspace().currentKind(), globalPos);
}

void TaskBarPane::popupRecordMenu(const TaskKind& kind, const QPoint& globalPos) {
    QMenu menu(this);
    if (const RecordMenu& m = kind.recordMenu; !m.name.isEmpty()) {
        const QString name = m.name;
        menu.setTitle(m.caption);
        menu.setObjectName(name);
        // A rename opens its label editor once the menu is gone: the focus going back from the
        // closing menu would otherwise end the edit at once.
        QString rename;
        for (const QString& item : m.items) {
            QAction* action = menu.addAction(item);
            // rename is captured by reference and read right after popup() returns, so popup()
            // must not return before the chosen action has been triggered. The name and item are
            // copied into each action.
            connect(action, &QAction::triggered, this, [this, &rename, name, item] {
                if (item == QStringLiteral("修改货位名称") || item == QStringLiteral("修改部门名称") ||
                    item == QStringLiteral("修改帐簿名称"))
                    rename = item;
                else
                    session_.app().taskBarRoutines().recordCommand(name, item);
            });
        }
        session_.app().menuPopup().popup(menu, globalPos);
        if (rename == QStringLiteral("修改货位名称")) Menu_Edit_Click();
        else if (rename == QStringLiteral("修改部门名称")) Menu_EditBM_Click();
        else if (rename == QStringLiteral("修改帐簿名称")) Menu_RenZB_Click();
        return;
    }
    // A kind with no named record menu gets the single command that abandons the selected task.
    menu.setTitle(QStringLiteral("任务"));
    menu.setObjectName(QStringLiteral("WorkS"));
    QAction* discard = menu.addAction(QStringLiteral("放弃(&Q)"));
    connect(discard, &QAction::triggered, this, [this] { Menu_WorkDel_Click(); });
    session_.app().menuPopup().popup(menu, globalPos);
}

// ---------------------------------------------------------------- record and task commands

void TaskBarPane::StartLabelEdit() {
    // With nothing selected the row is -1, item() gives an invalid index and editItem returns
    // without opening an editor.
    list_->editItem(list_->item(session_.workspace().taskBarList().selectedRow()));
}

void TaskBarPane::Menu_Edit_Click() {
    if (session_.workspace().taskBarList().selectedKey() == kInitialStore) {
        platform::Beep();
        session_.workspace().propertyBar().setMessage(QStringLiteral("初装库不能更名。"));
        return;
    }
    StartLabelEdit();
}

void TaskBarPane::Menu_EditBM_Click() {
    if (session_.workspace().taskBarList().selectedKey() == kInitialStore) {
        platform::Beep();
        return;
    }
    StartLabelEdit();
}

// Account books have no exempt record, so the editor opens without a check of the key.
void TaskBarPane::Menu_RenZB_Click() { StartLabelEdit(); }

void TaskBarPane::Menu_WorkDel_Click() { AbandonSelectedTask(session_.workspace()); }

// ---------------------------------------------------------------- renaming

void TaskBarPane::commitLabelEdit(const QString& typed) {
    // A message box shown during the rename runs its own event loop, in which another posted
    // commit could arrive; it is dropped.
    if (inLabelEdit_) return;
    const QScopedValueRollback<bool> done(inLabelEdit_, true);
    TaskBarList& list = session_.workspace().taskBarList();
    if (list.selectedRow() < 0) return;
    // Taken before the rename, which may run long enough for the list to change. The row is found
    // again by this key afterwards, not by its old number.
    const QString key = list.selectedKey();
    bool cancel = false;
    QString shown = typed;
    // Both arguments come back changed: cancel stops the label from being set, and shown returns
    // as the trimmed name for the kinds that store one.
    ListView1_AfterLabelEdit(cancel, shown);
    // The item keeps the label unless the list lost it meanwhile (a renamed book has its new key
    // and label already).
    if (!cancel) list.setTextAt(list.rowOfKey(key), shown);
}

// The name is stored without leading and trailing blanks: every lookup by name (the number pad
// finds a place by the name the property bar shows, trimmed) must find it again.
void TaskBarPane::ListView1_AfterLabelEdit(bool& cancel, QString& newString) {
    TaskBarList& list = session_.workspace().taskBarList();
    const int row = list.selectedRow();
    if (row < 0) {
        cancel = true;
        return;
    }
    const QString key = list.selectedKey();
    const TaskKind& kind = session_.workspace().currentKind();
    const QString name = runtime::Trim(newString);
    if (kind.is(TaskKindId::StoragePlaces) || kind.is(TaskKindId::Departments)) {
        const bool places = kind.is(TaskKindId::StoragePlaces);
        if (name.isEmpty()) {
            platform::MsgBox(places ? QStringLiteral("货位名称不能为空！") : QStringLiteral("部门名称不能为空！"),
                             platform::vbOKOnly);
            cancel = true;
            return;
        }
        // Places and departments share this path and differ only in table, field and messages; the
        // record is found by its key, which the rename leaves alone.
        const bool stored = places ? renameRecord(QStringLiteral("Huo4Wei4"), field::storagePlace, key, name)
                                   : renameRecord(QStringLiteral("Bu4Men2"), field::department, key, name);
        if (!stored) {
            // Another station removed the record meanwhile: nothing was written, the label stays.
            cancel = true;
            return;
        }
        newString = name;
        if (places) {
            // The property bar's row is addressed by the field's caption, so the caption must come
            // from the same dictionary that labels the bar.
            session_.workspace().propertyBar().values().setValue(runtime::Variant(FieldCaption(session_.data(), field::storagePlace)),
                                                                 runtime::Variant(name));
        }
        return;
    }
    if (kind.is(TaskKindId::AccountBooks)) {
        if (name.isEmpty()) {
            platform::MsgBox(QStringLiteral("帐簿名称不能为空！"), platform::vbOKOnly | platform::vbExclamation, kind.name);
            cancel = true;
            return;
        }
        // renameBook tells the user itself when the name is taken, so no further message is needed
        // here.
        if (!renameBook(row, name)) {
            cancel = true;
            return;
        }
        newString = name;
        // The label is set here by row because commitLabelEdit looks for the old key, which
        // renameBook has replaced. ListView1_Click then shows the record and records the new key,
        // and the bar's value is set last, after that display.
        list.setTextAt(row, name);
        ListView1_Click();
        if (LineGridPane* grid = session_.documents().lineGridPane()) grid->captionColumns();
        session_.workspace().propertyBar().values().setValue(runtime::Variant(FieldCaption(session_.data(), field::bookName)),
                                                             runtime::Variant(name));
    }
    // Any other kind stores nothing; the list keeps the new label.
}

bool TaskBarPane::renameRecord(const QString& table, const QString& field, const QString& key, const QString& name) {
    bool found = false;
    runDatabaseStep(kRenameTag, [&] {
        // Cleared inside the step as well, so that a step run more than once reports only its last
        // pass.
        found = false;
        // Other stations are kept from writing the table while the row changes.
        auto rs = session_.data().businessDatabase()->OpenRecordset(table, dao::dbOpenDynaset, dao::dbDenyWrite);
        // A Find's criteria take no "?", so the key is written into them.
        rs->FindFirst(QStringLiteral("Index = ") + dao::SqlQuote(key));
        if (!rs->NoMatch()) {
            // Edit opens the row for change and Update stores it; a value set without the two
            // would not reach the table. When no row matches, found stays false and the caller
            // cancels the label.
            rs->Edit();
            rs->SetValue(field, runtime::Variant(name));
            rs->Update();
            found = true;
        }
        rs->Close();
    });
    return found;
}

// An account book's name is its key in two tables: both follow in one transaction, or neither.
bool TaskBarPane::renameBook(int row, const QString& name) {
    bool exists = false;
    // The name is looked up before anything is written; the parameter keeps quotes in a name from
    // breaking the statement.
    runDatabaseStep(kRenameTag, [&] {
        auto rs = session_.data().businessDatabase()->OpenRecordset(
            QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenSnapshot, 0, {name});
        exists = !rs->Eof();
        rs->Close();
    });
    if (exists) {
        platform::MsgBox(QStringLiteral("此帐簿已经存在。"), platform::vbOKOnly | platform::vbExclamation,
                         kindName(TaskKindId::AccountBooks));
        return false;
    }
    const QString key = session_.workspace().taskBarList().items().at(row).key;
    // A book's key is its name followed by "ID", so the last two characters are cut: "A1ID" gives
    // "A1". The qMax turns a key shorter than two characters into an empty name instead of a
    // negative length.
    const QString old = runtime::Left(key, qMax(0, int(key.size()) - 2));
    runDatabaseStep(kRenameTag, [&] {
        dao::Database& db = *session_.data().businessDatabase();
        dao::Transaction transaction(db);
        // The new name fills the first mark and the old one the second. dbFailOnError makes a
        // failing update raise an error, so commit() is not reached with only one table changed.
        db.Execute(QStringLiteral("Update Zhang4Bu2 Set T148 = ? Where T148 = ?"), dao::dbFailOnError, {name, old});
        db.Execute(QStringLiteral("Update Zhang4Bu2_All Set T148 = ? Where T148 = ?"), dao::dbFailOnError, {name, old});
        transaction.commit();
    });
    // Follows the database step, so the list takes the new key after the tables have it. The
    // suffix must be added, or the next rename would cut two characters off the name itself.
    session_.workspace().taskBarList().setKeyAt(row, name + QStringLiteral("ID"));
    return true;
}

}  // namespace biz
