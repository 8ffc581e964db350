/*
 * Wraps a UnitsEditor in a modal dialog and keeps the two in step. Typing, clicks, row changes and
 * filtered focus events go into the editor; its signals come back to repaint the panel, place the
 * parts again, hide the window or move the focus. The editor holds the state and the widgets only
 * mirror it, which is why showPanel can rebuild the panel from the editor at any moment. showModal
 * is the way in: construct, set up, place, focus, run.
 */
#include "masters/ui/units_editor.h"

#include "documents/ui/line_grid_pane.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/grid_common.h"
#include "workspace/workspace_session.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace biz {

namespace {

// The rows of the panel, top to bottom, by box.
constexpr int kPanelOrder[UnitsEditor::BoxCount] = {UnitsEditor::CodeBox, UnitsEditor::UnitBox, UnitsEditor::FormulaBox,
                                                    UnitsEditor::FloatBox, UnitsEditor::RemarkBox};
// A twip is 1/1440 inch, so at 96 dpi the bar is 330 * 96 / 1440 = 22 pixels high.
constexpr int kButtonBarTwips = 330;

}  // namespace

UnitsEditorWindow::UnitsEditorWindow(WorkspaceSession& session, QWidget* owner) : QDialog(owner), editor_(session) {
    setModal(true);
    resize(560, 440);

    buttonBar_ = new QWidget(this);
    auto* bar = new QHBoxLayout(buttonBar_);
    bar->setContentsMargins(2, 1, 2, 1);
    refreshButton_ = new QPushButton(QStringLiteral("保存(&R)"), buttonBar_);
    closeButton_ = new QPushButton(QStringLiteral("关闭(&C)"), buttonBar_);
    bar->addWidget(refreshButton_);
    bar->addWidget(closeButton_);
    bar->addStretch();

    panel_ = new QFrame(this);
    auto* grid = new QGridLayout(panel_);
    // Indexed by box number, while the loop below walks rows: kPanelOrder turns the row into a box
    // first, so the order on screen can change without touching the captions or the box numbers.
    const char* designCaptions[UnitsEditor::BoxCount] = {"计量单位：", "计量公式：", "备注：", "商品编号：", "浮动值："};
    for (int row = 0; row < UnitsEditor::BoxCount; ++row) {
        const int box = kPanelOrder[row];
        labels_[box] = new QLabel(QString::fromUtf8(designCaptions[box]), panel_);
        boxes_[box] = new QLineEdit(panel_);
        labels_[box]->setBuddy(boxes_[box]);
        // Brings the box's focus changes and Enter key to eventFilter; boxes_[box] is already
        // stored, so boxOf finds it from the first event on.
        boxes_[box]->installEventFilter(this);
        grid->addWidget(labels_[box], row, 0);
        grid->addWidget(boxes_[box], row, 1);
    }
    // A disabled box takes neither focus nor typing, so its text comes from showPanel alone.
    boxes_[UnitsEditor::CodeBox]->setEnabled(false);
    boxes_[UnitsEditor::CodeBox]->setStyleSheet(QStringLiteral("background: #d4d0c8;"));
    commands_[UnitsEditor::AddOrChangeCommand] = new QPushButton(QStringLiteral("加入"), panel_);
    commands_[UnitsEditor::ClearCommand] = new QPushButton(QStringLiteral("清空"), panel_);
    option_ = new QRadioButton(QStringLiteral("最小计量单位"), panel_);
    // Outside an exclusive set the option toggles both ways like a check box, so a click can turn
    // it off and showPanel can clear it.
    option_->setAutoExclusive(false);
    commands_[UnitsEditor::DeleteCommand] = new QPushButton(QStringLiteral("删除"), panel_);
    grid->addWidget(commands_[UnitsEditor::AddOrChangeCommand], 0, 2);
    grid->addWidget(commands_[UnitsEditor::ClearCommand], 1, 2);
    grid->addWidget(option_, 2, 2);
    grid->addWidget(commands_[UnitsEditor::DeleteCommand], 4, 2);
    grid->setColumnStretch(1, 1);

    grid_ = new platform::DataGrid(this);
    grid_->SetAllowAddNew(false);
    grid_->SetAllowDelete(false);
    grid_->SetAllowUpdate(false);
    grid_->SetDataSource(&editor_.data());

    // textEdited fires for the user's typing but not for setText, so what showPanel writes into a
    // box is not sent back to the editor as input.
    for (int box = 0; box < UnitsEditor::BoxCount; ++box)
        connect(boxes_[box], &QLineEdit::textEdited, this, [this, box](const QString& text) { editor_.setText(box, text); });
    // The index in commands_ is also the number given to editor_.command, so the buttons must sit
    // at the positions the editor's command constants name.
    for (int index = 0; index < 3; ++index)
        connect(commands_[index], &QPushButton::clicked, this, [this, index] { editor_.command(index); });
    // clicked, unlike toggled, stays silent when showPanel calls setChecked, so a repaint does not
    // count as a choice.
    connect(option_, &QRadioButton::clicked, this, [this] { editor_.chooseSmallestUnit(); });
    connect(refreshButton_, &QPushButton::clicked, this, [this] { editor_.refresh(); });
    // QDialog answers the close event of a visible window by calling reject(), which brings this
    // button to the same check as Esc.
    connect(closeButton_, &QPushButton::clicked, this, [this] { close(); });
    connect(grid_, &platform::DataGrid::rowColChange, this, [this] { editor_.rowChanged(); });
    // A click on the row already current moves nothing, yet the user means to load it.
    connect(grid_, &QAbstractItemView::clicked, this, [this] {
        editor_.rowChanged();
        editor_.staffClicked();
    });
    connect(&editor_, &UnitsEditor::panelChanged, this, &UnitsEditorWindow::showPanel);
    // The lambda keeps a reference to the session, which must therefore outlive the window.
    // Placing again lets the panel and the grid follow the kind and height the editor reports
    // after binding.
    connect(&editor_, &UnitsEditor::bound, this, [this, &session] {
        DbgrideText(session, *grid_);
        place();
    });
    connect(&editor_, &UnitsEditor::hideRequested, this, &QWidget::hide);
    // A number outside the boxes is ignored, as it would index past the array.
    connect(&editor_, &UnitsEditor::focusRequested, this, [this](int box) {
        if (box >= 0 && box < UnitsEditor::BoxCount) boxes_[box]->setFocus();
    });
    caption();
    showPanel();
}

