#include "documents/ui/property_bar_pane.h"

#include "workspace/main_window_view.h"
#include "data/operation_log.h"
#include "workspace/shell_routines.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/unhandled_error.h"
#include "documents/add_submit.h"
#include "documents/bar_options.h"
#include "documents/closing.h"
#include "documents/doc_values.h"
#include "documents/edit_line.h"
#include "documents/field_check_dispatch.h"
#include "documents/list_sources.h"
#include "documents/document_session.h"
#include "documents/ui/property_bar_widgets.h"
#include "documents/ui/property_editors.h"
#include "documents/ui/line_import_binding.h"
#include "documents/ui/reader_binding.h"
#include "schema/catalogue.h"
#include "workspace/property_bar.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/grid_common.h"
#include "platform/ui/pane_look.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_table.h"
#include "workspace/display.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace biz {

namespace {

using runtime::Trim;
using runtime::Variant;

const QString kOpen = QStringLiteral("Open");
const QString kPropertiesTab = QStringLiteral("单据属性");

// Design sizes of the buttons and options under the grid, in twips.
constexpr int kCommandWidth = 720;
constexpr int kCommandHeight = 330;
constexpr int kOptionHeight = 270;
constexpr int kMinimumPane = 1950;

// The expanded heights of the option panels 1 to 3, in twips.
constexpr int kExpandedTwips[4] = {0, 3075, 2310, 2880};

// Tag values read as the forms read them: a nonzero number is on.
bool tagOn(const QString& tag) { return runtime::Val(Variant(tag)) != 0; }

QDate today() { return runtime::dateFromSerial(runtime::Date().toDate()); }
QTime timeNow() { return runtime::timeFromSerial(runtime::Time().toDate()); }

}  // namespace

// ---------------------------------------------------------------- layout arithmetic

PropertyBarLayout propertyBarLayout(const PropertyBarLayoutInput& in) {
    PropertyBarLayout l;
    l.width = qMax(in.width, kMinimumPane);
    l.height = qMax(in.height, kMinimumPane);
    l.image1 = QRect(0, 0, in.image1Width, in.image1Height);

    const int tabHeight = l.height - in.label1Height - in.image1Height - 230;
    const int tabWidth = l.width - 190;
    l.ssTab = QRect(40, in.image1Height + 80, tabWidth, tabHeight);

    const int gridHeight = tabHeight - 100 - in.image1Height;
    const int gridWidth = tabWidth - 60;
    l.grid = QRect(30, in.image1Height + 20, gridWidth, gridHeight);
    l.frame1 = QRect(l.grid.left() + 40, l.grid.top() + in.image1Height + 40, gridWidth, gridHeight);

    const int below = l.ssTab.top() + tabHeight + 10;
    l.label1 = QRect(l.grid.left(), below,
                     tabWidth - in.command0Width - 50 - l.grid.left() - in.command1Width, in.label1Height);
    l.command0 = QRect(tabWidth - in.command0Width - 30 - in.command1Width, below, in.command0Width, in.commandHeight);
    l.command1 = QRect(tabWidth - in.command1Width - 30, below, in.command1Width, in.commandHeight);
    l.option0 = QRect(l.command0.left(), below + in.commandHeight, in.command0Width, in.optionHeight);
    l.option1 = QRect(l.command1.left(), below + in.commandHeight, in.command1Width, in.optionHeight);

    // Whole twips, halves to the even neighbour.
    if (gridWidth < 3040) {
        l.narrow = true;
        l.captionColumn = l.valueColumn = int(std::nearbyint(gridWidth / 2.0 - 180));
    } else {
        l.captionColumn = 1520;
        l.valueColumn = gridWidth - 1520 - 360;
    }
    return l;
}

// ---------------------------------------------------------------- click rules

ValueClick valueClickRule(const TaskKind& kind, const QString& code) {
    if (kind.is(TaskKindId::None)) return ValueClick::OpenEditor;
    const ValueClickRules& rules = kind.clicks;
    if (rules.noEditing) return ValueClick::Nothing;
    if (code.isEmpty()) return ValueClick::OpenEditor;
    if (rules.passOver.contains(code)) return ValueClick::PassOver;
    if (rules.unitList.contains(code)) return ValueClick::UnitList;
    if (rules.unitsDialog.contains(code)) return ValueClick::GoodsUnitsDialog;
    if (rules.accountTree.contains(code)) return ValueClick::AccountTree;
    return ValueClick::OpenEditor;
}

// ---------------------------------------------------------------- the pane

namespace {

// The pane's side of the reader: its editor, its field check and its buttons.
class ReaderActions : public ReaderBarActions {
public:
    explicit ReaderActions(PropertyBarPane& bar) : bar_(bar) {}
    void commitEditor() override { bar_.FanHui(); }
    CheckResult runFieldCheck(CheckVerdict preset, const QString& oldValue) override { return bar_.Jiao4Yan4(preset, oldValue); }
    // The press of "加入", through the bar's button handling (the document commands behind it).
    void pressAdd() override { bar_.Command1_Click(0); }
    bool propertiesComplete() override { return CheckPropertiesComplete(); }
    void focusGrid() override { bar_.focusGrid(); }
    void hideEditors() override { bar_.hideEditors(); }

private:
    PropertyBarPane& bar_;
};

}  // namespace

