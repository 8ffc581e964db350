/*
 * A dockable pane that shows a document's lines in a grid fed by a hidden data control, with a
 * refresh button and labels. Other code reaches it through hook tables, filled in the constructor
 * and emptied in the destructor. Binding or refreshing loads rows while rebinding_ is above zero,
 * so data-bound events skip the column fitting; cursor moves then update the labels and lock cell
 * editing again. The layout is worked out in twips and may resize the pane itself, guarded by
 * inLayout_. The current task kind decides what deletion, Ctrl+Y and column updates do beyond
 * that.
 */
#include "documents/form5.h"

#include "dao/adodata.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "workspace/property_bar.h"
#include "documents/ledger_balances.h"
#include "documents/property_bar_hooks.h"
#include "platform/datagrid.h"
#include "platform/grid_common.h"
#include "platform/pane_look.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>

namespace biz {

namespace {

// The hooks read this pointer when they are called, so it must go back to null before the pane is
// gone.
Form5* g_instance = nullptr;

const QString kReadOnly = QStringLiteral("不可修改！");

// Sizes of the controls of the bottom row, in twips.
constexpr int kMinimumPane = 1632;
constexpr int kLabel10Width = 1500;
constexpr int kLabel11Width = 1500;
constexpr int kLabelHeight = 255;
constexpr int kCommandWidth = 735;
constexpr int kCommandHeight = 300;
constexpr int kImage1Width = 4125;
constexpr int kImage1Height = 345;

constexpr int kKeyY = 89;
// The handler compares the whole shift value with this, so Ctrl held together with Shift does not
// match.
constexpr int kShiftCtrl = 2;

// Runs one step, passing over whatever it raises (the refresh and the counter's error mode).
template <typename F>
void passOver(F&& step) {
    // Whatever the step wrote before it threw is kept, so callers set a fallback value first.
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

// The order matters: the signals and Form_Load use the controls, so buildControls comes first.
Form5::Form5(QWidget* parent) : QWidget(parent) {
    g_instance = this;
    setWindowTitle(QStringLiteral("单据明细"));
    setMinimumSize(platform::twipsSizeToPixels(this, kMinimumPane, kMinimumPane));
    buildControls();
    connectEvents();
    installHooks();
    Form_Load();
    resize(platform::twipsSizeToPixels(this, 9000, 4000));
}

// When a newer pane has taken over g_instance, the hooks serve that one and must be left in place.
Form5::~Form5() {
    if (g_instance != this) return;
    g_instance = nullptr;
    TaskPaneHooks& hooks = taskPaneHooks();
    hooks.lineGridVisible = nullptr;
    hooks.lineGridRowCount = nullptr;
    hooks.bindLineGrid = nullptr;
    PropertyBarHooks& bar = propertyBarHooks();
    bar.lineGridVisible = nullptr;
    bar.lineGridRecordCount = nullptr;
    bar.lockLineGrid = nullptr;
    bar.rereadLineGrid = nullptr;
    bar.lineGridChanged = nullptr;
}

Form5* form5() { return g_instance; }

QLabel* Form5::Label1(int index) const { return index == 0 || index == 1 ? label1_[index] : nullptr; }

QPushButton* Form5::Command1(int index) const { return index == 0 ? command1_ : nullptr; }

void Form5::buildControls() {
    image1_ = platform::paneCaption(this, QStringLiteral("单据明细"), 0x00808080u);

    data1_ = new dao::AdoData(this);
    data1_->SetVisible(false);
    data1_->SetTag(QStringLiteral("0"));
    data1_->SetToolTipText(QStringLiteral("0"));

    grid_ = new platform::DataGrid(this);
    // The grid takes its rows from data1_, so rebinding the pane only means changing data1_ and
    // refreshing it.
    grid_->SetDataSource(data1_);

    // The loop variable is a reference to the pointer, so each new label lands in the label1_
    // array.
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
        // OLE colours hold blue, green and red from the high byte down, so this is pure green on
        // the black ground.
        pal.setColor(QPalette::WindowText, platform::colorFromOle(0x0000FF00u));
        label2_->setPalette(pal);
    }
    command1_ = new QPushButton(QStringLiteral("刷新"), this);
}

void Form5::connectEvents() {
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(grid_, &platform::DataGrid::rowColChange, this, [this](const runtime::Variant&, int) { DBGrid1_RowColChange(); });
    connect(grid_, &platform::DataGrid::change, this, [this] { DBGrid1_Change(); });
    connect(grid_, &platform::DataGrid::beforeDelete, this, [this](bool& cancel) { DBGrid1_BeforeDelete(cancel); });
    connect(grid_, &platform::DataGrid::keyDown, this, [this](int& keyCode, int shift) { DBGrid1_KeyDown(keyCode, shift); });
    connect(grid_, &platform::DataGrid::afterColUpdate, this, [this](int colIndex) { DBGrid1_AfterColUpdate(colIndex); });
    connect(grid_, &platform::DataGrid::dataBound, this, [this] { DBGrid1_ColumnFit(); });
    connect(data1_, &dao::AdoData::moveComplete, this, [this] { Data1_MoveComplete(); });
    connect(data1_, &dao::AdoData::recordChangeComplete, this, [this] { Data1_RecordChangeComplete(); });
}

// The workspace and the property bar reach the pane through their seams: whether it is shown,
// how many lines it holds, binding it to a task's rows, re-reading and locking it.
void Form5::installHooks() {
    // The lambdas capture nothing and look up g_instance on each call, so they never hold a
    // pointer to an old pane.
    auto visible = [] { return g_instance && g_instance->isVisible(); };
    auto rowCount = []() -> long {
        if (!g_instance) return 0;
        try {
            const long n = g_instance->Data1()->Recordset()->RecordCount();
            // A negative count, which ADO gives when it cannot tell the number, is reported as 0,
            // as is a failed read.
            return n > 0 ? n : 0;
        } catch (...) {
            return 0;
        }
    };
    TaskPaneHooks& hooks = taskPaneHooks();
    hooks.lineGridVisible = visible;
    hooks.lineGridRowCount = rowCount;
    hooks.bindLineGrid = [](const QString& connection, const QString& recordSource) {
        if (g_instance) g_instance->BindLineGrid(connection, recordSource);
    };
    PropertyBarHooks& bar = propertyBarHooks();
    bar.lineGridVisible = visible;
    bar.lineGridRecordCount = rowCount;
    bar.lockLineGrid = [] {
        if (g_instance) g_instance->lockSubmittedLines();
    };
    bar.rereadLineGrid = [] {
        // The property bar's re-read takes the same path as the refresh button, bookmark included.
        if (g_instance) g_instance->Command1_Click(0);
    };
    bar.lineGridChanged = [] {
        if (g_instance) g_instance->DBGrid1_Change();
    };
}

// If the database cannot be had, the grid stays unbound; if only the table fails to open, a
// warning is logged and the pane is still built.
void Form5::Form_Load() {
    // Until a task binds it, the grid shows the empty placeholder table of the business database.
    if (!GetDatabase(QStringLiteral(".\\DataVOV.mdb"))) return;
    data1_->SetConnectionString(GetAdoConnectionString(QStringLiteral(".\\DataVOV.mdb")));
    data1_->SetRecordSource(QStringLiteral("Select * From Temp"));
    try {
        data1_->Refresh();
    } catch (const dao::DaoError& e) {
        qWarning("line grid: placeholder table not opened (%d)", e.number());
    }
}

// ---------------------------------------------------------------- services

void Form5::DbgrideText(platform::DataGrid* grid) {
    if (grid) biz::DbgrideText(*grid);
}

// Unlike the refresh button, this lets a failed Refresh reach the caller. The guard's destructor
// lowers rebinding_ on that path too; a count left above zero would switch off DBGrid1_ColumnFit
// for good.
void Form5::BindLineGrid(const QString& connection, const QString& recordSource) {
    ++rebinding_;
    struct Done {
        int& depth;
        ~Done() { --depth; }
    } done{rebinding_};
    data1_->SetConnectionString(connection);
    data1_->SetRecordSource(recordSource);
    data1_->Refresh();
    biz::DbgrideText(*grid_);
}

// Widths and heights below zero, which a very small pane can produce, become 0.
void Form5::placeInTwips(QWidget* w, const QRect& twips) {
    w->setGeometry(platform::twipsToPixelsX(this, twips.x()), platform::twipsToPixelsY(this, twips.y()),
                   qMax(0, platform::twipsToPixelsX(this, twips.width())),
                   qMax(0, platform::twipsToPixelsY(this, twips.height())));
}

void Form5::BianHua() {
    // The resize below can raise a resizeEvent that calls back in here; the nested call returns at
    // once and the outer one finishes placing the controls.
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
    // The layout may answer with another size than the pane has. The pane takes it first, since
    // the rectangles in l belong to that size.
    if (l.width != in.width || l.height != in.height)
        resize(platform::twipsSizeToPixels(this, l.width, l.height));

    // The title strip runs the pane's whole width, as the title pictures of the other panes do.
    placeInTwips(image1_, QRect(l.image1.topLeft(), QSize(qMax(l.image1.width(), l.width), l.image1.height())));
    placeInTwips(grid_, l.grid);
    placeInTwips(label1_[0], l.label10);
    placeInTwips(label1_[1], l.label11);
    // A null button rectangle ends the placing here, and the button and label2_ keep their old
    // places.
    if (l.command10.isNull()) return;
    placeInTwips(command1_, l.command10);
    if (!l.complete) return;
    placeInTwips(label2_, l.label2);
}

// Re-reads the lines and tries to return to the line that was current. The grid is hidden
// meanwhile, so the intermediate states are not drawn.
void Form5::Command1_Click(int index) {
    if (index != 0) return;
    grid_->hide();
    {
        // A counter rather than a flag, so a re-read nested in another does not end the outer
        // one's state.
        ++rebinding_;
        struct Done {
            int& depth;
            ~Done() { --depth; }
        } done{rebinding_};
        // Each step may fail (no rows, no bookmark, a line deleted by another station, a closed
        // recordset); the others still run and the grid always comes back.
        dao::AdoRecordset* rs = data1_->Recordset();
        // Stays empty when there is no current line to read it from, and the restoring step below
        // is then skipped.
        runtime::Variant bookmark;
        passOver([&] { bookmark = rs->Bookmark(); });
        passOver([&] { rs->Requery(); });
        passOver([&] { data1_->Refresh(); });
        passOver([&] { biz::DbgrideText(*grid_); });
        passOver([&] {
            if (!bookmark.isEmpty()) rs->SetBookmark(bookmark);
        });
    }
    grid_->show();
    // Column fitting was held back while rebinding_ was raised, so it is done once here, after the
    // guard has gone.
    fitGridColumns(*grid_);
}

// Refreshes the record count and current line labels. A hidden pane is left alone, and a count
// that cannot be read shows as 0.
void Form5::DBGrid1_Change() {
    if (!isVisible()) return;
    long count = 0;
    passOver([&] { count = data1_->Recordset()->RecordCount(); });
    label1_[0]->setText(recordCountText(count));
    passOver([&] {
        // Written first for no line: if reading the bookmark throws, the label keeps this text
        // instead of naming a line that is no longer current.
        label1_[1]->setText(currentLineText(QString()));
        label1_[1]->setText(currentLineText(runtime::CStr(data1_->Recordset()->Bookmark())));
    });
}

void Form5::Form_Activate() {
    if (const auto& update = propertyBarHooks().updateDockCaptions) passOver(update);
}

// Stops only the editing of cells; adding and deleting lines stay as they were, unlike in
// lockSubmittedLines.
void Form5::lockGrid() {
    grid_->SetAllowUpdate(false);
    label2_->setText(kReadOnly);
}

void Form5::lockSubmittedLines() {
    grid_->SetAllowUpdate(false);
    grid_->SetAllowAddNew(false);
    grid_->SetAllowDelete(false);
    label2_->setText(kReadOnly);
}

// ---------------------------------------------------------------- grid and data events

void Form5::DBGrid1_RowColChange() {
    // Each move of the cursor locks the cells again, so where editing was allowed it lasts only
    // until the next move.
    DBGrid1_Change();
    lockGrid();
}

// Only account books ask before a deletion; for other kinds cancel is left untouched. Any answer
// but Yes cancels.
void Form5::DBGrid1_BeforeDelete(bool& cancel) {
    const TaskKind& kind = currentKind();
    if (!kind.is(TaskKindId::AccountBooks)) return;
    if (platform::MsgBox(QStringLiteral("是否真的删除？"), platform::vbYesNo, kind.name) != platform::vbYes) cancel = true;
}

void Form5::DBGrid1_KeyDown(int& keyCode, int shift) {
    if (keyCode != kKeyY || shift != kShiftCtrl) return;
    // An error at any step ends the shortcut silently. If T148 cannot be read, for example,
    // nothing is deleted and nothing recomputed.
    try {
        dao::AdoRecordset* rs = data1_->Recordset();
        const bool ledger = currentKind().is(TaskKindId::AccountBooks);
        QString book;
        // Read before the deletion, because afterwards the current record is no longer the one
        // whose book needs new balances.
        if (ledger) book = runtime::CStr(rs->Value(QStringLiteral("T148")));
        // Deletes without the confirmation of the grid's own deletion.
        if (rs->RecordCount() > 0 && grid_->AllowDelete()) rs->Delete();
        // Runs even when the grid does not allow deletion and no line was removed.
        if (ledger) {
            ledgerBalances().recompute(book);
        }
    } catch (...) {
    }
}

// For purchase returns, copies an edited cell into the property bar. A value of 3 typed in the
// T104 column is put under 退出数量 there, while a T52 value goes under that field's own caption.
// Other columns are ignored.
void Form5::DBGrid1_AfterColUpdate(int colIndex) {
    if (!currentKind().is(TaskKindId::PurchaseReturn)) return;
    QString caption = grid_->Columns(colIndex).Caption();
    QString code;
    // The code starts empty and is filled in from the column's caption; the comparisons below rely
    // on it.
    LookupFieldPair(caption, code);
    QString target;
    if (code == QStringLiteral("T104")) target = QStringLiteral("退出数量");
    else if (code == QStringLiteral("T52")) target = FieldCaption(QStringLiteral("T52"));
    else return;
    // Copied as the cell shows it: no property check runs on the copy.
    propertyBar().values().setValue(runtime::Variant(target), runtime::Variant(grid_->Text()));
}

void Form5::DBGrid1_ColumnFit() {
    if (rebinding_) return;  // the re-reading fits the columns once it is done
    fitGridColumns(*grid_);
}

// Runs whenever the data control finishes moving to a record; without an installed hook it does
// nothing.
void Form5::Data1_MoveComplete() {
    if (const auto& newMode = propertyBarHooks().setPropertyBarNewMode) newMode();
}

void Form5::Data1_RecordChangeComplete() { fitGridColumns(*grid_); }

// ---------------------------------------------------------------- window events

void Form5::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Activate();
    // A maximized pane is not laid out, since BianHua could try to change its size.
    if (!isMaximized()) BianHua();
}

void Form5::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) Form_Activate();
}

void Form5::closeEvent(QCloseEvent* e) {
    // While the program is exiting the menu mark is left as it is; otherwise closing the pane
    // unchecks its menu entry.
    if (!appState().programExiting) {
        if (const auto& setChecked = lineGridHooks().setMenuChecked) setChecked(false);
    }
    e->accept();
}

}  // namespace biz
