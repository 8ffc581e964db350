/*
 * Builds two windows in code: a list of contracts with a summary of the current one, and a
 * fixed-size sheet made from the chosen contract. Selecting a row queries the inspection counts
 * and refreshes the summary and the next number; the create button turns the current row, the
 * maker and the date into a sheet. Both windows delete themselves on closing, and QPointers notice
 * this, so a later request builds a new window. The sheet draws its own ruled lines and renders
 * itself to the printer.
 */
#include "masters/ui/supervision_windows.h"

#include "documents/document_session.h"
#include "masters/masters_session.h"
#include "platform/platform.h"
#include "runtime/clock.h"

#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QVBoxLayout>

namespace biz::masters {

namespace {

QFont kaiti(double points, bool bold = false) {
    QFont f(QStringLiteral("楷体_GB2312"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}


}  // namespace

// ---------------------------------------------------------------- the overview

SupervisionOverview::SupervisionOverview(DocumentSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session) {
    setObjectName(QStringLiteral("SubForm_1"));
    setWindowTitle(QStringLiteral("监理纪录单"));
    // Closing destroys the overview, which empties the QPointer in the session; the next
    // showSupervisionOverview then builds and loads a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);

    auto* layout = new QGridLayout(this);
    auto* title = new QLabel(QStringLiteral("监理纪录单（ ）"), this);
    title->setFont(kaiti(15.75));
    next_ = new QLineEdit(this);
    next_->setFrame(false);
    next_->setMaximumWidth(40);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title);
    titleRow->addWidget(next_);
    titleRow->addStretch();
    layout->addLayout(titleRow, 0, 0);

    auto* info = new QGridLayout;
    info->addWidget(new QLabel(QStringLiteral("制单人："), this), 0, 0);
    maker_ = new QLineEdit(this);
    maker_->setFrame(false);
    info->addWidget(maker_, 0, 1);
    date_ = new QLabel(this);
    time_ = new QLabel(this);
    info->addWidget(date_, 1, 0, 1, 2);
    info->addWidget(time_, 2, 0, 1, 2);
    layout->addLayout(info, 0, 1);

    auto* gridHeading = new QLabel(QStringLiteral("合同索引"), this);
    gridHeading->setFont(kaiti(14.25));
    layout->addWidget(gridHeading, 1, 0, Qt::AlignHCenter);
    auto* related = new QLabel(QStringLiteral("相关资料"), this);
    related->setFont(kaiti(14.25));
    layout->addWidget(related, 1, 1, Qt::AlignHCenter);

    grid_ = new QTableWidget(0, 3, this);
    grid_->setHorizontalHeaderLabels({QStringLiteral("日期"), QStringLiteral("合同编号"), QStringLiteral("客户名称")});
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid_, 2, 0);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("监察情况："), this));
    summary_ = new QLabel(QStringLiteral("    请选择合同"), this);
    summary_->setWordWrap(true);
    summary_->setMinimumWidth(160);
    right->addWidget(summary_);
    right->addStretch();
    auto* hint = new QLabel(QStringLiteral("    双击合索引可以得到当前合同的资料明细"), this);
    hint->setWordWrap(true);
    right->addWidget(hint);
    layout->addLayout(right, 2, 1);

    create_ = new QPushButton(QStringLiteral("创建监理单"), this);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(create_);
    buttons->addWidget(quit);
    buttons->addStretch();
    layout->addLayout(buttons, 3, 0, 1, 2);

    // The signal also comes when only the column changes, so moving sideways within a row queries
    // the counts again.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { MSFlexGrid1_RowColChange(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { MSFlexGrid1_DblClick(); });
    connect(create_, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(quit, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    resize(420, 540);
}

void SupervisionOverview::Form_Load() {
    const QList<ContractRow> rows = supervisedContracts(*session_.data().businessDatabase());
    {
        // Setting the current cell would emit currentCellChanged and run the summary query during
        // filling. The signals are held back for this block, and the summary is brought up to date
        // once at the end of the method.
        const QSignalBlocker quiet(grid_);
        grid_->setRowCount(int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            grid_->setItem(i, 0, new QTableWidgetItem(rows[i].date));
            grid_->setItem(i, 1, new QTableWidgetItem(rows[i].number));
            grid_->setItem(i, 2, new QTableWidgetItem(rows[i].customer));
        }
        // Column 1 holds the contract number, the cell currentContract reads whichever column is
        // current.
        if (!rows.isEmpty()) grid_->setCurrentCell(0, 1);
    }
    grid_->resizeColumnsToContents();
    maker_->setText(session_.data().state().userName);
    const QDateTime now = runtime::currentDateTime();
    date_->setText(QStringLiteral("日期：") + now.toString(QStringLiteral("yyyy-MM-dd")));
    time_->setText(QStringLiteral("时间：") + now.toString(QStringLiteral("hh:mm:ss")));
    // Needed with an empty list too: no row is current then, and this call is what disables the
    // create button.
    MSFlexGrid1_RowColChange();
}

QString SupervisionOverview::currentContract() const {
    const int row = grid_->currentRow();
    // A row without an item in the number column counts as no contract, which also keeps the null
    // item from being dereferenced.
    if (row < 0 || !grid_->item(row, 1)) return QString();
    return grid_->item(row, 1)->text();
}

void SupervisionOverview::MSFlexGrid1_RowColChange() {
    // Without contracts there is nothing to sum up, nor a sheet to make.
    if (grid_->currentRow() < 0) {
        summary_->setText(QStringLiteral("    请选择合同"));
        next_->clear();
        create_->setEnabled(false);
        return;
    }
    create_->setEnabled(true);
    const QString contract = currentContract();
    const InspectionCounts counts = inspectionCounts(*session_.data().businessDatabase(), contract);
    summary_->setText(supervisionSummary(contract, counts));
    // The next sheet follows the last one counted: with counts.last at 2 the field shows 3, and
    // with 0 it shows 1.
    next_->setText(QString::number(counts.last + 1));
}

void SupervisionOverview::MSFlexGrid1_DblClick() {
    if (grid_->currentRow() < 0) return;
    platform::MsgBox(contractDetails(session_.data(), currentContract()), platform::vbOKOnly, QStringLiteral("合同明细"));
}

void SupervisionOverview::Command1_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    if (grid_->currentRow() < 0) return;
    // The pointer empties when the sheet is closed and deleted. While a sheet is open, choosing
    // another contract and pressing the button again only raises the old sheet; it must be closed
    // before one for the new contract can be made.
    if (!sheet_) {
        // The sheet gets no parent, so it is a window of its own and stays open when the overview
        // closes. It takes the maker as the field reads now, edits included, while the date is the
        // label's whole text with its prefix, fixed when the overview was loaded.
        sheet_ = new SupervisionSheetWindow(
            buildSupervisionSheet(session_.data(), currentContract(), maker_->text(), date_->text()));
        sheet_->setAttribute(Qt::WA_DeleteOnClose);
    }
    sheet_->show();
    sheet_->raise();
    sheet_->activateWindow();
}