PropertyBarPane::PropertyBarPane(DocumentSession& session, QWidget* parent)
    : QWidget(parent), session_(session), state_(session_.propertyBar()), rows_(state_.values()) {
    session_.setPropertyBarPane(this);
    session_.setPropertyBarPaneView(this);
    setWindowTitle(QStringLiteral("属性"));
    platform::setBackColor(this, 0x8000000Bu);
    setMinimumSize(platform::twipsSizeToPixels(this, kMinimumPane, kMinimumPane));

    buildControls();
    buildOptionPanels();
    bindToState();
    connectEvents();
    new ReaderBinding(session_, this,
                      ReaderControls{readerPort_, {readerTexts_[0], readerTexts_[1], readerTexts_[2]}, readerSwitch_, readerTimer_},
                      std::make_unique<ReaderActions>(*this));
    new LineImportBinding(this, {importKeys_[0], importKeys_[1], importKeys_[2]}, importButton_);

    // Load.
    textEditor_->setText(QString());
    for (int i = 1; i <= 3; ++i) panels_[i]->SetHeightTwips(OptionPanel::kCollapsedTwips);
    resize(platform::twipsSizeToPixels(this, 4200, 6600));
}

PropertyBarPane::~PropertyBarPane() { unload(); }

void PropertyBarPane::unload() {
    if (session_.propertyBarPane() == this) session_.setPropertyBarPane(nullptr);
    if (&session_.propertyBarPaneView() == this) session_.setPropertyBarPaneView(nullptr);
}


QString PropertyBarPane::CheckAccess::editorText() const {
    return bar_.OpenEditorKind == 2 ? bar_.list_->Text() : bar_.textEditor_->text();
}
bool PropertyBarPane::CheckAccess::listHasItems() const { return bar_.list_->ListCount() > 0; }
bool PropertyBarPane::CheckAccess::listOffers(const QString& value) const { return bar_.list_->offers(value); }
void PropertyBarPane::CheckAccess::focusGrid() { bar_.grid_->setFocus(Qt::OtherFocusReason); }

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

    textEditor_ = new TextEditor(tabs_);
    list_ = new ListEditor(tabs_);
    datePicker_ = new DateEditor(tabs_);
    timePicker_ = new TimeEditor(tabs_);
    for (QWidget* editor : {static_cast<QWidget*>(textEditor_), static_cast<QWidget*>(list_),
                            static_cast<QWidget*>(datePicker_), static_cast<QWidget*>(timePicker_)})
        editor->hide();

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
    optionFrame_ = new QWidget(this);
    optionFrame_->setAutoFillBackground(true);
    panelColumn_ = new QWidget(optionFrame_);
    panelScroll_ = new QScrollBar(Qt::Vertical, optionFrame_);
    panelScroll_->setSingleStep(10);
    panelScroll_->setPageStep(100);
    optionFrame_->hide();

    readerTimer_ = new QTimer(this);
    readerTimer_->setInterval(100);
}

