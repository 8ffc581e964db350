/*
 * Builds and runs a scrolled column of foldable option panels. The constructor creates the
 * controls and connects their events; the reader and import controls are then handed to bindings.
 * Each panel keeps two pieces of state the layout reads: its Tag says whether the current task
 * offers it, and its height whether it is folded. Frame3_Click turns these into positions, and the
 * scroll bar moves the resulting column. A selected print option is written to the settings
 * database under the name of the current task kind.
 */
#include "documents/ui/property_bar_option_panels.h"

#include "data/databases.h"
#include "data/unhandled_error.h"
#include "documents/document_session.h"
#include "documents/ui/line_import_binding.h"
#include "documents/ui/property_bar_layout.h"
#include "documents/ui/property_bar_widgets.h"
#include "documents/ui/reader_binding.h"
#include "platform/ui/grid_common.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace biz {

namespace {

// The expanded heights of the option panels 1 to 3, in twips.
constexpr int kExpandedTwips[4] = {0, 3075, 2310, 2880};

}  // namespace

// build must come first, since connectEvents connects controls that it creates. The panels start
// folded; index 0 is left out because that panel stays hidden.
PropertyBarOptionPanels::PropertyBarOptionPanels(DocumentSession& session, QWidget& pane)
    : session_(session), pane_(pane) {
    build();
    connectEvents();
    for (int i = 1; i <= 3; ++i) panels_[i]->SetHeightTwips(OptionPanel::kCollapsedTwips);
}

void PropertyBarOptionPanels::build() {
    frame_ = new QWidget(&pane_);
    frame_->setAutoFillBackground(true);
    column_ = new QWidget(frame_);
    scroll_ = new QScrollBar(Qt::Vertical, frame_);
    scroll_->setSingleStep(10);
    scroll_->setPageStep(100);
    frame_->hide();

    readerTimer_ = new QTimer(&pane_);
    readerTimer_->setInterval(100);

    // The reserved panel at index 0 keeps the array index equal to the panel number used by
    // kExpandedTwips, offer and Frame3_Click.
    const char* captions[4] = {"预留", "条码、磁卡阅读仪设置", "打印选项", "引入"};
    for (int i = 0; i < 4; ++i) panels_[i] = new OptionPanel(QString::fromUtf8(captions[i]), column_);
    panels_[0]->hide();

    // Reader settings.
    {
        auto* g = new QGridLayout;
        panels_[1]->setBodyLayout(g);
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(3);
        readerPort_ = new QComboBox;
        readerPort_->setEditable(true);
        readerPort_->addItem(QStringLiteral("Keyboard"));
        for (int n = 1; n <= 16; ++n) readerPort_->addItem(QStringLiteral("COM%1").arg(n));
        // Adding the first item makes it current and shows its text. This clears the text only, so
        // the current index still points at "Keyboard".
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
        auto* v = new QVBoxLayout;
        panels_[2]->setBodyLayout(v);
        v->setContentsMargins(6, 2, 6, 2);
        v->setSpacing(2);
        const char* captions2[4] = {"自动打印单据", "预览", "不打印单据", "使用微打"};
        // The group is exclusive: choosing one option switches the previous one off, so a change
        // raises toggled on two buttons.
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
        auto* v = new QVBoxLayout;
        panels_[3]->setBodyLayout(v);
        v->setContentsMargins(6, 2, 6, 2);
        v->setSpacing(2);
        const char* captions3[3] = {"报价单-单据编号：", "进货订单-合同号：", "销售订单-合同号："};
        for (int i = 0; i < 3; ++i) {
            v->addWidget(new QLabel(QString::fromUtf8(captions3[i])));
            importKeys_[i] = new QComboBox;
            importKeys_[i]->setEditable(true);
            // Pressing Enter on a typed number must not add it to the list.
            importKeys_[i]->setInsertPolicy(QComboBox::NoInsert);
            v->addWidget(importKeys_[i]);
        }
        importKeys_[1]->setEnabled(false);
        importButton_ = new QPushButton(QStringLiteral("确 定"));
        v->addWidget(importButton_);
        v->addStretch(1);
    }
}

void PropertyBarOptionPanels::connectEvents() {
    for (int i = 0; i < 4; ++i) {
        connect(panels_[i], &OptionPanel::titleClicked, this, [this, i] { Frame3_Click(i); });
        // One loop serves both arrays only because each has four entries; panel i and print option
        // i are otherwise unrelated. Of the two toggled signals of a change, only the one
        // switching on is handled, so the choice is stored once.
        connect(printOptions_[i], &QRadioButton::toggled, this, endingOnError([this, i](bool on) {
                    if (on) printOptionClicked(i);
                }));
    }
    connect(scroll_, &QScrollBar::valueChanged, this, &PropertyBarOptionPanels::scrollPanels);
    connect(printSetup_, &QPushButton::clicked, this, &PropertyBarOptionPanels::printSetupClicked);
}

// Every call creates another pair of bindings on the same controls, so the pane calls this once,
// from its constructor, after its edit cycle exists.
void PropertyBarOptionPanels::bindReaderAndImport(std::unique_ptr<ReaderBarActions> readerActions) {
    new ReaderBinding(session_, &pane_, readerPort_, readerTexts_, readerSwitch_, readerTimer_, std::move(readerActions));
    new LineImportBinding(session_.workspace(), &pane_, importKeys_, importButton_);
}

void PropertyBarOptionPanels::setShown(bool shown) { frame_->setVisible(shown); }

void PropertyBarOptionPanels::place(int left, int top, int width, int height) {
    placeInTwips(&pane_, frame_, left, top, width, height);
    // The frame is a sibling of the tab control that holds the grid, so it has to be raised to
    // cover both.
    frame_->raise();
}

