#include "documents/ui/property_bar_pane.h"

#include "data/app_state.h"
#include "data/field_dictionary.h"
#include "data/unhandled_error.h"
#include "documents/add_submit.h"
#include "documents/bar_options.h"
#include "documents/closing.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "documents/edit_line.h"
#include "documents/ui/property_bar_widgets.h"
#include "platform/platform.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/grid_common.h"
#include "platform/ui/pane_look.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/display.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_table.h"
#include "workspace/shell_routines.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace biz {

namespace {

using runtime::Trim;
using runtime::Variant;

const QString kPropertiesTab = QStringLiteral("单据属性");

// Design sizes of the buttons and options under the grid, in twips.
constexpr int kCommandWidth = 720;
constexpr int kCommandHeight = 330;
constexpr int kOptionHeight = 270;
constexpr int kMinimumPane = 1950;

// Tag values read as the forms read them: a nonzero number is on.
bool tagOn(const QString& tag) { return runtime::Val(Variant(tag)) != 0; }

// The pane's side of the reader: its editor, its field check and its buttons.
class ReaderActions : public ReaderBarActions {
public:
    ReaderActions(WorkspaceSession& workspace, PropertyBarPane& bar, PropertyBarEditCycle& editing)
        : workspace_(workspace), bar_(bar), editing_(editing) {}
    void commitEditor() override { editing_.FanHui(); }
    CheckResult runFieldCheck(CheckVerdict preset, const QString& oldValue) override { return editing_.Jiao4Yan4(preset, oldValue); }
    // The press of "加入", through the bar's button handling (the document commands behind it).
    void pressAdd() override { bar_.Command1_Click(0); }
    bool propertiesComplete() override { return CheckPropertiesComplete(workspace_); }
    void focusGrid() override { bar_.focusGrid(); }
    void hideEditors() override { editing_.hideEditors(); }

private:
    WorkspaceSession& workspace_;
    PropertyBarPane& bar_;
    PropertyBarEditCycle& editing_;
};

}  // namespace

PropertyBarPane::PropertyBarPane(DocumentSession& session, QWidget* parent)
    : QWidget(parent), session_(session), state_(session_.workspace().propertyBar()), rows_(state_.values()) {
    session_.setPropertyBarPane(this);
    session_.workspace().setPropertyBarPaneView(this);
    setWindowTitle(QStringLiteral("属性"));
    platform::setBackColor(this, 0x8000000Bu);
    setMinimumSize(platform::twipsSizeToPixels(this, kMinimumPane, kMinimumPane));

    buildControls();
    bindToState();
    editCycle_->connectEvents();
    connectEvents();
    optionPanels_->bindReaderAndImport(std::make_unique<ReaderActions>(session_.workspace(), *this, *editCycle_));

    resize(platform::twipsSizeToPixels(this, 4200, 6600));
}

PropertyBarPane::~PropertyBarPane() { unload(); }

void PropertyBarPane::unload() {
    if (session_.propertyBarPane() == this) session_.setPropertyBarPane(nullptr);
    if (&session_.workspace().propertyBarPaneView() == this) session_.workspace().setPropertyBarPaneView(nullptr);
}

void PropertyBarPane::focusGrid() { grid_->setFocus(); }

void PropertyBarPane::rerunTabHandling() { switchTab(state_.currentTab()); }

void PropertyBarPane::buildControls() {
    title_ = platform::paneCaption(this, QStringLiteral("属性"), 0x00800000u);

    tabs_ = new PropertyTabs(state_.tabCount(), this);

    grid_ = new platform::FlexGrid(tabs_);
    grid_->SetCols(2);
    grid_->SetFixedCols(0);
    grid_->SetFixedRows(0);
    grid_->SetRows(0);
    grid_->SetFillStyle(platform::FlexGrid::flexFillSingle);
    grid_->SetColAlignment(0, platform::FlexGrid::flexAlignLeftTop);
    grid_->SetBackColor(0x808080u);
    grid_->SetForeColor(0x00FFFFu);
    grid_->SetBackColorSel(0xC0C0C0u);
    grid_->SetForeColorSel(0x800000u);
    grid_->SetGridColor(0xFFFFFFu);
    grid_->SetBackColorBkg(0xC0C0C0u);
    {
        QFont song(QStringLiteral("宋体"));
        song.setPointSize(9);
        grid_->setFont(song);
    }

    editCycle_ = std::make_unique<PropertyBarEditCycle>(session_, *this, *grid_, *tabs_, buttons_);

    message_ = new QLabel(this);
    message_->setFrameShape(QFrame::Box);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_->setAutoFillBackground(true);
    {
        QPalette pal = message_->palette();
        pal.setColor(QPalette::Window, platform::colorFromOle(0x00E0E0E0u));
        pal.setColor(QPalette::WindowText, platform::colorFromOle(0x00C00000u));
        message_->setPalette(pal);
    }

    const char* optionCaptions[2] = {"新建", "编辑"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        buttons_[i] = new QPushButton(this);
        buttons_[i]->setAutoDefault(true);
        modes_[i] = new QRadioButton(QString::fromUtf8(optionCaptions[i]), this);
        group->addButton(modes_[i], i);
    }

    // The option panels' area, laid over the grid on the tab "单据属性".
    optionPanels_ = std::make_unique<PropertyBarOptionPanels>(session_, *this);
}

