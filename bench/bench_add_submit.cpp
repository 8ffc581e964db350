// 200 lines of a purchase voucher added through "加入" (the bar's rows filled per line, the line
// grid's data source bound, no windows) and the voucher submitted, beside the same 200 rows written
// with plain SQL in one transaction and as 200 one-row transactions. And "提交" of a purchase
// return of 200 lines copied from vouchers, 100 of them without a returned quantity, beside its
// updates, sums and delete as plain SQL in one transaction. The ratios are printed.

#include "bench/bar_bench.h"
#include "bench/bench_support.h"
#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/add_submit.h"
#include "platform/platform.h"
#include "platform/scripted_services.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"
#include "workspace/work_table.h"

#include <QTemporaryDir>
#include <memory>

namespace {

// Both sides of each pair loop to this count, so changing it keeps them comparable. The return
// case loses half of these lines on submit.
constexpr int kLines = 200;

// Setup shared by the cases. It holds the temporary program folder and the scripted services that
// the session points to, and it makes a fresh document task for each measured run.
struct Shop {
    QTemporaryDir dir;
    QString folder;
    platform::ScriptedServices ui;
    // Incremented before use, so the first key is numbered 1 and later runs get new keys and
    // therefore new work tables.
    int task = 0;

    Shop() {
        // The trailing slash matters because startTask appends "Temp.mdb" directly to this path.
        folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);
        benchsupport::session().data().state().userNumber = QStringLiteral("1");
    }

    // A new purchase voucher as its start leaves it.
    QString startVoucher() { return startTask(biz::TaskKindId::PurchaseDocument); }

    // A new task of a document kind as its start leaves it.
    QString startTask(biz::TaskKindId id) {
        const biz::TaskKind& kind = biz::taskKind(id);
        const QString key = biz::numberedKey(kind.prefix, ++task);
        // The task must be current before the calls below, which ask the workspace for its key and
        // kind.
        benchsupport::session().workspace().setCurrentTask({kind.id, key});
        const biz::StarterKind* starter = kind.starter;
        biz::ResetPropertyTable(*benchsupport::session().data().tempDatabase(), benchsupport::session().workspace().currentTaskKey());
        biz::FillPropertyTable(benchsupport::session().data(), benchsupport::session().workspace().currentTaskKey(), starter->propertyFields, starter->shownCount, int(starter->propertyFields.size()));
        biz::CreateWorkTable(benchsupport::session().data(), benchsupport::session().workspace().currentKind(), key, starter->lineFields);
        // The grid's data source selects from the work table by name, so this comes after
        // CreateWorkTable.
        benchsupport::session().workspace().lineGridState().reopen(
            benchsupport::session().data().businessConnectionString(), QStringLiteral("Select * From [%1]").arg(key));
        benchsupport::session().workspace().propertyBar().reset();
        // Fills the bar from the property table in Temp.mdb, which is why the reset and fill of
        // that table come first.
        biz::FillPropertyGrid(benchsupport::session().data(), benchsupport::session().workspace().propertyBar().values(), folder + QStringLiteral("Temp.mdb"), key);
        return key;
    }
};

// Built on first use. The cases first reach it after PauseTiming, so copying files and opening the
// folder stay out of the measured time.
Shop& shop() {
    static Shop s;
    return s;
}

const QStringList kOptional = {QStringLiteral("T16"), QStringLiteral("T100"), QStringLiteral("T317"), QStringLiteral("T96")};

// Fills the whole bar for line i. Each row's caption is turned into a field code, which decides
// the value: blank for the optional fields, a warehouse name for T22, the i-th goods code for T5
// and "1" for the rest.
void typeLine(int i) {
    biz::PropertyValues& rows = benchsupport::session().workspace().propertyBar().values();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString code = biz::FieldCode(benchsupport::session().data(), rows.captionAt(r));
        QString value = QStringLiteral("1");
        if (kOptional.contains(code)) value.clear();
        else if (code == QStringLiteral("T22")) value = QStringLiteral("一号库");
        else if (code == QStringLiteral("T5")) value = benchsupport::goodsCode(i);
        rows.setValueAt(r, value);
    }
}

// The measured work: 200 calls with button index 0, each after retyping the bar, then one call
// with index 1 that submits the voucher.
void commandLines() {
    for (int i = 1; i <= kLines; ++i) {
        typeLine(i);
        biz::AddOrSubmitDocument(benchsupport::session().documents(), 0);
    }
    biz::AddOrSubmitDocument(benchsupport::session().documents(), 1);
}

// The same rows the command writes, as plain SQL.
QString insertLine(const QString& key, int i) {
    // The four fields that typeLine leaves blank (T16, T100, T317, T96) are written here as a
    // carriage return. The two-argument arg() fills both places in one pass, so text inside the
    // key is not expanded again.
    return QStringLiteral("Insert Into [%1] (T22,T10,T5,T16,T17,T97,T100,T19,T59,T58,T61,T60,T15,T70,T317,T96,T71,T72,T73,T74) "
                          "Values('一号库','1',%2,'\r','1','1','\r',1,1,1,1,1,1,1,'\r','\r',1,1,1,1)")
        .arg(key, dao::SqlQuote(benchsupport::goodsCode(i)));
}

