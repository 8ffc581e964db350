// The line grid pane over a working table of 5,000 lines, in a program folder opened as start-up
// opens it: binding and captioning the grid, a cell edit with what follows it (the write, the
// record counter, the column fitting, the copy into the property bar of a purchase return),
// the "刷新" re-read that the document commands run after each change, and scrolling to the end.

#include "bench/bench_support.h"
#include "dao/adodata.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "documents/form5.h"
#include "platform/datagrid.h"
#include "workspace/task_model.h"

#include <QTemporaryDir>

namespace {

using namespace benchsupport;

constexpr int kLines = 5000;
const QString kTable = QStringLiteral("TC00000001");

// SysNC.mdb with the settings row and the dictionary rows of the shown columns, Temp.mdb, and a
// business database holding one purchase return's working table.
struct ProgramFolder {
    QTemporaryDir dir;

    ProgramFolder() {
        biz::AppState& s = biz::appState();
        s.programFolder = dir.path() + QLatin1Char('/');
        s.sysPassword = s.tempPassword = s.dataPassword = kPassword;

        dao::DatabasePtr sys = createDatabase(biz::programPath(QStringLiteral("SysNC.mdb")), kPassword);
        addTable(*sys, QStringLiteral("SysInIs"),
                 {{"Index", dao::dbText}, {"Name", dao::dbText}, {"Shape", dao::dbText}});
        addTable(*sys, QStringLiteral("Shu3Xing4Lan2"),
                 {{"Index", dao::dbText}, {"Name", dao::dbText}, {"Formats", dao::dbText}});
        sys->Execute(QStringLiteral("Insert Into SysInIs(Index,Name,Shape) Values('系统参数','资料数据库位置','.\\DataVOV.mdb')"));
        const char* dictionary[][3] = {{"NoS", "序号", ""},      {"T5", "商品编号", ""}, {"T10", "商品名称", ""},
                                       {"T17", "计量单位", ""},  {"T15", "零售价", "0.00"}, {"T59", "进价", "0.00"},
                                       {"T70", "购进数量", ""},  {"T104", "退出数量", ""}, {"T52", "折扣", ""},
                                       {"T22", "货位", ""},      {"T102", "购进单号", ""}};
        for (const auto& d : dictionary)
            sys->Execute(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,Formats) Values(%1,%2,%3)")
                             .arg(dao::SqlQuote(QString::fromUtf8(d[0])), dao::SqlQuote(QString::fromUtf8(d[1])),
                                  dao::SqlQuote(QString::fromUtf8(d[2]))));
        sys->Close();
        createDatabase(biz::programPath(QStringLiteral("Temp.mdb")), kPassword)->Close();

        dao::DatabasePtr data = createDatabase(biz::programPath(QStringLiteral("DataVOV.mdb")), kPassword);
        dao::TableDef td = data->CreateTableDef(kTable);
        dao::FieldDef no = td.CreateField(QStringLiteral("No_S1"), dao::dbLong);
        no.Attributes |= dao::dbAutoIncrField;
        td.AppendField(no);
        td.AppendField(td.CreateField(QStringLiteral("No_S"), dao::dbLong));
        for (const char* text : {"T5", "T10", "T17", "T22", "T102"})
            td.AppendField(td.CreateField(QString::fromLatin1(text), dao::dbText, 50));
        for (const char* number : {"T15", "T59", "T70", "T104", "T52"})
            td.AppendField(td.CreateField(QString::fromLatin1(number), dao::dbDouble));
        data->TableDefs().Append(td);
        addTable(*data, QStringLiteral("Temp"), {{"_", dao::dbText}});
        dao::Transaction tr(*data);
        for (int i = 1; i <= kLines; ++i) {
            data->Execute(QStringLiteral("Insert Into %1 (No_S,T5,T10,T17,T22,T102,T15,T59,T70,T104,T52) "
                                         "Values(%2,'G%3','商品名称%2','个','一号库','JH00000001',%4,%5,%6,0,100)")
                              .arg(kTable)
                              .arg(i)
                              .arg(i, 6, 10, QLatin1Char('0'))
                              .arg(i * 0.25 + 1)
                              .arg(i * 0.2 + 1)
                              .arg(1 + i % 9));
        }
        tr.commit();
        data->Close();

        biz::OpenDatabases();
        biz::CurrentTaskKind() = QStringLiteral("购进退出");
        biz::CurrentTaskKey() = kTable;
    }
    ~ProgramFolder() { biz::resetAppState(); }
};

ProgramFolder& folder() {
    static ProgramFolder f;
    return f;
}

QString connection() { return biz::GetAdoConnectionString(QStringLiteral(".\\DataVOV.mdb")); }
QString recordSource() { return QStringLiteral(" SELECT * FROM ") + kTable; }

// The pane as the main window holds it, shown and bound to the working table.
struct ShownPane {
    biz::Form5 pane;
    ShownPane() {
        folder();
        pane.resize(1000, 500);
        pane.show();
        settle();
        pane.BindLineGrid(connection(), recordSource());
        settle();
    }
};

// Binding as a task starter does: open the 5,000 lines, caption the columns from the
// dictionary, fit them, and paint the first screenful.
void BM_OpenLineGrid(benchmark::State& state) {
    ShownPane shown;
    for (auto _ : state) {
        shown.pane.BindLineGrid(connection(), recordSource());
        shown.pane.DBGrid1()->viewport()->repaint();
    }
    state.counters["lines"] = double(shown.pane.Data1()->Recordset()->RecordCount());
}
BENCHMARK(BM_OpenLineGrid)->Unit(benchmark::kMillisecond);

// One cell typed in the middle of the table (returned quantity of a purchase return): the write,
// the counter, the fitting and the copy into the property bar, then the repaint.
void BM_EditCellAndRecalculate(benchmark::State& state) {
    ShownPane shown;
    platform::DataGrid* grid = shown.pane.DBGrid1();
    shown.pane.Data1()->Recordset()->SetAbsolutePosition(kLines / 2);
    settle();
    grid->SetCol(grid->Columns(QStringLiteral("T104")).ColIndex());
    int value = 0;
    for (auto _ : state) {
        grid->SetAllowUpdate(true);
        grid->SetText(QString::number(++value % 7 + 1));
        grid->viewport()->repaint();
    }
}
BENCHMARK(BM_EditCellAndRecalculate)->Unit(benchmark::kMillisecond);

// "刷新": what the property bar's commands run after each added or edited line.
void BM_RefreshKeepingTheLine(benchmark::State& state) {
    ShownPane shown;
    shown.pane.Data1()->Recordset()->SetAbsolutePosition(kLines / 2);
    settle();
    for (auto _ : state) {
        shown.pane.Command1_Click(0);
        shown.pane.DBGrid1()->viewport()->repaint();
    }
    state.counters["line"] = shown.pane.Data1()->Recordset()->AbsolutePosition();
}
BENCHMARK(BM_RefreshKeepingTheLine)->Unit(benchmark::kMillisecond);

// Scrolling from the top to the last line and painting it.
void BM_ScrollToTheEnd(benchmark::State& state) {
    ShownPane shown;
    platform::DataGrid* grid = shown.pane.DBGrid1();
    for (auto _ : state) {
        state.PauseTiming();
        shown.pane.BindLineGrid(connection(), recordSource());
        settle();
        state.ResumeTiming();
        grid->scrollToBottom();
        settle();
        grid->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollToTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