void PropertyBarPane::buildOptionPanels() {
    const char* captions[4] = {"预留", "条码、磁卡阅读仪设置", "打印选项", "引入"};
    for (int i = 0; i < 4; ++i) panels_[i] = new OptionPanel(QString::fromUtf8(captions[i]), panelColumn_);
    panels_[0]->hide();

    // Reader settings.
    {
        auto* g = new QGridLayout(panels_[1]->body());
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(3);
        readerPort_ = new QComboBox;
        readerPort_->setEditable(true);
        readerPort_->addItem(QStringLiteral("Keyboard"));
        for (int n = 1; n <= 16; ++n) readerPort_->addItem(QStringLiteral("COM%1").arg(n));
        readerPort_->setEditText(QString());
        for (int i = 0; i < 3; ++i) readerTexts_[i] = new QLineEdit;
        readerTexts_[2]->setReadOnly(true);
        QPalette pal = readerTexts_[2]->palette();
        pal.setColor(QPalette::Base, platform::colorFromOle(0x80000001u));
        pal.setColor(QPalette::Text, platform::colorFromOle(0x0000FFFFu));
        readerTexts_[2]->setPalette(pal);
        readerSwitch_ = new QCheckBox(QStringLiteral("启动设备"));
        g->addWidget(new QLabel(QStringLiteral("端口：")), 0, 0);
        g->addWidget(readerPort_, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("设定前缀符：")), 1, 0);
        g->addWidget(readerTexts_[0], 1, 1);
        g->addWidget(new QLabel(QStringLiteral("设定后缀符：")), 2, 0);
        g->addWidget(readerTexts_[1], 2, 1);
        g->addWidget(readerSwitch_, 3, 0, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("设备返回内容")), 4, 0, 1, 2);
        g->addWidget(readerTexts_[2], 5, 0, 1, 2);
        g->setRowStretch(6, 1);
    }
    // Print options.
    {
        auto* v = new QVBoxLayout(panels_[2]->body());
        v->setContentsMargins(6, 2, 6, 2);
        v->setSpacing(2);
        const char* captions2[4] = {"自动打印单据", "预览", "不打印单据", "使用微打"};
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 4; ++i) {
            printOptions_[i] = new QRadioButton(QString::fromUtf8(captions2[i]));
            group->addButton(printOptions_[i], i);
            v->addWidget(printOptions_[i]);
        }
        printSetup_ = new QPushButton(QStringLiteral("打印设置"));
        v->addWidget(printSetup_);
        v->addStretch(1);
    }
    // Import of quotation and order lines.
    {
        auto* v = new QVBoxLayout(panels_[3]->body());
        v->setContentsMargins(6, 2, 6, 2);
        v->setSpacing(2);
        const char* captions3[3] = {"报价单-单据编号：", "进货订单-合同号：", "销售订单-合同号："};
        for (int i = 0; i < 3; ++i) {
            v->addWidget(new QLabel(QString::fromUtf8(captions3[i])));
            importKeys_[i] = new QComboBox;
            importKeys_[i]->setEditable(true);
            importKeys_[i]->setInsertPolicy(QComboBox::NoInsert);
            v->addWidget(importKeys_[i]);
        }
        importKeys_[1]->setEnabled(false);
        importButton_ = new QPushButton(QStringLiteral("确 定"));
        v->addWidget(importButton_);
        v->addStretch(1);
    }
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
    // can cause as well (a row or cell set, an option or tab chosen, a text set) end the program on
    // an error of theirs even when the code that caused them would have passed over its own errors
    // (endingOnError); those that only the user causes reach the application's one handler.
    QAbstractItemModel* rows = grid_->model();
    connect(rows, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex&) {
        if (from.column() == 0) rowsChanged();
    });
    connect(rows, &QAbstractItemModel::rowsInserted, this, &PropertyBarPane::rowsChanged);
    connect(rows, &QAbstractItemModel::modelReset, this, &PropertyBarPane::rowsChanged);

    connect(grid_, &platform::FlexGrid::click, this, &PropertyBarPane::MSFlexGrid1_Click);
    connect(grid_, &platform::FlexGrid::keyPress, this, &PropertyBarPane::gridKeyPress);
    connect(grid_, &platform::FlexGrid::mouseUp, this, [this] { EditorKey = 13; });
    connect(grid_, &platform::FlexGrid::selChange, this, endingOnError([this] { gridSelChange(); }));
    connect(grid_, &platform::FlexGrid::gotFocus, this, &PropertyBarPane::gridGotFocus);
    connect(grid_, &platform::FlexGrid::leaveCell, this, endingOnError([this] { gridLeaveCell(); }));

    connect(textEditor_->events(), &EditorEvents::keyPress, this, &PropertyBarPane::textEditorKeyPress);
    connect(textEditor_->events(), &EditorEvents::keyDown, this, &PropertyBarPane::textEditorKeyDown);
    connect(textEditor_->events(), &EditorEvents::lostFocus, this, &PropertyBarPane::textEditorLeft);

    connect(list_->events(), &EditorEvents::keyDown, this, &PropertyBarPane::comboKeyDown);
    connect(list_->events(), &EditorEvents::keyPress, this, &PropertyBarPane::comboKeyPress);
    connect(list_->events(), &EditorEvents::dblClick, this, &PropertyBarPane::listEditorLeft);
    connect(list_->events(), &EditorEvents::lostFocus, this, &PropertyBarPane::listEditorLeft);

    connect(datePicker_->events(), &EditorEvents::gotFocus, this, [this] { showValueInCell(datePicker_->valueText()); });
    connect(datePicker_, &QDateEdit::dateChanged, this, &PropertyBarPane::pickerChanged);
    connect(datePicker_->events(), &EditorEvents::keyDown, this, &PropertyBarPane::datePickerKeyDown);
    connect(datePicker_->events(), &EditorEvents::lostFocus, this, &PropertyBarPane::datePickerLeft);

    connect(timePicker_, &QTimeEdit::timeChanged, this, &PropertyBarPane::pickerChanged);
    connect(timePicker_->events(), &EditorEvents::keyDown, this, &PropertyBarPane::timePickerKeyDown);

    for (int i = 0; i < 2; ++i) {
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        connect(modes_[i], &QRadioButton::pressed, this, [this] { optionPressed_ = true; });
        connect(modes_[i], &QRadioButton::released, this, [this] { optionPressed_ = false; });
        connect(modes_[i], &QRadioButton::toggled, this, endingOnError([this, i](bool on) { optionToggled(i, on); }));
        connect(modes_[i], &QRadioButton::clicked, this, [this, i] { Option1_MouseUp(i); });
    }

    connect(tabs_, &PropertyTabs::click, this, endingOnError([this](int previous) { tabClicked(previous); }));
    for (int i = 0; i < 4; ++i) {
        connect(panels_[i], &OptionPanel::titleClicked, this, [this, i] { Frame3_Click(i); });
        connect(printOptions_[i], &QRadioButton::toggled, this, endingOnError([this, i](bool on) {
                    if (on) printOptionClicked(i);
                }));
    }
    connect(panelScroll_, &QScrollBar::valueChanged, this, &PropertyBarPane::scrollOptionPanels);
    connect(printSetup_, &QPushButton::clicked, this, &PropertyBarPane::printSetupClicked);
}

// The rows' captions change when a task fills the bar: their look follows once the filling is over.
void PropertyBarPane::rowsChanged() {
    if (readOnlyLookPending_) return;
    readOnlyLookPending_ = true;
    QTimer::singleShot(0, this, [this] { markReadOnlyRows(); });
}

void PropertyBarPane::textEditorKeyPress(int& ascii) {
    if (OpenEditorKind == 1 && ascii == 13) ascii = 0;
}

void PropertyBarPane::textEditorKeyDown(int& code, int shift) { editorKeys(grid_, textEditor_, code, shift); }

void PropertyBarPane::textEditorLeft() {
    FanHui();
    textEditor_->hide();
}

