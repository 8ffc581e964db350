// The display pane's query view: the cool bar, the grids over the two data controls, the summary,
// the statistics grid and the chart, laid out for the current query from the query catalogue.

#include "queries/ui/display_pane.h"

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
const char* const kChartCaptions[12] = {"2D 条形图 ", "2D 折线图", "2D 面积图", "2D 阶梯图", "2D 组合图", " 2D 饼图 ",
                                        " 2D XY 散点图 ", " 3D 条形图 ", "3D 折线图", "3D 面积图", " 3D 阶梯图 ",
                                        "3D 组合图"};
// The chart control's type numbers of the twelve labels.
const int kChartTypes[12] = {1, 3, 5, 7, 9, 14, 16, 0, 2, 4, 6, 8};
const char* const kAxisCaptions[3] = {"横坐标：", "纵坐标：", "列坐标："};
const char* const kRetailGroupCodes[7] = {"T47", "T37", "T49", "T50", "T21", "T37", "T69"};
const char* const kRetailSumCodes[2] = {"T14", "T48"};

const QColor kChosen = QColor(255, 0, 0);

const char* kClickIndex = "clickIndex";
const char* kClickKind = "clickKind";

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

void DisplayPane::buildQueryView() {
    CoolBar1 = new QWidget(Frame1);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    const char* bandCaptions[4] = {"报表  ", "2D图表", "3D图表", "图表选项"};
    for (int b = 0; b < 4; ++b) {
        QHBoxLayout* inner = nullptr;
        Band[b] = band(CoolBar1, QString::fromUtf8(bandCaptions[b]), inner);
        Band[b]->setObjectName(QStringLiteral("Band%1").arg(b + 1));
        const auto clickable = [&](QLabel* label, int kind, int index) {
            label->setProperty(kClickKind, kind);
            label->setProperty(kClickIndex, index);
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
            inner->addWidget(label);
        };
        if (b == 0)
            for (int i = 0; i < 3; ++i) {
                Label2[i] = new QLabel(QString::fromUtf8(kSwitchCaptions[i]), Band[b]);
                Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
                clickable(Label2[i], 2, i);
            }
        if (b == 1 || b == 2)
            for (int i = b == 1 ? 0 : 7; i < (b == 1 ? 7 : 12); ++i) {
                Label3[i] = new QLabel(QString::fromUtf8(kChartCaptions[i]), Band[b]);
                Label3[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
                clickable(Label3[i], 3, i);
            }
        if (b == 3)
            for (int i = 0; i < 3; ++i) {
                Label4[i] = new QLabel(QString::fromUtf8(kAxisCaptions[i]), Band[b]);
                Combo1[i] = new QComboBox(Band[b]);
                Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
                Combo1[i]->setMinimumContentsLength(6);
                inner->addWidget(Label4[i]);
                inner->addWidget(Combo1[i]);
                connect(Combo1[i], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
            }
    }
    markLabels(Label2, 3, 0);
    markLabels(Label3, 12, -1);

    MSChart1 = new QChartView(Frame1);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setRenderHint(QPainter::Antialiasing);
    MSChart1->hide();

    Frame2 = new QFrame(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::NoFrame);
    Label1 = new QLabel(kIdleSummary, Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    Data1 = new dao::AdoData(this);
    Data2 = new dao::AdoData(this);
    DBGrid1 = new platform::DataGrid(Frame2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(Data1);
    DBGrid1->SetCaption(QStringLiteral("单据"));
    DBGrid2 = new platform::DataGrid(Frame2);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetDataSource(Data2);
    DBGrid2->SetCaption(QStringLiteral("单据明细"));
    for (platform::DataGrid* g : {DBGrid1, DBGrid2}) {
        g->SetAllowAddNew(false);
        g->SetAllowDelete(false);
        g->SetAllowUpdate(false);
    }
    MSHFlexGrid1 = new platform::FlexGrid(Frame2);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(DBGrid2),
                       static_cast<QWidget*>(MSHFlexGrid1)})
        w->hide();
    connect(DBGrid1, &platform::DataGrid::rowColChange, this, [this] { DBGrid1_RowColChange(); });
    connect(&session_.attendanceGrid(), &AttendanceGrid::changed, this, [this] { showAttendanceGrid(); });
}

void DisplayPane::showAttendanceGrid() {
    const AttendanceGrid& g = session_.attendanceGrid();
    MSHFlexGrid1->Clear();
    MSHFlexGrid1->SetFixedRows(0);
    MSHFlexGrid1->SetFixedCols(0);
    MSHFlexGrid1->SetCols(g.columnCount());
    MSHFlexGrid1->SetRows(1);
    for (int c = 0; c < g.columnCount() && c < g.captions().size(); ++c) MSHFlexGrid1->SetTextMatrix(0, c, g.captions().at(c));
    for (const QStringList& row : g.rows()) MSHFlexGrid1->AddItem(row.join(QLatin1Char('\t')));
    MSHFlexGrid1->SetFixedRows(g.fixedRows());
    MSHFlexGrid1->SetFixedCols(g.fixedColumns());
    for (int c = 0; c < g.widths().size() && c < g.columnCount(); ++c) MSHFlexGrid1->SetColWidth(c, g.widths().at(c));
    MSHFlexGrid1->Refresh();
}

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
    bool same = combo->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i) same = combo->itemText(i) == texts.at(i);
    if (!same) {
        combo->clear();
        combo->addItems(texts);
    }
    combo->setCurrentIndex(texts.isEmpty() ? -1 : 0);
}
}  // namespace

