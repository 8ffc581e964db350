// 200 lines of a purchase voucher added through "加入" (the bar's rows filled per line, the line
// grid's data source bound, no windows) and the voucher submitted, beside the same 200 rows written
// with plain SQL in one transaction and as 200 one-row transactions. Both ratios are printed.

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

constexpr int kLines = 200;

struct Shop {
    QTemporaryDir dir;
    QString folder;
    platform::ScriptedServices ui;
    int task = 0;

    Shop() {
        folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        platform::setServices(&ui);
        benchsupport::openProgramFolder(folder);
        biz::appState().userNumber = QStringLiteral("1");
    }

    // A new purchase voucher as its start leaves it.
    QString startVoucher() {
        const QString key = biz::numberedKey(QStringLiteral("JHD"), ++task);
        biz::CurrentTaskKind() = QStringLiteral("购进制单");
        biz::CurrentTaskKey() = key;
        const biz::StarterKind* starter = biz::taskKind(biz::TaskKindId::PurchaseDocument).starter;
        biz::ResetPropertyTable();
        biz::FillPropertyTable(starter->propertyFields, starter->shownCount, int(starter->propertyFields.size()));
        biz::CreateWorkTable(key, starter->lineFields);
        biz::lineGridState().reopen(biz::GetAdoConnectionString(QStringLiteral("DataVOV.mdb")),
                                    QStringLiteral("Select * From [%1]").arg(key));
        biz::resetPropertyBar();
        biz::FillPropertyGrid(folder + QStringLiteral("Temp.mdb"), key);
        return key;
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

const QStringList kOptional = {QStringLiteral("T16"), QStringLiteral("T100"), QStringLiteral("T317"), QStringLiteral("T96")};

void typeLine(int i) {
    biz::PropertyValues& rows = biz::propertyBar().values();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString code = biz::FieldCode(rows.captionAt(r));
        QString value = QStringLiteral("1");
        if (kOptional.contains(code)) value.clear();
        else if (code == QStringLiteral("T22")) value = QStringLiteral("一号库");
        else if (code == QStringLiteral("T5")) value = benchsupport::goodsCode(i);
        rows.setValueAt(r, value);
    }
}

void commandLines() {
    for (int i = 1; i <= kLines; ++i) {
        typeLine(i);
        biz::AddOrSubmitDocument(0);
    }
    biz::AddOrSubmitDocument(1);
}

// The same rows the command writes, as plain SQL.
QString insertLine(const QString& key, int i) {
    return QStringLiteral("Insert Into [%1] (T22,T10,T5,T16,T17,T97,T100,T19,T59,T58,T61,T60,T15,T70,T317,T96,T71,T72,T73,T74) "
                          "Values('一号库','1',%2,'\r','1','1','\r',1,1,1,1,1,1,1,'\r','\r',1,1,1,1)")
        .arg(key, dao::SqlQuote(benchsupport::goodsCode(i)));
}

void oneTransaction(const QString& key) {
    dao::Database& db = *biz::GetDatabase(QStringLiteral("DataVOV.mdb"));
    dao::Transaction t(db);
    for (int i = 1; i <= kLines; ++i) db.Execute(insertLine(key, i), dao::dbFailOnError);
    t.commit();
}

void rowTransactions(const QString& key) {
    dao::Database& db = *biz::GetDatabase(QStringLiteral("DataVOV.mdb"));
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
    if (biz::propertyBar().buttonCaption(1) != QStringLiteral("确定")) state.SkipWithError("the voucher was not submitted");
}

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

BENCHMARK(Dao_CommandOverOneTransaction)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Raw_CommandOverOneTransaction)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Dao_CommandOverRowTransactions)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Raw_CommandOverRowTransactions)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runBenchmarks(argc, argv, [] {
        biz::resetLineGridState();
        biz::resetPropertyBar();
        benchsupport::closeProgramFolder();
        platform::setServices(nullptr);
    });
}