void PropertyBarPane::listEditorLeft() {
    FanHui();
    list_->hide();
}

// The current cell follows an open picker, unless the bar itself set the picker's value.
void PropertyBarPane::pickerChanged() {
    if (pickersByCode_) return;
    if (sender() == datePicker_) showValueInCell(datePicker_->valueText());
    else showValueInCell(timePicker_->valueText());
}

// Leaving the picker keeps a typed date that exists; one that does not leaves the old date.
void PropertyBarPane::datePickerLeft() {
    datePicker_->acceptTyped();
    datePicker_->hide();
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

void PropertyBarPane::scrollOptionPanels(int value) {
    panelColumn_->move(panelColumn_->x(), platform::twipsToPixelsY(this, qint16(120 - 10 * value)));
}

// ---------------------------------------------------------------- message line

void PropertyBarPane::currentTaskKeyMessage() { state_.setMessage(QStringLiteral("当前单据号: ") + Trim(currentTaskKey())); }

QString PropertyBarPane::gridTag() const { return grid_->Tag(); }

// ---------------------------------------------------------------- pane events

void PropertyBarPane::activate() {
    tabs_->setPalette(palette());
    UpdateDockCaptions();
}

void PropertyBarPane::setPickersToNow() {
    // A picker being worked in keeps the user's value: the layout that follows commits it.
    const QScopedValueRollback<bool> byCode(pickersByCode_, true);
    if (datePicker_->isHidden()) datePicker_->setDate(today());
    if (timePicker_->isHidden()) timePicker_->setTime(timeNow());
}

void PropertyBarPane::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    activate();
    setPickersToNow();
    if (!window()->isMinimized()) BianHua();
}

void PropertyBarPane::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) activate();
}

void PropertyBarPane::closeEvent(QCloseEvent* e) {
    if (!appState().programExiting) Q_EMIT closedByUser();
    e->accept();
}

void PropertyBarPane::placeInTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(platform::twipsToPixelsX(this, left), platform::twipsToPixelsY(this, top),
                   qMax(0, platform::twipsToPixelsX(this, width)), qMax(0, platform::twipsToPixelsY(this, height)));
}