void DisplayPane::layoutQueryView() {
    // What the query does not show stays hidden. Each part is shown or hidden once: hiding a grid
    // that is shown again at once would lay its header out twice.
    const QString name = currentQueryName();
    const QueryEntry* entry = findQuery(name);
    const QueryViewLayout* l = entry ? &entry->layout : nullptr;
    const bool chart = l && l->pickers != AxisPickers::None;
    Label1->setVisible(l && l->summary);
    DBGrid1->setVisible(l && l->masterGrid);
    DBGrid2->setVisible(l && l->resultGrid);
    MSHFlexGrid1->setVisible(l && l->flexGrid);
    // The chart bands go with the pickers: a query that offers axes offers the chart too.
    for (int i = 0; i < 3; ++i) {
        Combo1[i]->setVisible(chart && i < 2);
        Label4[i]->setVisible(chart && i < 2);
    }
    if (entry) {
        if (name == QStringLiteral("货位商品销售汇总")) session_.workspace().propertyBar().values().setCurrentRow(0);
        for (int i = 0; i < 3; ++i) Label2[i]->setVisible(l->switches[i]);
        for (int b = 1; b < 4; ++b) Band[b]->setVisible(chart);
        QStringList group, sum;
        if (l->pickers == AxisPickers::Retail) {
            for (const char* code : kRetailGroupCodes) group << QString::fromUtf8(code);
            for (const char* code : kRetailSumCodes) sum << QString::fromUtf8(code);
        } else if (l->pickers == AxisPickers::Listed) {
            group = l->groupCodes;
            sum = l->sumCodes;
        }
        showPicks(Combo1[0], FieldCaptions(group));
        if (l->pickers == AxisPickers::Retail || l->pickers == AxisPickers::Listed) showPicks(Combo1[1], FieldCaptions(sum));
        if (l->chartRefresh) Combo1_Click(0);
    } else {
        showPicks(Combo1[0], {});
    }
    BianHua_1();
    QPalette p = Label2[0]->palette();
    p.setColor(QPalette::WindowText, Frame2->isHidden() ? palette().color(QPalette::Highlight) : kChosen);
    Label2[0]->setPalette(p);
}

void DisplayPane::BianHua_1() {
    if (Frame1->isHidden()) return;
    const int W = platform::pixelsToTwipsX(this, Frame1->width());
    const int H = platform::pixelsToTwipsY(this, Frame1->height());
    // The bands keep their widths and wrap onto a further row where the pane is too narrow.
    int x = 0, y = 0, rowHeight = 0;
    const int widthPixels = Frame1->width();
    for (QFrame* b : Band) {
        if (b->isHidden()) continue;
        const QSize size = b->sizeHint();
        if (x > 0 && x + size.width() > widthPixels) {
            x = 0;
            y += rowHeight + 2;
            rowHeight = 0;
        }
        b->setGeometry(x, y, size.width(), size.height());
        x += size.width() + 2;
        rowHeight = qMax(rowHeight, size.height());
    }
    const int barHeight = qMax(375, platform::pixelsToTwipsY(this, y + rowHeight + 2));
    placeTwips(CoolBar1, QRect(0, 0, W, barHeight));
    placeTwips(MSChart1, QRect(0, barHeight, W, qMax(0, H - barHeight)));
    placeTwips(Frame2, QRect(0, barHeight, W, H - barHeight));
    const int W2 = W;
    const int H2 = H - barHeight;
    placeTwips(MSHFlexGrid1, QRect(0, 0, W2, H2));
    const bool label = !Label1->isHidden();
    const bool master = !DBGrid1->isHidden();
    const bool result = !DBGrid2->isHidden();
    if (result && !master && !label) {
        placeTwips(DBGrid2, QRect(0, 0, W2, H2));
    } else if (result && !master && label) {
        placeTwips(Label1, QRect(0, 0, W2, H2 / 4));
        placeTwips(DBGrid2, QRect(0, H2 / 4, W, H2 - H2 / 4));
    } else if (result && master && label) {
        placeTwips(Label1, QRect(0, 0, W2, H2 / 4));
        placeTwips(DBGrid1, QRect(0, H2 / 4, W2, H2 / 3));
        placeTwips(DBGrid2, QRect(0, H2 / 4 + H2 / 3, W, H2 * 5 / 12));
    }
    Label1->update();
}