// The controls show the bar's state, and every change of the state reaches them: the grid gets
// the rows and cells, and moves when a move of the current cell is asked for (its cell events run
// then, as a move by the user runs them); the tab control, when a tab is made current, runs the
// tab handling; an option selected runs its action, as a click does.
void PropertyBarPane::bindToState() {
    showRows();
    for (int i = 0; i < state_.tabCount(); ++i) tabs_->SetTabCaption(i, state_.tabCaption(i));
    tabs_->SetTab(state_.currentTab());
    message_->setText(state_.message());
    for (int i = 0; i < 2; ++i) {
        buttons_[i]->setText(state_.buttonCaption(i));
        buttons_[i]->setEnabled(state_.buttonEnabled(i));
        modes_[i]->setChecked(state_.optionChecked(i));
        modes_[i]->setEnabled(state_.optionEnabled(i));
    }
    grid_->setVisible(state_.gridShown());
    if (rows_.rowCount() > 0) {
        grid_->SetRow(rows_.currentRow());
        grid_->SetCol(rows_.currentColumn());
    }

    connect(&rows_, &PropertyValues::rowsReset, this, [this] { showRows(); });
    connect(&rows_, &PropertyValues::cellChanged, this,
            [this](int row, int column) { grid_->SetTextMatrix(row, column, rows_.text(row, column)); });
    connect(&rows_, &PropertyValues::moving, this, [this](int row, int column) {
        if (grid_->Row() != row) grid_->SetRow(row);
        if (grid_->Col() != column) grid_->SetCol(column);
    });
    connect(grid_, &platform::FlexGrid::rowColChange, this, [this] { rows_.followCurrentCell(grid_->Row(), grid_->Col()); });
    connect(&state_, &PropertyBar::messageChanged, this, [this] { message_->setText(state_.message()); });
    connect(&state_, &PropertyBar::buttonChanged, this, [this](int i) {
        buttons_[i]->setText(state_.buttonCaption(i));
        buttons_[i]->setEnabled(state_.buttonEnabled(i));
    });
    connect(&state_, &PropertyBar::optionChanged, this, [this](int i) {
        modes_[i]->setEnabled(state_.optionEnabled(i));
        if (state_.optionChecked(i)) modes_[i]->setChecked(true);
    });
    connect(&state_, &PropertyBar::tabCaptionChanged, this, [this](int i) { tabs_->SetTabCaption(i, state_.tabCaption(i)); });
    connect(&state_, &PropertyBar::currentTabChanged, this, [this] { tabs_->SetTab(state_.currentTab()); });
    connect(&state_, &PropertyBar::gridShownChanged, this, [this] { grid_->setVisible(state_.gridShown()); });
}

// The grid takes the rows as a grid takes new rows: the count first (its current cell stays
// where it was, within the rows), then every cell.
void PropertyBarPane::showRows() {
    if (rows_.rowCount() == 0) grid_->Clear();
    grid_->SetRows(rows_.rowCount());
    for (int r = 0; r < rows_.rowCount(); ++r) {
        grid_->SetTextMatrix(r, 0, rows_.captionAt(r));
        grid_->SetTextMatrix(r, 1, rows_.valueAt(r));
    }
}

void PropertyBarPane::connectEvents() {
    // One row per control event: the control, its event, the pane's handler. The events that code
    // can cause as well (an option or tab chosen) end the program on an error of theirs even when
    // the code that caused them would have passed over its own errors (endingOnError); those that
    // only the user causes reach the application's one handler.
    for (int i = 0; i < 2; ++i) {
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        connect(modes_[i], &QRadioButton::pressed, this, [this] { optionPressed_ = true; });
        connect(modes_[i], &QRadioButton::released, this, [this] { optionPressed_ = false; });
        connect(modes_[i], &QRadioButton::toggled, this, endingOnError([this, i](bool on) { optionToggled(i, on); }));
        connect(modes_[i], &QRadioButton::clicked, this, [this, i] { Option1_MouseUp(i); });
    }

    connect(tabs_, &PropertyTabs::click, this, endingOnError([this](int previous) { tabClicked(previous); }));
}

