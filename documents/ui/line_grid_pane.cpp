/*
 * A pane that shows the workspace's line grid state in a data grid, two counters, a message label
 * and a refresh button. The state holds the data object and the pane listens to it: replaced data
 * is bound again, changed permissions and texts are copied to the controls. Grid events go the
 * other way, to the counter, the ledger balances and the property bar. While rebinding_ is above 0
 * the column fit that follows a data binding is held back, because the code that re-reads the data
 * fits the columns itself; inLayout_ likewise stops a layout from starting inside another.
 */
#include "documents/ui/line_grid_pane.h"

#include "dao/adodata.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/unhandled_error.h"
#include "schema/field_codes.h"
#include "workspace/property_bar.h"
#include "documents/document_session.h"
#include "documents/bar_options.h"
#include "documents/task_bar_drop.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/grid_common.h"
#include "platform/ui/pane_look.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/display.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/ui/grid_fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <optional>

namespace biz {

namespace {


// Sizes of the controls of the bottom row, in twips.
constexpr int kMinimumPane = 1632;
constexpr int kLabel10Width = 1500;
constexpr int kLabel11Width = 1500;
constexpr int kLabelHeight = 255;
constexpr int kCommandWidth = 735;
constexpr int kCommandHeight = 300;
// Only what the layout calculation is given; BianHua then draws the strip at least as wide as the
// pane.
constexpr int kImage1Width = 4125;
constexpr int kImage1Height = 345;

// A press on a line of the grid and a move start dragging that line, in the kinds whose task bar
// takes a dropped line; the grid's own press has made the line current by then.
class LineDragStarter : public QObject {
public:
    // The grid is the parent and so deletes this object; the workspace is held by reference and
    // must outlive it. The filter sits on the viewport, where a Qt item view receives its mouse
    // events.
    LineDragStarter(platform::DataGrid* grid, const WorkspaceSession& workspace) : QObject(grid), grid_(grid), workspace_(workspace) {
        grid->viewport()->installEventFilter(this);
    }

protected:
    // Returns false for everything but the move that starts a drag, so the grid still handles the
    // presses and releases and selects the line itself. A press off the lines leaves pressed_
    // false, and the moves after it are ignored.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            pressed_ = m->button() == Qt::LeftButton && grid_->indexAt(m->position().toPoint()).isValid();
            from_ = m->position().toPoint();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            pressed_ = false;
        } else if (e->type() == QEvent::MouseMove && pressed_) {
            auto* m = static_cast<QMouseEvent*>(e);
            // The release may have gone to another window, so a move without the left button drops
            // the remembered press.
            if (!(m->buttons() & Qt::LeftButton)) {
                pressed_ = false;
            } else if ((m->position().toPoint() - from_).manhattanLength() >= QApplication::startDragDistance() &&
                       workspace_.currentKind().taskBarDrop != TaskBarDrop::None) {
                // Cleared before exec, which runs its own event loop until the drop: the release
                // that ends the drag need not reach this filter, and a move seen meanwhile must
                // not start a second drag.
                pressed_ = false;
                auto* drag = new QDrag(grid_);
                auto* mime = new QMimeData;
                // The data is empty because the format alone tells the receiver what is dragged.
                // The drag owns the mime data, and Qt deletes the drag object when it is done.
                mime->setData(kGridLineMimeType, QByteArray());
                drag->setMimeData(mime);
                drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
                return true;
            }
        }
        return false;
    }

private:
    platform::DataGrid* grid_;
    const WorkspaceSession& workspace_;
    bool pressed_ = false;
    QPoint from_;
};

constexpr int kKeyY = 89;
// DBGrid1_KeyDown compares this with the whole modifier value, so Ctrl together with another
// modifier does not match.
constexpr int kShiftCtrl = 2;

// A data grid's columns as the captioning sees them.
class DataGridColumns : public GridColumnsView {
public:
    explicit DataGridColumns(platform::DataGrid& grid) : grid_(grid) { changes_.emplace(grid); }
    int columnCount() const override { return grid_.ColumnCount(); }
    QString caption(int column) const override { return grid_.Columns(column).Caption(); }
    void setCaption(int column, const QString& caption) override { grid_.Columns(column).SetCaption(caption); }
    void setNumberFormat(int column, const QString& format) override { grid_.Columns(column).SetNumberFormat(format); }
    void setVisible(int column, bool visible) override { grid_.Columns(column).SetVisible(visible); }
    void setShowsAmount(int column) override { grid_.Columns(column).SetShowsAmount(true); }
    void fitColumns() override {
        // Ends the collected column changes, so that the header has its new captions when the
        // widths are measured; fitting first would measure the old ones.
        changes_.reset();
        AutoFitGridColumns(grid_);
    }

private:
    platform::DataGrid& grid_;
    // The captions reach the header at once, before the columns are fitted.
    std::optional<platform::DataGrid::ColumnChanges> changes_;
};

}  // namespace

