// The line grid pane over a working table of 5,000 lines, in a program folder opened as start-up
// opens it: binding and captioning the grid, a cell edit with what follows it (the write, the
// record counter, the column fitting, the copy into the property bar of a purchase return),
// the "刷新" re-read that the document commands run after each change, and scrolling to the end.
// Opening and editing have raw-SQLite baselines doing the same database work (no widgets).

#include "bench/bench_support.h"
#include "dao/adodata.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "documents/document_session.h"
#include "documents/ui/line_grid_pane.h"
#include "platform/ui/datagrid.h"
#include "workspace/task_model.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

using namespace benchsupport;

constexpr int kLines = 5000;
constexpr int kScreenLines = 25;  // the lines the pane shows at 1000 by 500 pixels
const QString kTable = QStringLiteral("TC00000001");

// SysNC.mdb with the settings row and the dictionary rows of the shown columns, Temp.mdb, and a
// business database holding one purchase return's working table.
struct ProgramFolder {
    QTemporaryDir dir;

    ProgramFolder() {
        biz::AppState& s = benchsupport::session().data().state();
        s.programFolder = dir.path() + QLatin1Char('/');
        s.sysPassword = s.tempPassword = s.dataPassword = kPassword;

        dao::DatabasePtr sys = createDatabase(biz::programPath(s, QStringLiteral("SysNC.mdb")), kPassword);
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
            sys->Execute(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,Formats) Values(?,?,?)"), 0,
                         {QString::fromUtf8(d[0]), QString::fromUtf8(d[1]), QString::fromUtf8(d[2])});
        sys->Close();
        createDatabase(biz::programPath(s, QStringLiteral("Temp.mdb")), kPassword)->Close();

        dao::DatabasePtr data = createDatabase(biz::programPath(s, QStringLiteral("DataVOV.mdb")), kPassword);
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

        benchsupport::session().data().OpenDatabases();
        benchsupport::session().workspace().setCurrentTask({biz::TaskKindId::PurchaseReturn, kTable});
    }
};

ProgramFolder& folder() {
    static ProgramFolder f;
    return f;
}

QString connection() { return benchsupport::session().data().businessConnectionString(); }
QString recordSource() { return QStringLiteral(" SELECT * FROM ") + kTable; }

// The pane as the main window holds it, shown and bound to the working table.
struct ShownPane {
    biz::LineGridPane pane{benchsupport::session().documents()};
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
void Dao_OpenLineGrid(benchmark::State& state) {
    ShownPane shown;
    for (auto _ : state) {
        shown.pane.BindLineGrid(connection(), recordSource());
        shown.pane.probe().grid->viewport()->repaint();
    }
    state.counters["lines"] = double(shown.pane.Data1()->Recordset()->RecordCount());
}
BENCHMARK(Dao_OpenLineGrid)->Unit(benchmark::kMillisecond);

// What SQLite needs for the same screen, on connections kept open as the program keeps its
// databases: the caption of each column from the dictionary, then the first screenful of lines.
void Raw_OpenLineGrid(benchmark::State& state) {
    ProgramFolder& f = folder();
    sqlite3* sys = openRaw(f.dir.filePath(QStringLiteral("SysNC.mdb")), SQLITE_OPEN_READONLY);
    sqlite3* data = openRaw(f.dir.filePath(QStringLiteral("DataVOV.mdb")), SQLITE_OPEN_READONLY);
    const QStringList columns = {"No_S1", "No_S", "T5", "T10", "T17", "T22", "T102", "T15", "T59", "T70", "T104", "T52"};
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        for (const QString& c : columns) {
            const QByteArray sql = QStringLiteral("SELECT * FROM Shu3Xing4Lan2 WHERE \"Index\" = %1").arg(dao::SqlQuote(c)).toUtf8();
            sqlite3_prepare_v2(sys, sql.constData(), int(sql.size()), &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
            sqlite3_finalize(st);
        }
        const QByteArray sql = (QStringLiteral("SELECT * FROM ") + kTable).toUtf8();
        sqlite3_prepare_v2(data, sql.constData(), int(sql.size()), &st, nullptr);
        for (int n = 0; n < kScreenLines && sqlite3_step(st) == SQLITE_ROW; ++n)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(sys);
    sqlite3_close_v2(data);
}
BENCHMARK(Raw_OpenLineGrid)->Unit(benchmark::kMillisecond);

// One cell typed in the middle of the table (returned quantity of a purchase return): the write,
// the counter, the fitting and the copy into the property bar, then the repaint.
void Dao_EditCellAndRecalculate(benchmark::State& state) {
    ShownPane shown;
    platform::DataGrid* grid = shown.pane.probe().grid;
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
BENCHMARK(Dao_EditCellAndRecalculate)->Unit(benchmark::kMillisecond);

// The same edit through SQLite: the value written into the line, the line read back for the
// screen and the property bar, and the lines counted for the record counter.
void Raw_EditCellAndRecalculate(benchmark::State& state) {
    ProgramFolder& f = folder();
    sqlite3* data = openRaw(f.dir.filePath(QStringLiteral("DataVOV.mdb")));
    const QByteArray update = QStringLiteral("UPDATE %1 SET T104 = ?1 WHERE No_S = ?2").arg(kTable).toUtf8();
    const QByteArray read = QStringLiteral("SELECT * FROM %1 WHERE No_S = ?1").arg(kTable).toUtf8();
    const QByteArray count = QStringLiteral("SELECT count(*) FROM %1").arg(kTable).toUtf8();
    int value = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(data, update.constData(), -1, &st, nullptr);
        sqlite3_bind_double(st, 1, double(++value % 7 + 1));
        sqlite3_bind_int(st, 2, kLines / 2);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(data, read.constData(), -1, &st, nullptr);
        sqlite3_bind_int(st, 1, kLines / 2);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(data, count.constData(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(data);
}
BENCHMARK(Raw_EditCellAndRecalculate)->Unit(benchmark::kMillisecond);

// "刷新": what the property bar's commands run after each added or edited line.
void BM_RefreshKeepingTheLine(benchmark::State& state) {
    ShownPane shown;
    shown.pane.Data1()->Recordset()->SetAbsolutePosition(kLines / 2);
    settle();
    for (auto _ : state) {
        shown.pane.Command1_Click(0);
        shown.pane.probe().grid->viewport()->repaint();
    }
    state.counters["line"] = shown.pane.Data1()->Recordset()->AbsolutePosition();
}
BENCHMARK(BM_RefreshKeepingTheLine)->Unit(benchmark::kMillisecond);

// Scrolling from the top to the last line and painting it.
void BM_ScrollToTheEnd(benchmark::State& state) {
    ShownPane shown;
    platform::DataGrid* grid = shown.pane.probe().grid;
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