void PropertyBarOptionPanels::scrollPanels(int value) {
    // One scroll unit is 10 twips: value 10 puts the column at 20 twips, value 50 at -380. With
    // all three panels unfolded the lowest position is 120 - 8560 = -8440, well within qint16.
    column_->move(column_->x(), platform::twipsToPixelsY(&pane_, qint16(120 - 10 * value)));
}

void PropertyBarOptionPanels::offer(bool reader, bool print, bool import) {
    const bool offered[] = {reader, print, import};
    for (int i = 1; i <= 3; ++i) panels_[i]->SetTag(offered[i - 1] ? QStringLiteral("True") : QStringLiteral("False"));
    // Index 0 lays out without folding anything. While the frame is hidden only the tags change;
    // the pane's tab switch applies them by calling this again after showing the frame.
    Frame3_Click(0);
}


void PropertyBarOptionPanels::Frame3_Click(int index) {
    // isHidden looks at the frame's own flag, so layout also runs when the frame is shown inside a
    // pane that is not yet on screen.
    if (frame_->isHidden()) return;
    if (index >= 1 && index <= 3) {
        OptionPanel* panel = panels_[index];
        panel->SetHeightTwips(panel->HeightTwips() == OptionPanel::kCollapsedTwips ? kExpandedTwips[index]
                                                                                    : OptionPanel::kCollapsedTwips);
    }
    const int frame1Width = platform::pixelsToTwipsX(&pane_, frame_->width());
    const int frame1Height = platform::pixelsToTwipsY(&pane_, frame_->height());
    const int scrollWidth = platform::pixelsToTwipsX(&pane_, scroll_->sizeHint().width());
    // The column has 40 twips on either side and the scroll bar 50 to its right. A frame of 4000
    // with a bar of 255 leaves 3615. A very narrow frame gives 0, not a negative width.
    const int panelWidth = qMax(0, frame1Width - scrollWidth - 50 - 40 - 40);

    int y = 0;
    for (int i = 1; i <= 3; ++i) {
        OptionPanel* panel = panels_[i];
        if (panel->Tag().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
            // Each panel starts 100 twips below the previous one. With reader and print unfolded,
            // they start at 100 and 3275, and y ends at 5585, the bottom edge of the last.
            panel->setGeometry(0, platform::twipsToPixelsY(&pane_, y + 100), platform::twipsToPixelsX(&pane_, panelWidth),
                               platform::twipsToPixelsY(&pane_, panel->HeightTwips()));
            y += panel->HeightTwips() + 100;
            panel->show();
        } else {
            panel->hide();
        }
    }
    column_->setGeometry(platform::twipsToPixelsX(&pane_, 40), column_->y(), platform::twipsToPixelsX(&pane_, panelWidth),
                         platform::twipsToPixelsY(&pane_, y));
    placeInTwips(&pane_, scroll_, frame1Width - scrollWidth - 50, 0, scrollWidth, frame1Height);
    // A height of 5585 gives the range 10 to 558. With no panel offered y is 0, and Qt raises the
    // maximum to the minimum, leaving 10 to 10.
    scroll_->setRange(10, int(y / 10));
    // setRange signals a new value only if it had to clamp the old one, so the position is set
    // here in every case.
    column_->move(column_->x(), platform::twipsToPixelsY(&pane_, qint16(120 - 10 * scroll_->value())));
}

// ---------------------------------------------------------------- print switch

void PropertyBarOptionPanels::showPrintSwitch(int mode) {
    // Selecting a different option raises toggled just as a click does, so the mode shown is also
    // stored; selecting the current one raises nothing.
    if (mode >= 0 && mode < 4) printOptions_[mode]->setChecked(true);
}

int PropertyBarOptionPanels::selectedPrintOption() const {
    for (int i = 0; i < 4; ++i)
        if (printOptions_[i]->isChecked()) return i;
    return -1;
}

void PropertyBarOptionPanels::printOptionClicked(int index) {
    // Nothing is said of a settings database that cannot be written: the switch stays as shown.
    ignoringErrors([&] {
        const DataSession& data = session_.data();
        if (!data.databaseIsOpen(HeldDatabase::Settings)) return;
        dao::DatabasePtr sys = data.settingsDatabase();
        auto rs = sys->OpenRecordset(QStringLiteral("Select * From SysInis Where Index = '打印开关' And Name = ?"), dao::dbOpenDynaset,
                                     0, {session_.workspace().currentKind().name});
        // The query matches on both key fields, so Eof straight after opening means this task kind
        // has no row yet. An existing row needs Edit and a new one AddNew before values are set;
        // the keys are written only for the new row.
        if (!rs->Eof()) {
            rs->Edit();
        } else {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Index"), QStringLiteral("打印开关"));
            rs->SetValue(QStringLiteral("Name"), session_.workspace().currentKind().name);
        }
        rs->SetValue(QStringLiteral("Shape"), QString::number(index));
        // Until Update runs, the values sit in the edit buffer and nothing is stored.
        rs->Update();
    });
}

void PropertyBarOptionPanels::printSetupClicked() {
    session_.propertyBarNeighbours().showReportSettings();
}

PropertyBarOptionPanels::Probe PropertyBarOptionPanels::probe() {
    // The values are matched to Probe's members by position. Neighbours of the same type, such as
    // frame_ and column_, would swap without a compile error if either order changed.
    return {frame_,        column_,      scroll_,       panels_,      printOptions_, printSetup_,
            readerPort_,   readerTexts_, readerSwitch_, readerTimer_, importKeys_,   importButton_};
}

}  // namespace biz