// The order matters. The state is reset before buildControls copies its texts and permissions, and
// the signals are connected before Form_Load, so that a data object replaced by its reopen is
// bound to the grid.
LineGridPane::LineGridPane(DocumentSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    session_.setLineGridPane(this);
    setWindowTitle(QStringLiteral("单据明细"));
    setMinimumSize(platform::twipsSizeToPixels(this, kMinimumPane, kMinimumPane));
    // A new pane starts from a new state, as its controls did.
    session_.workspace().lineGridState().reset();
    buildControls();
    connectEvents();
    session_.workspace().setLineGridView(this);
    Form_Load();
    resize(platform::twipsSizeToPixels(this, 9000, 4000));
}

LineGridPane::~LineGridPane() { unload(); }

// Does nothing the second time, or when another pane has taken this one's place in the session, so
// destroying an old pane cannot unregister its successor. The workspace's view is compared
// separately, because it may have been replaced on its own.
void LineGridPane::unload() {
    if (session_.lineGridPane() != this) return;
    session_.setLineGridPane(nullptr);
    if (&session_.workspace().lineGridView() == this) session_.workspace().setLineGridView(nullptr);
}

// Asked for at each use and not kept, because the state may put another data object in its place.
dao::AdoData* LineGridPane::Data1() const { return &session_.workspace().lineGridState().data(); }

LineGridPane::Probe LineGridPane::probe() const { return {grid_, image1_, label1_, label2_, command1_}; }