void oneTransaction(const QString& key) {
    dao::Database& db = *benchsupport::session().data().businessDatabase();
    dao::Transaction t(db);
    for (int i = 1; i <= kLines; ++i) db.Execute(insertLine(key, i), dao::dbFailOnError);
    t.commit();
}

// The transaction object lives inside the loop body, so each row has its own begin and commit, 200
// commits against one in oneTransaction.
void rowTransactions(const QString& key) {
    dao::Database& db = *benchsupport::session().data().businessDatabase();
    for (int i = 1; i <= kLines; ++i) {
        dao::Transaction t(db);
        db.Execute(insertLine(key, i), dao::dbFailOnError);
        t.commit();
    }
}

void runCommand(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        shop().startVoucher();
        state.ResumeTiming();
        commandLines();
    }
    // Looks at the bar after the last run. Any caption other than this one turns the result into
    // an error, so a voucher that failed to submit is not reported as a time.
    if (benchsupport::session().workspace().propertyBar().buttonCaption(1) != QStringLiteral("确定")) state.SkipWithError("the voucher was not submitted");
}

// Both names run the same command. Each exists to stand beside the Raw_ case with the same ending.
void Dao_CommandOverOneTransaction(benchmark::State& state) { runCommand(state); }
void Dao_CommandOverRowTransactions(benchmark::State& state) { runCommand(state); }

void Raw_CommandOverOneTransaction(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString key = shop().startVoucher();
        state.ResumeTiming();
        oneTransaction(key);
    }
}

void Raw_CommandOverRowTransactions(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString key = shop().startVoucher();
        state.ResumeTiming();
        rowTransactions(key);
    }
}

// A purchase return as the copy of its vouchers and the user's edits leave it: every other line
// without a returned quantity, some lines without a discount.
QString startReturn() {
    const QString key = shop().startTask(biz::TaskKindId::PurchaseReturn);
    dao::Database& db = *benchsupport::session().data().businessDatabase();
    dao::Transaction t(db);
    // Odd lines get a Null T104, and lines divisible by 3 get a Null T52. Of 200 lines, 100 keep a
    // quantity of 3, and 33 of those (6, 12, up to 198) have no discount.
    for (int i = 1; i <= kLines; ++i)
        db.Execute(QStringLiteral("Insert Into [%1] (No_S,T102,T5,T10,T70,T15,T59,T58,T22,T19,T61,T17,T101,T24,T31,T104,T52) "
                                  "Values(%2,'JHD00000001',%3,'螺丝钉',10,15,10,11.7,'一号库',0.17,12,'个','增值税','K01','宏达公司',%4,%5)")
                       .arg(key, QString::number(i), dao::SqlQuote(benchsupport::goodsCode(i)),
                            i % 2 ? QStringLiteral("Null") : QStringLiteral("3"), i % 3 ? QStringLiteral("90") : QStringLiteral("Null")),
                   dao::dbFailOnError);
    t.commit();
    // The rows were inserted with plain SQL after startTask had opened the grid's data source, so
    // it has to be refreshed to show them.
    benchsupport::session().workspace().lineGridState().data().Refresh();
    // The copy leaves its first line in the bar, every row filled.
    biz::PropertyValues& rows = benchsupport::session().workspace().propertyBar().values();
    for (int r = 0; r < rows.rowCount(); ++r) rows.setValueAt(r, QStringLiteral("1"));
    return key;
}

void Dao_ReturnSubmit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        startReturn();
        state.ResumeTiming();
        biz::AddOrSubmitDocument(benchsupport::session().documents(), 1);
    }
    if (benchsupport::session().workspace().propertyBar().buttonCaption(1) != QStringLiteral("确定")) state.SkipWithError("the return was not submitted");
}

void Raw_ReturnSubmit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString key = startReturn();
        state.ResumeTiming();
        dao::Database& db = *benchsupport::session().data().businessDatabase();
        dao::Transaction t(db);
        db.Execute(QStringLiteral("Update [%1] Set T52 = 100 Where T52 Is Null").arg(key), dao::dbFailOnError);
        // Null needs its own test because T104 = 0 is not true for Null. This removes the 100 odd
        // lines.
        db.Execute(QStringLiteral("Delete From [%1] Where T104 = 0 Or T104 Is Null").arg(key), dao::dbFailOnError);
        auto rs = db.OpenRecordset(QStringLiteral("Select Sum(T59 * T104 * T52 / 100), Sum(T59 * T104 * T19 * T52 / 100) From [%1]").arg(key),
                                   dao::dbOpenSnapshot);
        // With 33 lines at 30 and 67 at 27 the first sum is 2799, and the second is 0.17 times
        // that, 475.83. Using both values keeps the reads in the measured work.
        benchmark::DoNotOptimize(rs->Fields(0).Value().toDouble() + rs->Fields(1).Value().toDouble());
        rs->Close();
        t.commit();
    }
}

// One iteration per repetition, since every run needs a newly started document. Real time is used
// so that waiting for the disk counts too.
BENCHMARK(Dao_ReturnSubmit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Raw_ReturnSubmit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Dao_CommandOverOneTransaction)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Raw_CommandOverOneTransaction)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Dao_CommandOverRowTransactions)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Raw_CommandOverRowTransactions)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchsupport::runCommandBenchmarks(argc, argv); }