SupervisionOverview& showSupervisionOverview(MastersSession& session) {
    // A reference to the session's own pointer, so assigning to it below is what lets later calls
    // find the window. Form_Load runs only for a newly made window; an open one comes forward with
    // the list it already has.
    QPointer<QObject>& kept = session.supervisionOverview();
    if (!kept) {
        auto* made = new SupervisionOverview(session.documents());
        kept = made;
        made->Form_Load();
    }
    // The cast is unchecked and relies on the session's pointer holding nothing but a
    // SupervisionOverview.
    auto* overview = static_cast<SupervisionOverview*>(kept.data());
    overview->show();
    overview->raise();
    overview->activateWindow();
    return *overview;
}

// ---------------------------------------------------------------- the record sheet

SupervisionSheetWindow::SupervisionSheetWindow(const SupervisionSheet& sheet, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SubForm_2"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // 7005 x 8490 twips at 15 twips a pixel.
    setFixedSize(467, 566);
    shownSections_ = sheet.shownSections;

    const auto label = [this](const QString& text, int left, int top, int width, int height, const QFont* font) {
        auto* l = new QLabel(text, this);
        // Positions are given in twips and divided as integers, dropping any fraction. The title's
        // 2430, 450, 2565, 345 become 162, 30, 171 and 23 pixels.
        l->setGeometry(left / 15, top / 15, width / 15, height / 15);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (font) l->setFont(*font);
        return l;
    };
    const QFont songti = [] {
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(8.25);
        return f;
    }();
    const QFont titleFont = kaiti(14.25);
    const QFont actionFont = kaiti(9.75, true);

    title_ = label(sheet.title, 2430, 450, 2565, 345, &titleFont);
    contract_ = label(sheet.contractLines, 360, 930, 6225, 465, nullptr);
    sections_[0] = label(sheet.sections[0], 360, 1530, 2805, 1815, &songti);
    recheck_[0] = label(QStringLiteral("复检内容："), 3600, 1530, 2805, 1815, nullptr);
    sections_[1] = label(sheet.sections[1], 360, 3420, 2805, 1815, &songti);
    recheck_[1] = label(QStringLiteral("复检内容："), 3600, 3420, 2805, 1815, nullptr);
    sections_[2] = label(sheet.sections[2], 390, 5340, 2805, 1815, nullptr);
    signOff_ = label(sheet.signOff, 390, 7710, 6225, 495, &songti);
    actions_[0] = label(QStringLiteral("打印"), 4980, 8280, 525, 225, &actionFont);
    actions_[1] = label(QStringLiteral("关闭"), 6090, 8280, 525, 225, &actionFont);
    // These are plain labels without a click signal. The mouse release they leave unhandled
    // reaches the window, where mouseReleaseEvent finds the label by its geometry.
    for (QLabel* a : actions_) a->setCursor(Qt::PointingHandCursor);
    // A sheet of one section has no recheck columns; of two, no third section.
    if (shownSections_ < 3) {
        // The two tests add up. With 2 sections only this one applies, leaving sections 0 and 1
        // and the recheck column beside section 0; with 1 section both apply and section 0 stands
        // alone. The last section shown thus never has a recheck column beside it.
        sections_[2]->hide();
        recheck_[1]->hide();
    }
    if (shownSections_ < 2) {
        sections_[1]->hide();
        recheck_[0]->hide();
    }
}