void LineGridPane::buildControls() {
    image1_ = platform::paneCaption(this, QStringLiteral("单据明细"), 0x00808080u);

    grid_ = new platform::DataGrid(this);
    new LineDragStarter(grid_, session_.workspace());

    for (QLabel*& label : label1_) {
        label = new QLabel(this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    label2_ = new QLabel(this);
    label2_->setFrameShape(QFrame::Box);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label2_->setAutoFillBackground(true);
    {
        QPalette pal = label2_->palette();
        pal.setColor(QPalette::Window, Qt::black);
        // An OLE colour holds blue, green and red from the higher byte to the lower, so 0x0000FF00
        // is full green. The black behind it is painted only because auto fill is on.
        pal.setColor(QPalette::WindowText, platform::colorFromOle(0x0000FF00u));
        label2_->setPalette(pal);
    }
    command1_ = new QPushButton(QStringLiteral("刷新"), this);
    // The state's signals are not connected yet, so its present values are copied into the new
    // controls here.
    showPermissions();
    showTexts();
}

void LineGridPane::showPermissions() {
    const LineGridState& state = session_.workspace().lineGridState();
    grid_->SetAllowAddNew(state.allowAddNew());
    grid_->SetAllowDelete(state.allowDelete());
    grid_->SetAllowUpdate(state.allowUpdate());
}

void LineGridPane::showTexts() {
    const LineGridState& state = session_.workspace().lineGridState();
    label1_[0]->setText(state.counterText(0));
    label1_[1]->setText(state.counterText(1));
    label2_->setText(state.message());
    command1_->setText(state.refreshCaption());
}

// Runs at the start and again after dataReplaced, since a new data object has neither the grid nor
// these handlers attached. The connections have the pane as their context and end with it.
void LineGridPane::connectData() {
    dao::AdoData* data = Data1();
    grid_->SetDataSource(data);
    connect(data, &dao::AdoData::moveComplete, this, [this] { Data1_MoveComplete(); });
    connect(data, &dao::AdoData::recordChangeComplete, this, [this] { Data1_RecordChangeComplete(); });
}

void LineGridPane::connectEvents() {
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(grid_, &platform::DataGrid::rowColChange, this, [this](const runtime::Variant&, int) { DBGrid1_RowColChange(); });
    connect(grid_, &platform::DataGrid::change, this, [this] { DBGrid1_Change(); });
    connect(grid_, &platform::DataGrid::beforeDelete, this, [this](bool& cancel) { DBGrid1_BeforeDelete(cancel); });
    connect(grid_, &platform::DataGrid::keyDown, this, [this](int& keyCode, int shift) { DBGrid1_KeyDown(keyCode, shift); });
    connect(grid_, &platform::DataGrid::afterColUpdate, this, [this](int colIndex) { DBGrid1_AfterColUpdate(colIndex); });
    connect(grid_, &platform::DataGrid::dataBound, this, [this] { DBGrid1_ColumnFit(); });
    connectData();
    LineGridState& state = session_.workspace().lineGridState();
    connect(&state, &LineGridState::dataReplaced, this, [this] { connectData(); });
    connect(&state, &LineGridState::permissionsChanged, this, [this] { showPermissions(); });
    connect(&state, &LineGridState::textsChanged, this, [this] { showTexts(); });
}

// With the business database closed the grid stays unbound. A DaoError is logged and goes no
// further, so the pane still opens.
void LineGridPane::Form_Load() {
    // Until a task binds it, the grid shows the empty placeholder table of the business database.
    const DataSession& data = session_.data();
    if (!data.databaseIsOpen(HeldDatabase::Business)) return;
    try {
        session_.workspace().lineGridState().reopen(data.businessConnectionString(), QStringLiteral("Select * From Temp"));
    } catch (const dao::DaoError& e) {
        qWarning("line grid: placeholder table not opened (%d)", e.number());
    }
}

// ---------------------------------------------------------------- services

void DbgrideText(WorkspaceSession& workspace, platform::DataGrid& grid) {
    // The adapter lives for this call alone, and column changes it still holds at the end are
    // closed by its destructor.
    DataGridColumns columns(grid);
    DbgrideText(workspace, static_cast<GridColumnsView&>(columns));
}


void LineGridPane::DbgrideText(WorkspaceSession& workspace, platform::DataGrid* grid) {
    if (grid) biz::DbgrideText(workspace, *grid);
}

void LineGridPane::captionColumns() { biz::DbgrideText(session_.workspace(), *grid_); }

void LineGridPane::BindLineGrid(const QString& connection, const QString& recordSource) {
    // A counter that is put back on return or exception, so nested re-reading keeps the fit held
    // back until the outermost call is done. The captioning below then fits the columns under
    // their final headers.
    const QScopedValueRollback<int> rebinding(rebinding_, rebinding_ + 1);
    session_.workspace().lineGridState().reopen(connection, recordSource);
    biz::DbgrideText(session_.workspace(), *grid_);
}

void LineGridPane::repaint() { grid_->Refresh(); }

// Position and size are converted separately, and a negative width or height becomes 0. At 96 dots
// per inch a pixel is 15 twips, so the button of 735 by 300 twips gets 49 by 20 pixels.
void LineGridPane::placeInTwips(QWidget* w, const QRect& twips) {
    w->setGeometry(platform::twipsToPixelsX(this, twips.x()), platform::twipsToPixelsY(this, twips.y()),
                   qMax(0, platform::twipsToPixelsX(this, twips.width())),
                   qMax(0, platform::twipsToPixelsY(this, twips.height())));
}

// Turns the pane's size into twips, lets lineGridLayout work out the places and moves the controls
// there. The resize below can bring resizeEvent back into this method; inLayout_ makes that inner
// call return at once, and the outer one goes on with the corrected size.
void LineGridPane::BianHua() {
    if (inLayout_) return;
    const QScopedValueRollback<bool> done(inLayout_, true);

    LineGridLayoutInput in;
    in.width = platform::pixelsToTwipsX(this, width());
    in.height = platform::pixelsToTwipsY(this, height());
    in.image1Width = kImage1Width;
    in.image1Height = kImage1Height;
    in.label10Width = kLabel10Width;
    in.label11Width = kLabel11Width;
    in.labelHeight = kLabelHeight;
    in.commandWidth = kCommandWidth;
    in.commandHeight = kCommandHeight;
    const LineGridLayout l = lineGridLayout(in);
    if (l.width != in.width || l.height != in.height)
        resize(platform::twipsSizeToPixels(this, l.width, l.height));

    // The title strip runs the pane's whole width, as the title pictures of the other panes do.
    placeInTwips(image1_, QRect(l.image1.topLeft(), QSize(qMax(l.image1.width(), l.width), l.image1.height())));
    placeInTwips(grid_, l.grid);
    placeInTwips(label1_[0], l.label10);
    placeInTwips(label1_[1], l.label11);
    // A layout without a place for the button ends here, and one that is not complete ends before
    // the message label; the controls passed over keep their earlier places.
    if (l.command10.isNull()) return;
    placeInTwips(command1_, l.command10);
    if (!l.complete) return;
    placeInTwips(label2_, l.label2);
}

void LineGridPane::Command1_Click(int index) {
    if (index != 0) return;
    grid_->hide();
    {
        const QScopedValueRollback<int> rebinding(rebinding_, rebinding_ + 1);
        // Each step may fail (no rows, no bookmark, a line deleted by another station, a closed
        // recordset); the others still run and the grid always comes back.
        dao::AdoData* data = Data1();
        dao::AdoRecordset* rs = data->Recordset();
        // Stays empty when the bookmark cannot be read, and the last step then leaves the position
        // alone. The bookmark is put back last because the re-reading moves the current line.
        runtime::Variant bookmark;
        ignoringErrors([&] { bookmark = rs->Bookmark(); });
        ignoringErrors([&] { rs->Requery(); });
        ignoringErrors([&] { data->Refresh(); });
        ignoringErrors([&] { biz::DbgrideText(session_.workspace(), *grid_); });
        ignoringErrors([&] {
            if (!bookmark.isEmpty()) rs->SetBookmark(bookmark);
        });
    }
    grid_->show();
    // DBGrid1_ColumnFit was held back during the re-reading, so the columns are fitted here, even
    // when the captioning step failed.
    AutoFitGridColumns(*grid_);
}

void LineGridPane::DBGrid1_Change() {
    // The counter is left alone while the pane is not visible, as during its construction.
    if (!isVisible()) return;
    session_.workspace().lineGridState().updateCounter();
}

// Also reached from resizeEvent and changeEvent. Qt does not support exceptions leaving an event
// handler, so a failure to update the captions is dropped.
void LineGridPane::Form_Activate() {
    ignoringErrors([this] { UpdateDockCaptions(session_.workspace().mainWindowView()); });
}

// ---------------------------------------------------------------- grid and data events

void LineGridPane::DBGrid1_RowColChange() {
    DBGrid1_Change();
    session_.workspace().lineGridState().lock();
}

// Only the account books ask. An answer other than Yes cancels the deletion; in the other kinds
// cancel keeps the value the grid passed in.
void LineGridPane::DBGrid1_BeforeDelete(bool& cancel) {
    const TaskKind& kind = session_.workspace().currentKind();
    if (!kind.is(TaskKindId::AccountBooks)) return;
    if (platform::MsgBox(QStringLiteral("是否真的删除？"), platform::vbYesNo, kind.name) != platform::vbYes) cancel = true;
}

void LineGridPane::DBGrid1_KeyDown(int& keyCode, int shift) {
    if (keyCode != kKeyY || shift != kShiftCtrl) return;
    ignoringErrors([this] {
        LineGridState& state = session_.workspace().lineGridState();
        dao::AdoRecordset* rs = state.data().Recordset();
        const bool ledger = session_.workspace().currentKind().is(TaskKindId::AccountBooks);
        QString book;
        // Read before the deletion, since afterwards the line that names the book is gone. The
        // steps share one ignoringErrors call, so an error while reading or deleting also skips
        // the recomputation of the balances.
        if (ledger) book = runtime::CStr(rs->Value(field::bookName));
        // Deletes without the confirmation of the grid's own deletion.
        if (rs->RecordCount() > 0 && state.allowDelete()) rs->Delete();
        if (ledger) session_.ledgerBalances().recompute(book);
    });
}

void LineGridPane::DBGrid1_AfterColUpdate(int colIndex) {
    if (!session_.workspace().currentKind().is(TaskKindId::PurchaseReturn)) return;
    QString caption = grid_->Columns(colIndex).Caption();
    QString code;
    // The caption goes in and the field code comes back in the second argument, so the tests below
    // can compare codes instead of displayed names.
    LookupFieldPair(session_.data(), caption, code);
    QString target;
    // Two columns feed the property bar: the return quantity goes to the row with this fixed
    // caption, the discount to the row with its dictionary caption. An edit in another column
    // leaves the bar as it is.
    if (code == field::purchaseReturnQuantity) target = QStringLiteral("退出数量");
    else if (code == field::discountPercent) target = FieldCaption(session_.data(), field::discountPercent);
    else return;
    // Copied as the cell shows it: no property check runs on the copy.
    session_.workspace().propertyBar().values().setValue(runtime::Variant(target), runtime::Variant(grid_->Text()));
}

void LineGridPane::DBGrid1_ColumnFit() {
    if (rebinding_) return;  // the re-reading fits the columns once it is done
    AutoFitGridColumns(*grid_);
}

void LineGridPane::Data1_MoveComplete() {
    SetPropertyBarNewMode(session_.workspace());
}

void LineGridPane::Data1_RecordChangeComplete() { AutoFitGridColumns(*grid_); }

// ---------------------------------------------------------------- window events

void LineGridPane::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Activate();
    // BianHua may resize the pane, so it is left out while the pane is maximised.
    if (!isMaximized()) BianHua();
}

void LineGridPane::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Qt sends this event when the window gains activation and when it loses it, so the captions
    // are updated both times.
    if (e->type() == QEvent::ActivationChange) Form_Activate();
}

void LineGridPane::closeEvent(QCloseEvent* e) {
    // Emitted only while the program keeps running, so a listener does not take the program's exit
    // for the user closing the pane. The close is accepted either way.
    if (!session_.data().state().programExiting) Q_EMIT closedByUser();
    e->accept();
}

}  // namespace biz