UnitsEditorWindow::~UnitsEditorWindow() = default;

// The window lives on the stack: when setUp refuses, it is destroyed without having been shown,
// otherwise it lasts until exec returns. The focus set before exec is remembered by Qt and takes
// effect once the window is shown.
void UnitsEditorWindow::showModal(WorkspaceSession& session, QWidget* owner) {
    UnitsEditorWindow window(session, owner);
    if (!window.editor_.setUp()) return;
    window.place();
    window.boxes_[UnitsEditor::UnitBox]->setFocus();
    window.exec();
}

void UnitsEditorWindow::caption() { setWindowTitle(editor_.windowCaption()); }

void UnitsEditorWindow::showPanel() {
    const QScopedValueRollback<bool> guard(showing_, true);
    for (int box = 0; box < UnitsEditor::BoxCount; ++box) {
        // An empty label from the editor means "no change": the caption already on the screen
        // stays.
        labels_[box]->setText(editor_.label(box).isEmpty() ? labels_[box]->text() : editor_.label(box));
        // setText moves the cursor to the end, so an equal text is left alone; otherwise a repaint
        // during typing in the middle of a word would throw the cursor out of place.
        if (boxes_[box]->text() != editor_.text(box)) boxes_[box]->setText(editor_.text(box));
    }
    commands_[UnitsEditor::AddOrChangeCommand]->setText(editor_.addCaption());
    commands_[UnitsEditor::AddOrChangeCommand]->setEnabled(editor_.addEnabled());
    commands_[UnitsEditor::DeleteCommand]->setEnabled(editor_.deleteEnabled());
    option_->setChecked(editor_.smallestUnit());
}

// Stacks the bar at the top, the grid at the bottom and the panel in what remains. With a height
// of 440, a bar of 22 and a grid of 200 pixels, the panel gets 218. The editor reckons in twips,
// hence the conversion there and back; the qMax calls keep a small window from giving negative
// heights.
void UnitsEditorWindow::place() {
    const int barHeight = platform::twipsToPixelsY(this, kButtonBarTwips);
    buttonBar_->setGeometry(0, 0, width(), barHeight);
    const int gridTwips = editor_.gridHeight(platform::pixelsToTwipsY(this, height()), kButtonBarTwips);
    const int gridHeight = qMax(0, platform::twipsToPixelsY(this, gridTwips));
    const bool goods = editor_.goodsKind();
    panel_->setVisible(goods);
    if (goods) panel_->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight - gridHeight));
    grid_->setGeometry(0, height() - gridHeight, width(), gridHeight);
}

void UnitsEditorWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!isMinimized()) place();
}

// Gives the box number of a widget, or -1 for an object that is none of the boxes.
int UnitsEditorWindow::boxOf(const QObject* object) const {
    for (int box = 0; box < UnitsEditor::BoxCount; ++box)
        if (boxes_[box] == object) return box;
    return -1;
}

bool UnitsEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const int box = boxOf(watched);
    if (box < 0) return QDialog::eventFilter(watched, event);
    // Focus events are only reported to the editor and still reach the box; Enter is the one event
    // swallowed here.
    switch (event->type()) {
    case QEvent::FocusIn:
        editor_.focusGained(box);
        break;
    case QEvent::FocusOut:
        // A focus that only goes to a popup or another window comes back to the box.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            editor_.leave(box);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) break;
        // Moving the focus sends FocusOut to this box before FocusIn to the next, so the editor
        // sees leave(box) first. A negative answer moves nothing, but the key is still consumed.
        const int next = UnitsEditor::nextOnEnter(box);
        if (next == UnitsEditor::kAddButton) commands_[UnitsEditor::AddOrChangeCommand]->setFocus();
        else if (next >= 0) boxes_[next]->setFocus();
        return true;  // Enter moves along the panel, never presses a default button
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// refresh comes first so that mayClose judges the state it leaves behind. When the editor says no,
// the base reject is not called and the dialog stays open.
void UnitsEditorWindow::reject() {
    editor_.refresh();
    if (editor_.mayClose()) QDialog::reject();
}

}  // namespace biz