void SupervisionSheetWindow::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter p(this);
    // Uses the same 15 twips a pixel as the labels, so the lines stay aligned with them. The
    // frame's top line, from 240 to 6750 at 600, runs from pixel 16 to 450 at height 40.
    const auto line = [&p](int x1, int y1, int x2, int y2) { p.drawLine(x1 / 15, y1 / 15, x2 / 15, y2 / 15); };
    p.setPen(QPen(Qt::black, 1));
    line(240, 600, 6750, 600);
    line(240, 600, 240, 8250);
    line(450, 1470, 6540, 1470);
    // The dividers follow the same section counts as the labels hidden in the constructor; a
    // change to one must be made in the other, or lines would surround empty space.
    if (shownSections_ >= 2) {
        line(3480, 1470, 3480, 3390);
        line(450, 3360, 6540, 3360);
    }
    if (shownSections_ >= 3) {
        line(3480, 3360, 3480, 5280);
        line(450, 5280, 6540, 5280);
    }
}

void SupervisionSheetWindow::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    for (int i = 0; i < 2; ++i)
        if (actions_[i]->isVisible() && actions_[i]->geometry().contains(e->position().toPoint())) {
            Label2_Click(i);
            return;
        }
}

// Returns false when there is no printer, when painting cannot begin on it, or when finishing the
// page fails. Label2_Click shows the same message for all three.
bool SupervisionSheetWindow::print() {
    QPagedPaintDevice* printer = platform::PagePrinter();
    if (!printer) return false;
    QPainter painter;
    if (!painter.begin(printer)) return false;
    // The sheet as on screen, as large as the page's width allows.
    const QRect page = painter.viewport();
    // The smaller ratio is taken so that neither side runs off the page. On a page of 4670 by 5094
    // units the ratios to 467 by 566 are 10 and 9, so the sheet is drawn at 9 times its size.
    const double scale = qMin(double(page.width()) / width(), double(page.height()) / height());
    painter.scale(scale, scale);
    // Rendering runs paintEvent as well, so the ruled lines are printed together with the child
    // labels.
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return painter.end();
}

void SupervisionSheetWindow::Label2_Click(int index) {
    if (index == 0) {
        // render() draws only children that are not hidden, so the action labels must go before
        // print() is called. They are not shown again because the window closes in either case.
        actions_[0]->hide();
        actions_[1]->hide();
        if (!print()) platform::MsgBox(QStringLiteral("打印错误、或没有安装打印机。"), platform::vbOKOnly, QStringLiteral("错误"));
    }
    close();
}

}  // namespace biz::masters