void PropertyBarPane::BianHua() {
    if (inLayout_) return;
    const QScopedValueRollback<bool> done(inLayout_, true);

    FanHui();

    PropertyBarLayoutInput in;
    in.width = platform::pixelsToTwipsX(this, width());
    in.height = platform::pixelsToTwipsY(this, height());
    in.command0Width = in.command1Width = kCommandWidth;
    in.commandHeight = kCommandHeight;
    in.optionHeight = kOptionHeight;
    const PropertyBarLayout l = propertyBarLayout(in);
    if (l.width != in.width || l.height != in.height)
        resize(platform::twipsSizeToPixels(this, l.width, l.height));

    placeInTwips(title_, l.image1.x(), l.image1.y(), qMax(l.image1.width(), l.width), l.image1.height());
    placeInTwips(tabs_, l.ssTab.x(), l.ssTab.y(), l.ssTab.width(), l.ssTab.height());
    placeInTwips(grid_, l.grid.x(), l.grid.y(), l.grid.width(), l.grid.height());
    placeInTwips(optionFrame_, l.frame1.x(), l.frame1.y(), l.frame1.width(), l.frame1.height());
    optionFrame_->raise();
    placeInTwips(message_, l.label1.x(), l.label1.y(), l.label1.width(), l.label1.height());
    placeInTwips(buttons_[0], l.command0.x(), l.command0.y(), l.command0.width(), l.command0.height());
    placeInTwips(buttons_[1], l.command1.x(), l.command1.y(), l.command1.width(), l.command1.height());
    placeInTwips(modes_[0], l.option0.x(), l.option0.y(), l.option0.width(), l.option0.height());
    placeInTwips(modes_[1], l.option1.x(), l.option1.y(), l.option1.width(), l.option1.height());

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

// ---------------------------------------------------------------- grid events

void PropertyBarPane::gridKeyPress(int& keyAscii) {
    // A key on a row that cannot be edited does nothing: it is not handed on to the next row.
    if (rowIsReadOnly(grid_->Row())) {
        keyAscii = 0;
        return;
    }
    EditorKey = qint16(keyAscii);
    state_.setMessage(QString());
    if (grid_->Col() != 0) MSFlexGrid1_Click();
    else grid_->SetCol(1);
}

void PropertyBarPane::gridSelChange() {
    // The move that ends a commit would otherwise hide the reason the check just gave for a
    // refusal; the user's own moves bring the document number back.
    if (currentKind().is(TaskKindId::CounterRetail) && !keepCheckMessage_) currentTaskKeyMessage();
    FanHui();
}

void PropertyBarPane::gridGotFocus() {
    if (mainWindowView().windowEnabled()) FanHui();
}

void PropertyBarPane::gridLeaveCell() {
    if (!datePicker_->isHidden()) datePicker_->hide();
    if (!currentKind().is(TaskKindId::None)) {
        FanHui();
        DropDownOpened = 0;
    }
}

void PropertyBarPane::showValueInCell(const QString& text) {
    if (grid_->Row() < rows_.rowCount() && grid_->Col() < 2) rows_.setText(grid_->Row(), grid_->Col(), text);
}

// ---------------------------------------------------------------- click rules

void PropertyBarPane::passOver() {
    if (grid_->Row() + 1 < grid_->Rows()) grid_->SetRow(grid_->Row() + 1);
}

bool PropertyBarPane::rowIsReadOnly(int row) const {
    if (row < 0 || row >= grid_->Rows()) return false;
    QString caption = Trim(rows_.captionAt(row));
    if (caption.isEmpty()) return false;
    QString code;
    LookupFieldPair(caption, code);
    switch (valueClickRule(currentKind(), code)) {
    case ValueClick::Nothing:
    case ValueClick::PassOver:
        return true;
    case ValueClick::OpenEditor: {
        const PropertyLayoutEntry entry = propertyLayoutEntry(caption);
        return !entry.found || entry.editorKind < 1 || entry.editorKind > 4;
    }
    default:
        return false;
    }
}

int PropertyBarPane::valueSizeLimit(const QString& fieldCode) {
    static QHash<QString, int> limits;
    const QString code = fieldCode.trimmed().toUpper();
    if (code.isEmpty()) return 0;
    const auto known = limits.constFind(code);
    if (known != limits.constEnd()) return *known;
    int limit = 0;
    for (const QString& table : schema::businessTableNames()) {
        const schema::FieldRow* f = schema::findField(table, code);
        if (!f || f->type != dao::dbText || f->size <= 0) continue;
        if (limit == 0 || f->size < limit) limit = f->size;
    }
    limits.insert(code, limit);
    return limit;
}

void PropertyBarPane::markReadOnlyRows() {
    readOnlyLookPending_ = false;
    ignoringErrors([&] {
        for (int row = 0; row < grid_->Rows(); ++row) grid_->SetCellReadOnlyLook(row, 1, rowIsReadOnly(row));
    });
}

void PropertyBarPane::MSFlexGrid1_Click() {
    if (grid_->Col() != 1) return;
    QString caption = Trim(rows_.captionAt(grid_->Row()));
    QString code;
    LookupFieldPair(caption, code);
    const TaskKind& kind = currentKind();
    switch (valueClickRule(kind, code)) {
    case ValueClick::Nothing:
        return;
    case ValueClick::PassOver:
        passOver();
        return;
    case ValueClick::OpenEditor:
        XuanChu();
        return;
    case ValueClick::UnitList:
        openUnitList();
        return;
    case ValueClick::GoodsUnitsDialog: {
        const QString goodsCode = rows_.lastValue(FieldCaption(QStringLiteral("T5")));
        const QString goodsName = rows_.lastValue(FieldCaption(QStringLiteral("T10")));
        if (!Trim(goodsCode).isEmpty() && !Trim(goodsName).isEmpty()) {
            session_.propertyBarNeighbours().showGoodsUnitsDialog();
        } else {
            platform::Beep();
            state_.setMessage(QStringLiteral("商品编号、名称没有填写，不能编辑计量规格。"));
        }
        return;
    }
    case ValueClick::AccountTree:
        passOver();
        session_.propertyBarNeighbours().showAccountTree();
        if (kind.is(TaskKindId::AccountBooks)) {
            const QString now = rows_.captionAt(grid_->Row());
            if (now == FieldCaption(QStringLiteral("T155")) || now == FieldCaption(QStringLiteral("T150"))) passOver();
        }
        return;
    }
}

void PropertyBarPane::openUnitList() {
    QString caption, code = QStringLiteral("T5");
    LookupFieldPair(caption, code);
    const QString goodsCode = rows_.lastValue(caption);
    const QStringList units = GoodsUnitNames(goodsCode);
    list_->Clear();
    if (!units.isEmpty()) {
        list_->SetItems(units);
        list_->SetText(list_->List(0));
    }
    const QString cell = rows_.valueAt(grid_->Row());
    if (!cell.isEmpty()) list_->SetText(cell);
    EditorOldValue = list_->Text();
    OpenEditorKind = 2;
    placeEditor(list_, EditorKey);
    grid_->SetTag(kOpen);
}

// ---------------------------------------------------------------- opening an editor

void PropertyBarPane::XuanChu() {
    grid_->SetTag(kOpen);
    const int row = grid_->Row();
    EditorOldValue = Trim(rows_.valueAt(row));
    const QString caption = Trim(rows_.captionAt(row));
    // A row the layout table does not describe is read-only.
    const PropertyLayoutEntry entry = propertyLayoutEntry(caption);
    OpenEditorKind = entry.found ? entry.editorKind : 0;

    if (OpenEditorKind == 2) {
        const QStringList values = ListSourceValues(currentKind(), caption, entry, [this] {
            return rows_.lastValue(QStringLiteral("商品编号"));
        });
        list_->Clear();
        list_->SetItems(values);
    }

    const QString cell = rows_.valueAt(row);
    switch (OpenEditorKind) {
    case 0:
        if (isVisible() && row + 1 < grid_->Rows()) grid_->SetRow(row + 1);
        break;
    case 1:
        EditorOldValue = cell;
        placeEditor(textEditor_, EditorKey);
        break;
    case 2:
        if (!cell.isEmpty()) list_->SetText(cell);
        EditorOldValue = list_->Text();
        placeEditor(list_, EditorKey);
        break;
    case 3: {
        const QDate d = Trim(cell).isEmpty() ? QDate() : dateFromText(cell);
        {
            const QScopedValueRollback<bool> byCode(pickersByCode_, true);
            datePicker_->setDate(d.isValid() ? d : today());
        }
        placeEditor(datePicker_, EditorKey);
        break;
    }
    case 4: {
        const QTime t = Trim(cell).isEmpty() ? QTime() : timeFromText(cell);
        {
            const QScopedValueRollback<bool> byCode(pickersByCode_, true);
            timePicker_->setTime(t.isValid() ? t : timeNow());
        }
        placeEditor(timePicker_, EditorKey);
        break;
    }
    default:
        break;
    }
    currentTaskKeyMessage();
}

void PropertyBarPane::placeEditor(QWidget* editor, int key) {
    if (OpenEditorKind == 1 || OpenEditorKind == 2) {
        const bool typed = key < 0 || key > 32;
        const QString text = typed ? QString(QChar(char16_t(key))) : Trim(rows_.valueAt(grid_->Row()));
        // No more characters than the field holds (a value stored before stays whole).
        QString caption = Trim(rows_.captionAt(grid_->Row())), code;
        LookupFieldPair(caption, code);
        const int limit = valueSizeLimit(code);
        const int maxLength = limit > 0 ? qMax(limit, int(text.size())) : 32767;
        textEditor_->setMaxLength(maxLength);
        if (QLineEdit* line = list_->lineEdit()) line->setMaxLength(maxLength);
        if (OpenEditorKind == 1) {
            textEditor_->setText(text);
            textEditor_->setCursorPosition(typed ? 1 : int(text.size()));
        } else {
            list_->SetText(text);
            if (QLineEdit* line = list_->lineEdit()) line->setCursorPosition(typed ? 1 : int(text.size()));
        }
    }
    const int left = grid_->CellLeft() + 25;
    const int width = grid_->CellWidth();
    if (OpenEditorKind == 1) {
        placeInTwips(editor, left, grid_->CellTop() + 330, width, grid_->CellHeight());
    } else {
        editor->setGeometry(platform::twipsToPixelsX(this, left), platform::twipsToPixelsY(this, grid_->CellTop() + 318),
                            platform::twipsToPixelsX(this, width), editor->sizeHint().height());
    }
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- list editor events

void PropertyBarPane::comboKeyDown(int& keyCode, int) {
    if (keyCode == 27) {
        DropDownOpened = 0;
    } else if ((keyCode == 38 || keyCode == 40) && DropDownOpened != 1) {
        dropDownOpenEditor();
        DropDownOpened = 1;
    }
}

void PropertyBarPane::comboKeyPress(int& keyAscii) {
    currentTaskKeyMessage();
    if (keyAscii == 13) {
        ignoringErrors([&] {
            FanHui();
            grid_->setFocus(Qt::OtherFocusReason);
        });
    }
}

void PropertyBarPane::dropDownOpenEditor() {
    // The drop-down opens once the key that asked for it has been handled, as a click would.
    if (OpenEditorKind == 2)
        QTimer::singleShot(0, list_, [c = list_] {
            if (!c->isHidden()) c->openDropDown();
        });
    else if (OpenEditorKind == 3)
        QTimer::singleShot(0, datePicker_, [d = datePicker_] {
            if (!d->isHidden()) d->openDropDown();
        });
}

void PropertyBarPane::hideEditors() {
    list_->hide();
    textEditor_->hide();
}

// ---------------------------------------------------------------- text and picker keys

void PropertyBarPane::editorKeys(platform::FlexGrid* grid, QWidget* editor, int& keyCode, int) {
    switch (keyCode) {
    case 27:
        editor->hide();
        grid->setFocus(Qt::OtherFocusReason);
        break;
    case 13:
        grid->setFocus(Qt::OtherFocusReason);
        break;
    // Up and Down commit and move in one key: the move belongs to the commit.
    case 38: {
        checkSpoke_ = false;
        grid->setFocus(Qt::OtherFocusReason);
        platform::DoEvents();
        const QScopedValueRollback<bool> moving(keepCheckMessage_, checkSpoke_);
        if (grid->Row() > grid->FixedRows()) grid->SetRow(grid->Row() - 1);
        break;
    }
    case 40: {
        checkSpoke_ = false;
        grid->setFocus(Qt::OtherFocusReason);
        platform::DoEvents();
        const QScopedValueRollback<bool> moving(keepCheckMessage_, checkSpoke_);
        if (grid->Row() < grid->Rows() - 1) grid->SetRow(grid->Row() + 1);
        break;
    }
    default:
        break;
    }
}

void PropertyBarPane::datePickerKeyDown(int& keyCode, int) {
    switch (keyCode) {
    case 38:
    case 40:
        if (DropDownOpened != 1) {
            dropDownOpenEditor();
            DropDownOpened = 1;
        }
        break;
    case 13:
    case 27:
        if (datePicker_->emptied()) {
            // Emptied by Delete and no date typed after it: the row stays empty, unchecked.
            datePicker_->hide();
            grid_->setFocus(Qt::OtherFocusReason);
            break;
        }
        if (!datePicker_->acceptTyped()) {
            // The picker stays open on the old date (empty after Delete) for the user to type again.
            keyCode = 0;
            platform::MsgBox(QStringLiteral("错误！输入的日期不存在，请重新录入。"), platform::vbExclamation);
            break;
        }
        FanHui();
        datePicker_->hide();
        break;
    case 46:
        // The row is emptied without a check, and the picker stays open for a date typed in its
        // place, as a user clears a box before typing.
        showValueInCell(QString());
        datePicker_->clearForTyping();
        keyCode = 0;
        break;
    default:
        break;
    }
}

void PropertyBarPane::timePickerKeyDown(int& keyCode, int) {
    switch (keyCode) {
    case 38:
    case 40:
        DropDownOpened = 1;
        break;
    case 13:
    case 27:
        FanHui();
        timePicker_->hide();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- commit

CheckVerdict PropertyBarPane::Jiao4Yan4_Sub1(CheckVerdict emptyList) const { return listTest(rows_, checkEditor_, emptyList); }

CheckResult PropertyBarPane::Jiao4Yan4(CheckVerdict preset, const QString& oldValue) {
    return DispatchFieldCheck(currentKind(), preset, oldValue);
}

void PropertyBarPane::FanHui() {
    if (grid_->Tag() != kOpen) return;
    grid_->SetTag(QString());
    const auto currentCaption = [this] { return rows_.captionAt(grid_->Row()); };
    const QString messageBefore = state_.message();

    switch (OpenEditorKind) {
    case 0:
        return;
    case 1: {
        if (textEditor_->isHidden()) return;
        ignoringErrors([&] {
            textEditor_->setText(Trim(textEditor_->text()));
            rows_.setValue(currentCaption(), textEditor_->text());
        });
        const CheckResult check = Jiao4Yan4(CheckVerdict::Refused, EditorOldValue);
        ignoringErrors([&] { check.passOnError(); });
        textEditor_->hide();
        if (check.refused()) ignoringErrors([&] { rows_.setValue(currentCaption(), check.oldValue); });
        break;
    }
    case 2: {
        if (list_->isHidden()) return;
        ignoringErrors([&] { rows_.setValue(currentCaption(), Trim(list_->Text())); });
        list_->SetText(Trim(list_->Text()));
        const CheckResult check = Jiao4Yan4(CheckVerdict::Refused, EditorOldValue);
        ignoringErrors([&] { check.passOnError(); });
        list_->hide();
        if (check.refused()) ignoringErrors([&] { rows_.setValue(currentCaption(), check.oldValue); });
        break;
    }
    case 3:
    case 4: {
        QWidget* picker = OpenEditorKind == 3 ? static_cast<QWidget*>(datePicker_) : static_cast<QWidget*>(timePicker_);
        if (picker->isHidden()) return;
        if (OpenEditorKind == 3) datePicker_->acceptTyped();
        showValueInCell(OpenEditorKind == 3 ? datePicker_->valueText() : timePicker_->valueText());
        picker->hide();
        grid_->setFocus(Qt::OtherFocusReason);
        // A date or time stands whatever the check answers.
        ignoringErrors([&] { Jiao4Yan4(CheckVerdict::Accepted, EditorOldValue).passOnError(); });
        break;
    }
    default:
        break;
    }

    OpenEditorKind = 0;
    checkSpoke_ = state_.message() != messageBefore;
    if (grid_->Rows() == grid_->Row() + 1) {
        if (buttons_[0]->isEnabled()) buttons_[0]->setFocus(Qt::OtherFocusReason);
        else if (buttons_[1]->isEnabled()) buttons_[1]->setFocus(Qt::OtherFocusReason);
    } else {
        const QScopedValueRollback<bool> moving(keepCheckMessage_, checkSpoke_);
        ignoringErrors([&] { grid_->SetRow(grid_->Row() + 1); });
    }
    DropDownOpened = 0;
}

// ---------------------------------------------------------------- buttons and options


void PropertyBarPane::Command1_Click(int index) {
    if (index < 0 || index > 1) return;
    if (Trim(state_.buttonCaption(index)).isEmpty()) return;
    platform::SetPointer(platform::Pointer::ArrowBusy);

    const QString second = state_.buttonCaption(1);
    if (index == 1 && (second == QStringLiteral("确定") || second == QStringLiteral("退出"))) {
        // The posting puts the pointer back itself.
        if (CloseCurrentTask() == CloseOutcome::Failed) platform::EndProgram();
        return;
    }
    struct PointerBack {
        ~PointerBack() { platform::SetPointer(platform::Pointer::Default); }
    } pointerBack;

    const PressOutcome outcome =
        state_.optionChecked(0) || index == 1 ? AddOrSubmitDocument(index) : PressOutcome::None;
    if (outcome == PressOutcome::Failed) platform::EndProgram();
    // A refused Submit leaves the document, the bar and the refusal's message as they are: the
    // edit command would write the bar into the line loaded there and cover the message with its own.
    if (index == 1 && outcome == PressOutcome::Refused) return;
    // Only a press that did nothing of its own goes on to the edit: a Submit that reached the
    // header leaves no line to edit, and the header rows would be written into the grid's line.
    if (state_.optionChecked(1) && outcome == PressOutcome::None) EditDocumentLine(index);

    if (lineGridShown() && state_.buttonCaption(1) == QStringLiteral("确定") &&
        !currentKind().is(TaskKindId::AttendanceSheet))
        lineGridState().lockSubmittedLines();

    if (!state_.optionChecked(1))
        ignoringErrors([&] { lineGridView().reread(); });
}

void PropertyBarPane::Option1_Click(int index) {
    optionClick(index, [this] { switchTab(tabs_->Tab()); });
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
    setPickersToNow();
    if (!window()->isMinimized()) BianHua();
    SetPropertyBarNewMode();
    shellRoutines().startStopReader();

    const QString caption = state_.tabCaption(state_.currentTab());
    if (caption == kPropertiesTab) {
        state_.setGridShown(false);
        optionFrame_->show();
        setTabEnabledStates(false);
    } else {
        state_.setGridShown(true);
        optionFrame_->hide();
        setTabEnabledStates(true);
    }

    const TaskKind& kind = currentKind();
    if (kind.is(TaskKindId::AccountBooks)) {
        const bool details = caption == QStringLiteral("单据明细");
        const bool carryOver = caption == QStringLiteral("结转");
        if (details || carryOver) {
            const QString bookCaption = FieldCaption(QStringLiteral("T148"));
            const QString numberCaption = FieldCaption(QStringLiteral("T156"));
            const QString dateCaption = FieldCaption(QStringLiteral("T145"));
            const QString book = rows_.value(bookCaption);
            const QString number = rows_.value(numberCaption);
            const QString date = rows_.value(dateCaption);
            state_.setGridShown(true);
            SetPropertyPage(FieldCaption(QStringLiteral("T191")), carryOver ? 1 : 0);
            FillPropertyGrid(rows_, appState().programFolder + QStringLiteral("Temp.mdb"), currentTaskKey());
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
        rows_.setValue(FieldCaption(QStringLiteral("T49")), runtime::Date());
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
    Frame3_Click(0);
}

// ---------------------------------------------------------------- option panels

void PropertyBarPane::offerOptionPanels(bool reader, bool print, bool import) {
    const bool offered[] = {reader, print, import};
    for (int i = 1; i <= 3; ++i) panels_[i]->SetTag(offered[i - 1] ? QStringLiteral("True") : QStringLiteral("False"));
    Frame3_Click(0);
}


void PropertyBarPane::Frame3_Click(int index) {
    if (optionFrame_->isHidden()) return;
    if (index >= 1 && index <= 3) {
        OptionPanel* panel = panels_[index];
        panel->SetHeightTwips(panel->HeightTwips() == OptionPanel::kCollapsedTwips ? kExpandedTwips[index]
                                                                                    : OptionPanel::kCollapsedTwips);
    }
    const int frame1Width = platform::pixelsToTwipsX(this, optionFrame_->width());
    const int frame1Height = platform::pixelsToTwipsY(this, optionFrame_->height());
    const int scrollWidth = platform::pixelsToTwipsX(this, panelScroll_->sizeHint().width());
    const int panelWidth = qMax(0, frame1Width - scrollWidth - 50 - 40 - 40);

    int y = 0;
    for (int i = 1; i <= 3; ++i) {
        OptionPanel* panel = panels_[i];
        if (panel->Tag().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
            panel->setGeometry(0, platform::twipsToPixelsY(this, y + 100), platform::twipsToPixelsX(this, panelWidth),
                               platform::twipsToPixelsY(this, panel->HeightTwips()));
            y += panel->HeightTwips() + 100;
            panel->show();
        } else {
            panel->hide();
        }
    }
    panelColumn_->setGeometry(platform::twipsToPixelsX(this, 40), panelColumn_->y(), platform::twipsToPixelsX(this, panelWidth),
                         platform::twipsToPixelsY(this, y));
    placeInTwips(panelScroll_, frame1Width - scrollWidth - 50, 0, scrollWidth, frame1Height);
    panelScroll_->setRange(10, int(y / 10));
    panelColumn_->move(panelColumn_->x(), platform::twipsToPixelsY(this, qint16(120 - 10 * panelScroll_->value())));
}

// ---------------------------------------------------------------- print switch

void PropertyBarPane::showPrintSwitch(int mode) {
    if (mode >= 0 && mode < 4) printOptions_[mode]->setChecked(true);
}

int PropertyBarPane::selectedPrintOption() const {
    for (int i = 0; i < 4; ++i)
        if (printOptions_[i]->isChecked()) return i;
    return -1;
}

void PropertyBarPane::printOptionClicked(int index) {
    // Nothing is said of a settings database that cannot be written: the switch stays as shown.
    ignoringErrors([&] {
        if (!databaseIsOpen(HeldDatabase::Settings)) return;
        dao::DatabasePtr sys = settingsDatabase();
        auto rs = sys->OpenRecordset(QStringLiteral("Select * From SysInis Where Index = '打印开关' And Name = ?"), dao::dbOpenDynaset,
                                     0, {currentKind().name});
        if (!rs->Eof()) {
            rs->Edit();
        } else {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Index"), QStringLiteral("打印开关"));
            rs->SetValue(QStringLiteral("Name"), currentKind().name);
        }
        rs->SetValue(QStringLiteral("Shape"), QString::number(index));
        rs->Update();
    });
}

void PropertyBarPane::printSetupClicked() {
    session_.propertyBarNeighbours().showReportSettings();
}

// ---------------------------------------------------------------- reader and import controls

PropertyBarPane::Probe PropertyBarPane::probe() {
    return {grid_,
            textEditor_,
            list_,
            datePicker_,
            timePicker_,
            message_,
            title_,
            tabs_,
            {buttons_[0], buttons_[1]},
            {modes_[0], modes_[1]},
            optionFrame_,
            panelColumn_,
            panelScroll_,
            {panels_[0], panels_[1], panels_[2], panels_[3]},
            {printOptions_[0], printOptions_[1], printOptions_[2], printOptions_[3]},
            printSetup_,
            readerPort_,
            {readerTexts_[0], readerTexts_[1], readerTexts_[2]},
            readerSwitch_,
            readerTimer_,
            {importKeys_[0], importKeys_[1], importKeys_[2]},
            importButton_};
}

}  // namespace biz