// A click on an option runs its action once: the selection that the click itself makes waits for
// the click.
void PropertyBarPane::optionToggled(int index, bool on) {
    if (on) state_.setOptionChecked(index, true);
    if (on && !optionPressed_) Option1_Click(index);
}

void PropertyBarPane::tabClicked(int previousTab) {
    state_.followCurrentTab(tabs_->Tab());
    switchTab(previousTab);
}

// ---------------------------------------------------------------- pane events

void PropertyBarPane::activate() {
    tabs_->setPalette(palette());
    UpdateDockCaptions(session_.workspace().mainWindowView());
}

void PropertyBarPane::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    activate();
    editCycle_->setPickersToNow();
    if (!window()->isMinimized()) BianHua();
}

void PropertyBarPane::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) activate();
}

void PropertyBarPane::closeEvent(QCloseEvent* e) {
    if (!session_.data().state().programExiting) Q_EMIT closedByUser();
    e->accept();
}

void PropertyBarPane::BianHua() {
    if (inLayout_) return;
    const QScopedValueRollback<bool> done(inLayout_, true);

    editCycle_->FanHui();

    PropertyBarLayoutInput in;
    in.width = platform::pixelsToTwipsX(this, width());
    in.height = platform::pixelsToTwipsY(this, height());
    in.command0Width = in.command1Width = kCommandWidth;
    in.commandHeight = kCommandHeight;
    in.optionHeight = kOptionHeight;
    const PropertyBarLayout l = propertyBarLayout(in);
    if (l.width != in.width || l.height != in.height)
        resize(platform::twipsSizeToPixels(this, l.width, l.height));

    placeInTwips(this, title_, l.image1.x(), l.image1.y(), qMax(l.image1.width(), l.width), l.image1.height());
    placeInTwips(this, tabs_, l.ssTab.x(), l.ssTab.y(), l.ssTab.width(), l.ssTab.height());
    placeInTwips(this, grid_, l.grid.x(), l.grid.y(), l.grid.width(), l.grid.height());
    optionPanels_->place(l.frame1.x(), l.frame1.y(), l.frame1.width(), l.frame1.height());
    placeInTwips(this, message_, l.label1.x(), l.label1.y(), l.label1.width(), l.label1.height());
    placeInTwips(this, buttons_[0], l.command0.x(), l.command0.y(), l.command0.width(), l.command0.height());
    placeInTwips(this, buttons_[1], l.command1.x(), l.command1.y(), l.command1.width(), l.command1.height());
    placeInTwips(this, modes_[0], l.option0.x(), l.option0.y(), l.option0.width(), l.option0.height());
    placeInTwips(this, modes_[1], l.option1.x(), l.option1.y(), l.option1.width(), l.option1.height());

    if (l.narrow) {
        grid_->SetColWidth(-1, l.captionColumn);
        return;
    }
    grid_->SetColWidth(-1, l.valueColumn);
    const int lastCol = grid_->ColSel();
    for (int c = 0; c <= lastCol; ++c) {
        ignoringErrors([&] { grid_->SetCol(c); });
        ignoringErrors([&] { grid_->SetRow(1); });
        ignoringErrors([&] { grid_->SetColWidth(0, l.captionColumn); });
    }
}

// ---------------------------------------------------------------- buttons and options

void PropertyBarPane::Command1_Click(int index) {
    if (index < 0 || index > 1) return;
    if (Trim(state_.buttonCaption(index)).isEmpty()) return;
    platform::SetPointer(platform::Pointer::ArrowBusy);

    const QString second = state_.buttonCaption(1);
    if (index == 1 && (second == QStringLiteral("确定") || second == QStringLiteral("退出"))) {
        // The posting puts the pointer back itself.
        if (CloseCurrentTask(session_) == CloseOutcome::Failed) platform::EndProgram();
        return;
    }
    struct PointerBack {
        ~PointerBack() { platform::SetPointer(platform::Pointer::Default); }
    } pointerBack;

    const PressOutcome outcome =
        state_.optionChecked(0) || index == 1 ? AddOrSubmitDocument(session_, index) : PressOutcome::None;
    if (outcome == PressOutcome::Failed) platform::EndProgram();
    // A refused Submit leaves the document, the bar and the refusal's message as they are: the
    // edit command would write the bar into the line loaded there and cover the message with its own.
    if (index == 1 && outcome == PressOutcome::Refused) return;
    // Only a press that did nothing of its own goes on to the edit: a Submit that reached the
    // header leaves no line to edit, and the header rows would be written into the grid's line.
    if (state_.optionChecked(1) && outcome == PressOutcome::None) EditDocumentLine(session_, index);

    if (lineGridShown(session_.workspace().lineGridView()) && state_.buttonCaption(1) == QStringLiteral("确定") &&
        !session_.workspace().currentKind().is(TaskKindId::AttendanceSheet))
        session_.workspace().lineGridState().lockSubmittedLines();

    if (!state_.optionChecked(1))
        ignoringErrors([&] { session_.workspace().lineGridView().reread(); });
}