// ---------------------------------------------------------------- view switches and chart

void DisplayPane::Label2_Click(int index) {
    Frame2->show();
    MSChart1->hide();
    markLabels(Label3, 12, -1);
    switch (index) {
    case 0:
        markLabels(Label2, 3, 0);
        MSHFlexGrid1->hide();
        return;
    case 1:
        if (Label1->text() != kIdleSummary) {
            session_.documents().documentPrinter().printDocument(currentKind(), QString(), false);
        } else {
            platform::Beep();
            session_.workspace().propertyBar().setMessage(QStringLiteral("需要您在属性栏填写查询条件！"));
        }
        return;
    case 2:
        markLabels(Label2, 3, 2);
        MSHFlexGrid1->show();
        MSHFlexGrid1->raise();
        return;
    default:
        return;
    }
}

void DisplayPane::Label3_Click(int index) {
    Frame2->hide();
    MSChart1->show();
    markLabels(Label2, 3, -1);
    markLabels(Label3, 12, index);
    if (index < 0 || index >= 12) return;
    chartType_ = kChartTypes[index];
    drawChart();
}

void DisplayPane::Combo1_Click(int) {
    // The groups are made when the chart is to be seen: a layout of a large result does not read
    // all its rows for a chart nobody looks at.
    chartStale_ = true;
    if (!MSChart1->isHidden()) drawChart();
}

const QList<ChartGroup>& DisplayPane::chartData() const {
    if (!chartStale_) return chartData_;
    chartStale_ = false;
    chartData_.clear();
    const bool masterOnly = !DBGrid1->isHidden() && DBGrid2->isHidden();
    const QString x = Combo1[0]->currentText();
    const QString y = Combo1[1]->currentText();
    // The visible grid's statement; where it lacks the pickers' fields (the lines under a master
    // row), the master's, whose fields the pickers name.
    QList<dao::AdoData*> sources{masterOnly ? Data1 : Data2};
    if (!masterOnly && !DBGrid1->isHidden()) sources << Data1;
    for (dao::AdoData* source : sources) {
        const QString sql = source->Tag();
        dao::DatabasePtr db = source->database();
        if (x.isEmpty() || y.isEmpty() || runtime::Trim(sql).isEmpty() || !db) break;
        try {
            chartData_ = chartGroups(*db, sql, FieldCode(x), FieldCode(y));
            break;
        } catch (const dao::DaoError&) {
            chartData_.clear();
        }
    }
    return chartData_;
}

void DisplayPane::drawChart() {
    const QList<ChartGroup>& groups = chartData();
    auto* chart = new QChart;
    chart->legend()->hide();
    QStringList labels;
    for (const ChartGroup& g : groups) labels << runtime::CStr(g.label);
    // The 3D types are drawn as their 2D type.
    int type = chartType_;
    if (type % 2 == 0 && type <= 8) type += 1;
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
            for (QAbstractAxis* axis : chart->axes()) line->attachAxis(axis);
            break;
        }
        case 14: {
            auto* pie = new QPieSeries;
            for (const ChartGroup& g : groups) pie->append(runtime::CStr(g.label), g.sum);
            chart->addSeries(pie);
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
    QChart* old = MSChart1->chart();
    MSChart1->setChart(chart);
    delete old;
}

