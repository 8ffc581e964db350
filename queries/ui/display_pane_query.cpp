// The display pane's query view: the cool bar, the grids over the two data controls, the summary,
// the statistics grid and the chart, laid out for the current query from the query catalogue.

#include "queries/ui/display_pane.h"
#include "schema/field_codes.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "documents/closing.h"
#include "documents/ui/line_grid_pane.h"
#include "platform/platform.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/grid_common.h"
#include "queries/queries_session.h"
#include "queries/query_catalogue.h"
#include "queries/query_run.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"
#include "workspace/ui/grid_fit.h"
#include "workspace/workspace_session.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPieSeries>
#include <QScatterSeries>
#include <QValueAxis>

namespace biz {

using runtime::Variant;

namespace {

const char* const kSwitchCaptions[3] = {"显示表格", "生成报表", "统计分析"};
// The order is fixed: entries 0 to 6 fill the 2D band and 7 to 11 the 3D band, and kChartTypes is
// read with the same index, so an insertion here has to be made there too and the bounds in
// buildQueryView moved.
const char* const kChartCaptions[12] = {"2D 条形图 ", "2D 折线图", "2D 面积图", "2D 阶梯图", "2D 组合图", " 2D 饼图 ",
                                        " 2D XY 散点图 ", " 3D 条形图 ", "3D 折线图", "3D 面积图", " 3D 阶梯图 ",
                                        "3D 组合图"};
// The chart control's type numbers of the twelve labels.
const int kChartTypes[12] = {1, 3, 5, 7, 9, 14, 16, 0, 2, 4, 6, 8};
const char* const kAxisCaptions[3] = {"横坐标：", "纵坐标：", "列坐标："};
const char* const kRetailGroupCodes[7] = {field::documentNumber, field::staffName, field::documentDate, field::documentTime, field::department, field::staffName, field::promoter};
const char* const kRetailSumCodes[2] = {field::amountReceivable, field::amountReceived};

const QColor kChosen = QColor(255, 0, 0);

// The property names under which each clickable label carries its group and its position. Kind 2
// stands for the view switches and kind 3 for the chart types.
const char* kClickIndex = "clickIndex";
const char* kClickKind = "clickKind";

// Makes one framed band with its caption. The frame belongs to the bar, and its layout comes back
// through inner so that the caller can add its controls after the caption.
QFrame* band(QWidget* bar, const QString& caption, QHBoxLayout*& inner) {
    auto* frame = new QFrame(bar);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(6);
    auto* title = new QLabel(caption, frame);
    layout->addWidget(title);
    inner = layout;
    return frame;
}

}  // namespace

// Builds each control once, as a child of queryView_, which must exist already. Nothing is placed
// here: layoutQueryView decides what is shown and BianHua_1 gives the positions.
void DisplayPane::buildQueryView() {
    coolBar_ = new QWidget(queryView_);
    coolBar_->setObjectName(QStringLiteral("CoolBar1"));
    const char* bandCaptions[4] = {"报表  ", "2D图表", "3D图表", "图表选项"};
    for (int b = 0; b < 4; ++b) {
        QHBoxLayout* inner = nullptr;
        bands_[b] = band(coolBar_, QString::fromUtf8(bandCaptions[b]), inner);
        bands_[b]->setObjectName(QStringLiteral("Band%1").arg(b + 1));
        // Tags the label and routes its events to the pane's event filter, since a QLabel has no
        // click signal. It adds to the inner layout of the band being built in this pass.
        const auto clickable = [&](QLabel* label, int kind, int index) {
            label->setProperty(kClickKind, kind);
            label->setProperty(kClickIndex, index);
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
            inner->addWidget(label);
        };
        if (b == 0)
            for (int i = 0; i < 3; ++i) {
                viewSwitches_[i] = new QLabel(QString::fromUtf8(kSwitchCaptions[i]), bands_[b]);
                viewSwitches_[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
                clickable(viewSwitches_[i], 2, i);
            }
        if (b == 1 || b == 2)
            for (int i = b == 1 ? 0 : 7; i < (b == 1 ? 7 : 12); ++i) {
                chartTypes_[i] = new QLabel(QString::fromUtf8(kChartCaptions[i]), bands_[b]);
                chartTypes_[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
                clickable(chartTypes_[i], 3, i);
            }
        if (b == 3)
            for (int i = 0; i < 3; ++i) {
                axisLabels_[i] = new QLabel(QString::fromUtf8(kAxisCaptions[i]), bands_[b]);
                axisPickers_[i] = new QComboBox(bands_[b]);
                axisPickers_[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
                axisPickers_[i]->setMinimumContentsLength(6);
                inner->addWidget(axisLabels_[i]);
                inner->addWidget(axisPickers_[i]);
                // The activated signal comes from a user's choice only, so showPicks can refill a
                // picker and set its index without marking the chart stale.
                connect(axisPickers_[i], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
            }
    }
    // This agrees with the start state: the grid area is the current view, the chart is hidden and
    // no chart type is chosen.
    markLabels(viewSwitches_, 3, 0);
    markLabels(chartTypes_, 12, -1);

    chart_ = new QChartView(queryView_);
    chart_->setObjectName(QStringLiteral("MSChart1"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->hide();

    gridArea_ = new QFrame(queryView_);
    gridArea_->setObjectName(QStringLiteral("Frame2"));
    gridArea_->setFrameShape(QFrame::NoFrame);
    summary_ = new QLabel(kIdleSummary, gridArea_);
    summary_->setObjectName(QStringLiteral("Label1"));
    summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary_->setWordWrap(true);
    // The data controls belong to the pane and not to the grid area. Index 1 elsewhere means the
    // master pair and index 2 the detail pair.
    masterData_ = new dao::AdoData(this);
    detailData_ = new dao::AdoData(this);
    masterGrid_ = new platform::DataGrid(gridArea_);
    masterGrid_->setObjectName(QStringLiteral("DBGrid1"));
    masterGrid_->SetDataSource(masterData_);
    masterGrid_->SetCaption(QStringLiteral("单据"));
    detailGrid_ = new platform::DataGrid(gridArea_);
    detailGrid_->setObjectName(QStringLiteral("DBGrid2"));
    detailGrid_->SetDataSource(detailData_);
    detailGrid_->SetCaption(QStringLiteral("单据明细"));
    // Both grids only display the result; rows can be neither added, changed nor deleted through
    // them.
    for (platform::DataGrid* g : {masterGrid_, detailGrid_}) {
        g->SetAllowAddNew(false);
        g->SetAllowDelete(false);
        g->SetAllowUpdate(false);
    }
    statisticsGrid_ = new platform::FlexGrid(gridArea_);
    statisticsGrid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    // All four start hidden, because which of them belong on the pane depends on the query and is
    // known only in layoutQueryView.
    for (QWidget* w : {static_cast<QWidget*>(summary_), static_cast<QWidget*>(masterGrid_), static_cast<QWidget*>(detailGrid_),
                       static_cast<QWidget*>(statisticsGrid_)})
        w->hide();
    connect(masterGrid_, &platform::DataGrid::rowColChange, this, [this] { DBGrid1_RowColChange(); });
    connect(&session_.attendanceGrid(), &AttendanceGrid::changed, this, [this] { showAttendanceGrid(); });
}

// Rebuilds the statistics grid from the session's attendance grid each time that one reports a
// change. Captions go into row 0 and the data rows are appended below it.
void DisplayPane::showAttendanceGrid() {
    const AttendanceGrid& g = session_.attendanceGrid();
    statisticsGrid_->Clear();
    // The fixed counts drop to zero before the grid shrinks to one row, and are set again only
    // after the rows are in, so they never exceed the rows present while it is filled.
    statisticsGrid_->SetFixedRows(0);
    statisticsGrid_->SetFixedCols(0);
    statisticsGrid_->SetCols(g.columnCount());
    statisticsGrid_->SetRows(1);
    // Both bounds are needed: a caption list shorter than the column count leaves the remaining
    // headings blank, and a longer one is cut off. The widths below are handled likewise.
    for (int c = 0; c < g.columnCount() && c < g.captions().size(); ++c) statisticsGrid_->SetTextMatrix(0, c, g.captions().at(c));
    for (const QStringList& row : g.rows()) statisticsGrid_->AddItem(row.join(QLatin1Char('\t')));
    statisticsGrid_->SetFixedRows(g.fixedRows());
    statisticsGrid_->SetFixedCols(g.fixedColumns());
    for (int c = 0; c < g.widths().size() && c < g.columnCount(); ++c) statisticsGrid_->SetColWidth(c, g.widths().at(c));
    statisticsGrid_->Refresh();
}

// Colours the label at position red as the chosen one and gives the others the highlight colour. A
// value that matches no position, such as -1, leaves none chosen.
void DisplayPane::markLabels(QLabel* const* labels, int count, int red) {
    for (int i = 0; i < count; ++i) {
        QPalette p = labels[i]->palette();
        p.setColor(QPalette::WindowText, i == red ? kChosen : palette().color(QPalette::Highlight));
        labels[i]->setPalette(p);
    }
}

// ---------------------------------------------------------------- layout

namespace {
// The picker lists the texts with the first one chosen, as clearing and filling it would leave
// it; texts it lists already are not listed again, for each run lays the pane out anew.
void showPicks(QComboBox* combo, const QStringList& texts) {
    // The count is compared first and the loop stops at the first difference, so itemText is read
    // only while both lists have that position.
    bool same = combo->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i) same = combo->itemText(i) == texts.at(i);
    if (!same) {
        combo->clear();
        combo->addItems(texts);
    }
    combo->setCurrentIndex(texts.isEmpty() ? -1 : 0);
}
}  // namespace

// Fits the pane to the current query: visibility first, then the pickers, then the geometry. A
// name the catalogue does not know leaves the layout pointer null, which hides the summary, the
// grids and the pickers.
void DisplayPane::layoutQueryView() {
    // What the query does not show stays hidden. Each part is shown or hidden once: hiding a grid
    // that is shown again at once would lay its header out twice.
    const QString name = currentQueryName(session_.workspace());
    const QueryEntry* entry = findQuery(name);
    const QueryViewLayout* l = entry ? &entry->layout : nullptr;
    const bool chart = l && l->pickers != AxisPickers::None;
    summary_->setVisible(l && l->summary);
    masterGrid_->setVisible(l && l->masterGrid);
    detailGrid_->setVisible(l && l->resultGrid);
    statisticsGrid_->setVisible(l && l->flexGrid);
    // The chart bands go with the pickers: a query that offers axes offers the chart too.
    for (int i = 0; i < 3; ++i) {
        // Only the first two pickers are offered, one for the grouping field and one for the
        // summed field; the third stays hidden for every query.
        axisPickers_[i]->setVisible(chart && i < 2);
        axisLabels_[i]->setVisible(chart && i < 2);
    }
    if (entry) {
        if (name == QStringLiteral("货位商品销售汇总")) session_.workspace().propertyBar().values().setCurrentRow(0);
        for (int i = 0; i < 3; ++i) viewSwitches_[i]->setVisible(l->switches[i]);
        // The loop starts at 1 because band 0 holds the view switches, which do not depend on the
        // chart.
        for (int b = 1; b < 4; ++b) bands_[b]->setVisible(chart);
        QStringList group, sum;
        // Retail queries share the fixed code lists at the top, while Listed ones bring their own
        // in the catalogue entry. Any other kind leaves both lists empty, which clears the first
        // picker below.
        if (l->pickers == AxisPickers::Retail) {
            for (const char* code : kRetailGroupCodes) group << QString::fromUtf8(code);
            for (const char* code : kRetailSumCodes) sum << QString::fromUtf8(code);
        } else if (l->pickers == AxisPickers::Listed) {
            group = l->groupCodes;
            sum = l->sumCodes;
        }
        // The pickers show captions, not codes; chartData turns the chosen caption back into its
        // code through FieldCode.
        showPicks(axisPickers_[0], FieldCaptions(session_.data(), group));
        if (l->pickers == AxisPickers::Retail || l->pickers == AxisPickers::Listed)
            showPicks(axisPickers_[1], FieldCaptions(session_.data(), sum));
        // The pickers were set without a signal, so the groups are marked stale by hand. They are
        // read at once only if the chart is showing.
        if (l->chartRefresh) Combo1_Click(0);
    } else {
        showPicks(axisPickers_[0], {});
    }
    // This has to follow the visibility changes, since the placement reads which bands and grids
    // are hidden.
    BianHua_1();
    QPalette p = viewSwitches_[0]->palette();
    p.setColor(QPalette::WindowText, gridArea_->isHidden() ? palette().color(QPalette::Highlight) : kChosen);
    viewSwitches_[0]->setPalette(p);
}

// Places everything by hand. The bands are set in pixels from their size hints, the larger areas
// in twips. The tests use isHidden, which reads a widget's own flag, so a part counts as shown
// even while a parent is off screen.
void DisplayPane::BianHua_1() {
    if (queryView_->isHidden()) return;
    const int W = platform::pixelsToTwipsX(this, queryView_->width());
    const int H = platform::pixelsToTwipsY(this, queryView_->height());
    // The bands keep their widths and wrap onto a further row where the pane is too narrow.
    int x = 0, y = 0, rowHeight = 0;
    const int widthPixels = queryView_->width();
    for (QFrame* b : bands_) {
        if (b->isHidden()) continue;
        const QSize size = b->sizeHint();
        // The test for x > 0 keeps a band wider than the pane from leaving an empty row above it.
        // With a pane 500 wide and bands of 200, 180 and 160, the first two start at 0 and 202;
        // the third would end at 384 + 160 = 544, so it starts a new row.
        if (x > 0 && x + size.width() > widthPixels) {
            x = 0;
            y += rowHeight + 2;
            rowHeight = 0;
        }
        b->setGeometry(x, y, size.width(), size.height());
        x += size.width() + 2;
        rowHeight = qMax(rowHeight, size.height());
    }
    // The bar never gets lower than 375 twips, even with no band showing. At 15 twips a pixel, two
    // rows of 24 pixels give y = 26 and a height of 26 + 24 + 2 = 52 pixels, or 780 twips.
    const int barHeight = qMax(375, platform::pixelsToTwipsY(this, y + rowHeight + 2));
    placeTwips(coolBar_, QRect(0, 0, W, barHeight));
    // The chart and the grid area take the same rectangle, because Label2_Click and Label3_Click
    // show the one and hide the other.
    placeTwips(chart_, QRect(0, barHeight, W, qMax(0, H - barHeight)));
    placeTwips(gridArea_, QRect(0, barHeight, W, H - barHeight));
    const int W2 = W;
    const int H2 = H - barHeight;
    // The statistics grid covers the whole grid area, over the summary and the two data grids,
    // which keep their places beneath it.
    placeTwips(statisticsGrid_, QRect(0, 0, W2, H2));
    const bool label = !summary_->isHidden();
    const bool master = !masterGrid_->isHidden();
    const bool result = !detailGrid_->isHidden();
    if (result && !master && !label) {
        placeTwips(detailGrid_, QRect(0, 0, W2, H2));
    } else if (result && !master && label) {
        placeTwips(summary_, QRect(0, 0, W2, H2 / 4));
        // The height is what remains after the summary, not three quarters worked out separately,
        // so rounding leaves no gap at the bottom.
        placeTwips(detailGrid_, QRect(0, H2 / 4, W, H2 - H2 / 4));
    } else if (result && master && label) {
        // The shares are a quarter, a third and five twelfths, which make up the whole. For H2 =
        // 1200 the summary gets 300, the master grid 400 from 300, and the detail grid 500 from
        // 700. Integer division can leave a twip or two over at the bottom.
        placeTwips(summary_, QRect(0, 0, W2, H2 / 4));
        placeTwips(masterGrid_, QRect(0, H2 / 4, W2, H2 / 3));
        placeTwips(detailGrid_, QRect(0, H2 / 4 + H2 / 3, W, H2 * 5 / 12));
    }
    summary_->update();
}

// ---------------------------------------------------------------- view switches and chart

void DisplayPane::Label2_Click(int index) {
    gridArea_->show();
    chart_->hide();
    markLabels(chartTypes_, 12, -1);
    switch (index) {
    case 0:
        markLabels(viewSwitches_, 3, 0);
        // Hiding the statistics grid is enough to bring the data grids back, since they were only
        // covered.
        statisticsGrid_->hide();
        return;
    case 1:
        // The summary text doubles as a state: kIdleSummary, which prepareQueryView puts back,
        // means that there is no result to report on yet. Changing how that text is set therefore
        // affects this test.
        if (summary_->text() != kIdleSummary) {
            session_.documents().documentPrinter().printDocument(session_.workspace().currentKind(), QString(), false);
        } else {
            platform::Beep();
            session_.workspace().propertyBar().setMessage(QStringLiteral("需要您在属性栏填写查询条件！"));
        }
        return;
    case 2:
        markLabels(viewSwitches_, 3, 2);
        statisticsGrid_->show();
        // The statistics grid shares its area with the other grids, so it must be on top to be
        // seen.
        statisticsGrid_->raise();
        return;
    default:
        return;
    }
}

// Swaps the grid area for the chart and draws the chosen type. An index outside the twelve still
// swaps the view but marks no label and keeps the last drawing.
void DisplayPane::Label3_Click(int index) {
    gridArea_->hide();
    chart_->show();
    markLabels(viewSwitches_, 3, -1);
    markLabels(chartTypes_, 12, index);
    if (index < 0 || index >= 12) return;
    chartType_ = kChartTypes[index];
    drawChart();
}

// Which picker changed does not matter, as the groups depend on both fields together.
void DisplayPane::Combo1_Click(int) {
    // The groups are made when the chart is to be seen: a layout of a large result does not read
    // all its rows for a chart nobody looks at.
    chartStale_ = true;
    if (!chart_->isHidden()) drawChart();
}

// Returns the cached groups, reading them again only when Combo1_Click has marked them stale. The
// reference is to the member itself, so it holds the new groups after the next rebuild.
const QList<ChartGroup>& DisplayPane::chartData() const {
    if (!chartStale_) return chartData_;
    // Cleared before the reading, so a statement that fails leaves an empty list that is kept and
    // not tried again on every drawing.
    chartStale_ = false;
    chartData_.clear();
    // With only the master grid showing, its statement is the sole source. Otherwise the detail
    // statement comes first.
    const bool masterOnly = !masterGrid_->isHidden() && detailGrid_->isHidden();
    const QString x = axisPickers_[0]->currentText();
    const QString y = axisPickers_[1]->currentText();
    // The visible grid's statement; where it lacks the pickers' fields (the lines under a master
    // row), the master's, whose fields the pickers name.
    QList<dao::AdoData*> sources{masterOnly ? masterData_ : detailData_};
    if (!masterOnly && !masterGrid_->isHidden()) sources << masterData_;
    for (dao::AdoData* source : sources) {
        // The statement comes from the tag, not from the record source. The two can differ, for
        // bind copies the statement into the tag only when asked.
        const QString sql = source->Tag();
        dao::DatabasePtr db = source->database();
        if (x.isEmpty() || y.isEmpty() || runtime::Trim(sql).isEmpty() || !db) break;
        try {
            // The first statement that runs ends the search, even if it yields no groups; only a
            // DaoError moves on to the next source.
            chartData_ = chartGroups(*db, sql, FieldCode(session_.data(), x), FieldCode(session_.data(), y));
            break;
        } catch (const dao::DaoError&) {
            chartData_.clear();
        }
    }
    return chartData_;
}

// Builds a fresh chart from the cached groups and swaps it in at the end. With no groups the view
// gets an empty chart, which also removes the previous query's drawing.
void DisplayPane::drawChart() {
    const QList<ChartGroup>& groups = chartData();
    auto* chart = new QChart;
    chart->legend()->hide();
    QStringList labels;
    for (const ChartGroup& g : groups) labels << runtime::CStr(g.label);
    // The 3D types are drawn as their 2D type.
    int type = chartType_;
    // Raises the even numbers up to 8 to the odd one above: 0 becomes 1, 6 becomes 7 and 8 becomes
    // 9. The limit keeps the pie, 14, and the scatter chart, 16, as they are.
    if (type % 2 == 0 && type <= 8) type += 1;
    // Puts the group labels below and a value scale at the left. The series must already be in the
    // chart, since an axis can only be attached to a series of the same chart.
    const auto addAxes = [&](QAbstractSeries* series) {
        auto* axisX = new QBarCategoryAxis;
        axisX->append(labels);
        chart->addAxis(axisX, Qt::AlignBottom);
        series->attachAxis(axisX);
        auto* axisY = new QValueAxis;
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisY);
    };
    const auto lineOf = [&](bool step) {
        auto* line = new QLineSeries;
        for (int i = 0; i < groups.size(); ++i) {
            // A step adds two points halfway between neighbours, one at the old height and one at
            // the new. Sums of 10 and 30 give (0, 10), (0.5, 10), (0.5, 30) and (1, 30), so the
            // line runs flat, rises upright and runs flat again.
            if (step && i > 0) line->append(i - 0.5, groups.at(i - 1).sum), line->append(i - 0.5, groups.at(i).sum);
            line->append(i, groups.at(i).sum);
        }
        return line;
    };
    const auto barsOf = [&] {
        auto* set = new QBarSet(QString());
        for (const ChartGroup& g : groups) *set << g.sum;
        auto* bars = new QBarSeries;
        bars->append(set);
        return bars;
    };
    if (!groups.isEmpty()) {
        switch (type) {
        case 1: {
            QBarSeries* bars = barsOf();
            chart->addSeries(bars);
            addAxes(bars);
            break;
        }
        case 3:
        case 7: {
            QLineSeries* line = lineOf(type == 7);
            chart->addSeries(line);
            chart->createDefaultAxes();
            break;
        }
        case 5: {
            // No lower line is given, so the area is filled down to the horizontal axis.
            auto* area = new QAreaSeries(lineOf(false));
            chart->addSeries(area);
            chart->createDefaultAxes();
            break;
        }
        case 9: {
            QBarSeries* bars = barsOf();
            chart->addSeries(bars);
            addAxes(bars);
            QLineSeries* line = lineOf(false);
            chart->addSeries(line);
            // The line uses the bars' own axes, so both share one scale and point i stands over
            // the middle of bar i.
            for (QAbstractAxis* axis : chart->axes()) line->attachAxis(axis);
            break;
        }
        case 14: {
            auto* pie = new QPieSeries;
            for (const ChartGroup& g : groups) pie->append(runtime::CStr(g.label), g.sum);
            chart->addSeries(pie);
            // A pie has no axes to name its groups, so this is the one type that shows the legend.
            chart->legend()->show();
            break;
        }
        case 16: {
            auto* points = new QScatterSeries;
            for (int i = 0; i < groups.size(); ++i) points->append(i, groups.at(i).sum);
            chart->addSeries(points);
            chart->createDefaultAxes();
            break;
        }
        default:
            break;
        }
    }
    // The view does not delete the chart it gives up, so the old one is fetched before the swap
    // and deleted after it, when the view no longer uses it.
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

// Loads the lines of the master row just entered. The master grid's tag remembers the row last
// loaded, so moving between columns of one row loads nothing.
void DisplayPane::DBGrid1_RowColChange() {
    if (!masterHasRows()) return;
    const QString bookmark = QString::number(masterData_->currentRow());
    if (masterData_->currentRow() < 0 || bookmark == masterGrid_->Tag()) return;
    // Remembered before the loading, so that another change event for the same row during it stops
    // at the test above.
    masterGrid_->SetTag(bookmark);
    LoadDetailLines(session_);
}

// ---------------------------------------------------------------- what the framework fills

void DisplayPane::prepareQueryView() {
    masterGrid_->SetCaption(QStringLiteral("单据"));
    detailGrid_->SetCaption(QStringLiteral("单据明细"));
    summary_->setText(kIdleSummary);
    statisticsGrid_->clear();
}

// Only stores the source. No rows are read until requery or another refresh.
void DisplayPane::setSource(int index, const QString& connection, const QString& recordSource) {
    data(index)->SetConnectionString(connection);
    data(index)->SetRecordSource(recordSource);
}

// Points one data control at a statement, reads it and captions the grid. The grid's hidden flag
// is saved and put back around this, so binding never changes what the layout chose to show.
void DisplayPane::bind(int index, const QString& connection, const QString& recordSource, bool setTag) {
    dao::AdoData* d = data(index);
    d->SetConnectionString(connection);
    d->SetRecordSource(recordSource);
    // This tag is the statement that chartData groups; without setTag the earlier one stays in
    // force.
    if (setTag) d->SetTag(recordSource);
    const bool hidden = grid(index)->isHidden();
    // New rows: no master row's lines are shown yet.
    if (index == 1) masterGrid_->SetTag(QString());
    d->Refresh();
    // The captioning fits the columns to the rows shown too.
    DbgrideText(session_.workspace(), *grid(index));
    grid(index)->setHidden(hidden);
}

void DisplayPane::requery(int index) {
    dao::AdoData* d = data(index);
    // A control without a statement or a connection has nothing to read, so it is left untouched.
    if (d->RecordSource().isEmpty() || d->ConnectionString().isEmpty()) return;
    const bool hidden = grid(index)->isHidden();
    // Row numbers repeat from one result to the next: a remembered "0" would match row 0 of the
    // new rows, and their lines would not be loaded.
    if (index == 1) masterGrid_->SetTag(QString());
    d->Refresh();
    DbgrideText(session_.workspace(), *grid(index));
    grid(index)->setHidden(hidden);
}

QString DisplayPane::recordSource(int index) const { return data(index)->RecordSource(); }
QString DisplayPane::tag(int index) const { return data(index)->Tag(); }

void DisplayPane::moveLast(int index) {
    dao::AdoTableModel* model = data(index)->model();
    // Rows may arrive in batches, so a count of zero means an empty result only when no more can
    // be fetched. An empty result is left alone.
    if (model->rowCount() == 0 && !model->canFetchMore()) return;
    data(index)->Recordset()->MoveLast();
}

QString DisplayPane::summary() const { return summary_->text(); }
void DisplayPane::setSummary(const QString& text) { summary_->setText(text); }
bool DisplayPane::gridShown(int index) const { return !grid(index)->isHidden(); }

bool DisplayPane::masterHasRows() const {
    dao::AdoTableModel* model = masterData_->model();
    return model->rowCount() > 0 || model->canFetchMore();
}

// Reads a cell of the current master row by field name, in any case, or by exact caption. No value
// comes back for an empty name, no current row or an unknown column; a null cell gives an empty
// string, so callers can tell the two apart.
std::optional<QString> DisplayPane::masterText(const QString& column) const {
    if (column.isEmpty()) return std::nullopt;
    const int row = masterData_->currentRow();
    if (row < 0) return std::nullopt;
    dao::AdoTableModel* model = masterData_->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        const bool named = model->fieldName(c).compare(column, Qt::CaseInsensitive) == 0;
        // The column count is checked first because the model may have more columns than the grid
        // shows.
        const bool captioned = c < masterGrid_->ColumnCount() && masterGrid_->Columns(c).Caption() == column;
        if (named || captioned) {
            const Variant v = model->value(row, c);
            return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v);
        }
    }
    return std::nullopt;
}

// After this the next row change loads the lines even if the row number is the same.
void DisplayPane::clearMasterRowMemory() { masterGrid_->SetTag(QString()); }

// ---------------------------------------------------------------- what the workspace asks

void DisplayPane::bindResultGrids(const QString& connection, const QString& recordSource) {
    bind(1, connection, recordSource, false);
    bind(2, connection, recordSource, false);
}

// A hidden grid is passed over and keeps its present source.
void DisplayPane::bindShownResultGrids(const QString& connection, const QString& recordSource) {
    for (int i : {1, 2}) {
        if (grid(i)->isHidden()) continue;
        BindShownGrid(*grid(i), connection, recordSource);
        DbgrideText(session_.workspace(), *grid(i));
    }
}

void DisplayPane::fitResultGridColumns(int index) {
    if (index == 1 || index == 2) AutoFitGridColumns(*grid(index));
}

// Any index but 1 and 2 gives an empty text here and is ignored by the setter.
QString DisplayPane::resultGridTag(int index) const { return index == 1 || index == 2 ? data(index)->Tag() : QString(); }
void DisplayPane::setResultGridTag(int index, const QString& text) {
    if (index == 1 || index == 2) data(index)->SetTag(text);
}
QString DisplayPane::summaryText() const { return summary_->text(); }
void DisplayPane::setSummaryText(const QString& text) { summary_->setText(text); }
QString DisplayPane::chartFieldText(int index) const {
    return index >= 0 && index < 3 ? axisPickers_[index]->currentText() : QString();
}

}  // namespace biz