void PropertyBarPane::Option1_Click(int index) {
    optionClick(session_, index, [this] { switchTab(tabs_->Tab()); });
}

// ---------------------------------------------------------------- tabs

void PropertyBarPane::setTabEnabledStates(bool byTags) {
    for (int i = 0; i < 2; ++i) {
        state_.setButtonEnabled(i, byTags && tagOn(state_.buttonTag(i)));
        state_.setOptionEnabled(i, byTags && tagOn(state_.optionTag(i)));
    }
}

void PropertyBarPane::switchTab(int previousTab) {
    // The pane's resize steps: the bar lays itself out again.
    activate();
    editCycle_->setPickersToNow();
    if (!window()->isMinimized()) BianHua();
    SetPropertyBarNewMode(session_.workspace());
    session_.workspace().shellRoutines().startStopReader();

    const QString caption = state_.tabCaption(state_.currentTab());
    if (caption == kPropertiesTab) {
        state_.setGridShown(false);
        optionPanels_->setShown(true);
        setTabEnabledStates(false);
    } else {
        state_.setGridShown(true);
        optionPanels_->setShown(false);
        setTabEnabledStates(true);
    }

    const TaskKind& kind = session_.workspace().currentKind();
    if (kind.is(TaskKindId::AccountBooks)) {
        const bool details = caption == QStringLiteral("单据明细");
        const bool carryOver = caption == QStringLiteral("结转");
        if (details || carryOver) {
            const QString bookCaption = FieldCaption(session_.data(), field::bookName);
            const QString numberCaption = FieldCaption(session_.data(), field::entryVoucherNumber);
            const QString dateCaption = FieldCaption(session_.data(), field::entryDate);
            const QString book = rows_.value(bookCaption);
            const QString number = rows_.value(numberCaption);
            const QString date = rows_.value(dateCaption);
            state_.setGridShown(true);
            SetPropertyPage(*session_.data().tempDatabase(), session_.workspace().currentTaskKey(),
                            FieldCaption(session_.data(), field::targetBook), carryOver ? 1 : 0);
            FillPropertyGrid(session_.data(), rows_, session_.data().state().programFolder + QStringLiteral("Temp.mdb"),
                             session_.workspace().currentTaskKey());
            rows_.setRowCount(carryOver ? 10 : 9);
            grid_->SetRow(1);
            rows_.setValue(bookCaption, book);
            rows_.setValue(numberCaption, number);
            rows_.setValue(dateCaption, date);
        }
    } else if (kind.is(TaskKindId::Settlement)) {
        if (caption == QStringLiteral("结算操作")) {
            PropertyBarNeighbours& neighbours = session_.propertyBarNeighbours();
            if (neighbours.settlementListHasRows()) {
                neighbours.showSettlementDialog();
            } else {
                platform::Beep();
                state_.setMessage(QStringLiteral("没有可进行结算的单据，请进行查询。"));
            }
            state_.setCurrentTab(0);
        }
        rows_.setValue(FieldCaption(session_.data(), field::documentDate), runtime::Date());
        const QString now = state_.tabCaption(state_.currentTab());
        if (now == QStringLiteral("搜索") || now == QStringLiteral("结算操作")) {
            const bool enable = now == QStringLiteral("结算操作");
            state_.setOptionEnabled(0, enable);
            state_.setOptionEnabled(1, enable);
            state_.setGridShown(true);
        }
    } else if (Trim(caption).isEmpty()) {
        state_.setCurrentTab(previousTab);
    }
    optionPanels_->Frame3_Click(0);
}

PropertyBarPane::Probe PropertyBarPane::probe() { return {grid_, message_, title_, tabs_, buttons_, modes_}; }

}  // namespace biz