void DisplayPane::DBGrid1_RowColChange() {
    if (!masterHasRows()) return;
    const QString bookmark = QString::number(Data1->currentRow());
    if (Data1->currentRow() < 0 || bookmark == DBGrid1->Tag()) return;
    DBGrid1->SetTag(bookmark);
    LoadDetailLines(session_);
}

// ---------------------------------------------------------------- what the framework fills

void DisplayPane::prepareQueryView() {
    DBGrid1->SetCaption(QStringLiteral("单据"));
    DBGrid2->SetCaption(QStringLiteral("单据明细"));
    Label1->setText(kIdleSummary);
    MSHFlexGrid1->clear();
}

void DisplayPane::setSource(int index, const QString& connection, const QString& recordSource) {
    data(index)->SetConnectionString(connection);
    data(index)->SetRecordSource(recordSource);
}

void DisplayPane::bind(int index, const QString& connection, const QString& recordSource, bool setTag) {
    dao::AdoData* d = data(index);
    d->SetConnectionString(connection);
    d->SetRecordSource(recordSource);
    if (setTag) d->SetTag(recordSource);
    const bool hidden = grid(index)->isHidden();
    // New rows: no master row's lines are shown yet.
    if (index == 1) DBGrid1->SetTag(QString());
    d->Refresh();
    // The captioning fits the columns to the rows shown too.
    DbgrideText(*grid(index));
    grid(index)->setHidden(hidden);
}

void DisplayPane::requery(int index) {
    dao::AdoData* d = data(index);
    if (d->RecordSource().isEmpty() || d->ConnectionString().isEmpty()) return;
    const bool hidden = grid(index)->isHidden();
    if (index == 1) DBGrid1->SetTag(QString());
    d->Refresh();
    DbgrideText(*grid(index));
    grid(index)->setHidden(hidden);
}

QString DisplayPane::recordSource(int index) const { return data(index)->RecordSource(); }
QString DisplayPane::tag(int index) const { return data(index)->Tag(); }

void DisplayPane::moveLast(int index) {
    dao::AdoTableModel* model = data(index)->model();
    if (model->rowCount() == 0 && !model->canFetchMore()) return;
    data(index)->Recordset()->MoveLast();
}

QString DisplayPane::summary() const { return Label1->text(); }
void DisplayPane::setSummary(const QString& text) { Label1->setText(text); }
bool DisplayPane::gridShown(int index) const { return !grid(index)->isHidden(); }

bool DisplayPane::masterHasRows() const {
    dao::AdoTableModel* model = Data1->model();
    return model->rowCount() > 0 || model->canFetchMore();
}

std::optional<QString> DisplayPane::masterText(const QString& column) const {
    if (column.isEmpty()) return std::nullopt;
    const int row = Data1->currentRow();
    if (row < 0) return std::nullopt;
    dao::AdoTableModel* model = Data1->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        const bool named = model->fieldName(c).compare(column, Qt::CaseInsensitive) == 0;
        const bool captioned = c < DBGrid1->ColumnCount() && DBGrid1->Columns(c).Caption() == column;
        if (named || captioned) {
            const Variant v = model->value(row, c);
            return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v);
        }
    }
    return std::nullopt;
}

void DisplayPane::clearMasterRowMemory() { DBGrid1->SetTag(QString()); }

// ---------------------------------------------------------------- what the workspace asks

void DisplayPane::bindResultGrids(const QString& connection, const QString& recordSource) {
    bind(1, connection, recordSource, false);
    bind(2, connection, recordSource, false);
}

void DisplayPane::bindShownResultGrids(const QString& connection, const QString& recordSource) {
    for (int i : {1, 2}) {
        if (grid(i)->isHidden()) continue;
        BindShownGrid(*grid(i), connection, recordSource);
        DbgrideText(*grid(i));
    }
}

void DisplayPane::fitResultGridColumns(int index) {
    if (index == 1 || index == 2) AutoFitGridColumns(*grid(index));
}

QString DisplayPane::resultGridTag(int index) const { return index == 1 || index == 2 ? data(index)->Tag() : QString(); }
void DisplayPane::setResultGridTag(int index, const QString& text) {
    if (index == 1 || index == 2) data(index)->SetTag(text);
}
QString DisplayPane::summaryText() const { return Label1->text(); }
void DisplayPane::setSummaryText(const QString& text) { Label1->setText(text); }
QString DisplayPane::chartFieldText(int index) const {
    return index >= 0 && index < 3 ? Combo1[index]->currentText() : QString();
}

}  // namespace biz
