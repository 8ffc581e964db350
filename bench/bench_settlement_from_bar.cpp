// One "结算" press of the property bar: a journal row loaded into the settlement rows and posted,
// with a settlement journal of 100,000 rows (20,000 of them settled) and an account book of
// 10,000 entries. No windows: the line grid's data source is bound to the journal, the row is
// remembered as "编辑" remembers it, the bar's rows are typed.

#include "bench/bar_bench.h"
#include "bench/bench_support.h"
#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/edit_line.h"
#include "platform/platform.h"
#include "platform/scripted_services.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_model.h"

#include <QTemporaryDir>

namespace {

constexpr int kJournalRows = 100000;
// The insert loop counts from 1, so JHD00020000 is the last settled row and JHD00020001 the first
// unsettled one.
constexpr int kSettledRows = 20000;
constexpr int kBookEntries = 10000;

// The state all iterations share. The constructor fills the books and leaves the session with a
// current settlement task, a filled bar and a grid on the journal; chooseRow() then readies one
// row for the timed call. The session holds the address of ui, so this object must live as long as
// those services are used.
struct Books {
    QTemporaryDir dir;
    QString folder;
    platform::ScriptedServices ui;
    int next = kSettledRows;  // the unsettled rows follow the settled ones

    // The order matters: the files must be in place before the folder is opened, and the task must
    // be current before the property table is made, because its key is read back from the
    // workspace.
    Books() {
        folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);
        benchsupport::session().data().state().userNumber = QStringLiteral("1");
        benchsupport::session().data().state().userName = QStringLiteral("出纳");

        dao::Database& db = *benchsupport::session().data().businessDatabase();
        const QString debit = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T146"));
        dao::Transaction t(db);
        for (int i = 1; i <= kJournalRows; ++i) {
            const bool settled = i <= kSettledRows;
            // Row 20000 gets T119 100, T121 '是' and VisibleS 1; row 20001 gets 0, '否' and 0. The
            // 是/否 text brings its own quotes because %3 stands bare in the SQL.
            db.Execute(QStringLiteral("Insert Into Jie2Suan4_Menu(T47,T123,T86,T118,T119,T120,T121,VisibleS) "
                                      "Values('JHD%1','购进制单',?,100,%2,0,%3,%4)")
                           .arg(i, 8, 10, QLatin1Char('0'))
                           .arg(settled ? 100 : 0)
                           .arg(settled ? QStringLiteral("'是'") : QStringLiteral("'否'"))
                           .arg(settled ? 1 : 0),
                       dao::dbFailOnError, {debit});
        }
        db.Execute(QStringLiteral("Insert Into Zhang4Bu2(T148,T154) Values('购进制单',0)"), dao::dbFailOnError);
        // T149 carries the running total of the tens in T146: entry 1 has 10, entry 10,000 has
        // 100,000.
        for (int i = 1; i <= kBookEntries; ++i)
            db.Execute(QStringLiteral("Insert Into Zhang4Bu2_All(T148,T144,T146,T147,T149) Values('购进制单',%1,10,0,%2)").arg(i).arg(i * 10),
                       dao::dbFailOnError);
        t.commit();

        const QString key = QStringLiteral("JSD00000001");
        benchsupport::session().workspace().setCurrentTask({biz::TaskKindId::Settlement, key});
        const QStringList codes = QString::fromLatin1("T118,T119,T120,T121,T126,T127,T125,T124,T96").split(QLatin1Char(','));
        biz::ResetPropertyTable(*benchsupport::session().data().tempDatabase(), benchsupport::session().workspace().currentTaskKey());
        biz::FillPropertyTable(benchsupport::session().data(), benchsupport::session().workspace().currentTaskKey(), codes, int(codes.size()), int(codes.size()));
        benchsupport::session().workspace().propertyBar().reset();
        biz::FillPropertyGrid(benchsupport::session().data(), benchsupport::session().workspace().propertyBar().values(), folder + QStringLiteral("Temp.mdb"), key);
        benchsupport::session().workspace().propertyBar().setButtonCaption(0, QStringLiteral("结算"));
        // Opened after the commit, so the grid's query finds the whole filled journal.
        benchsupport::session().workspace().lineGridState().reopen(
            benchsupport::session().data().businessConnectionString(), QStringLiteral("Select * From Jie2Suan4_Menu"));
    }

    // The next unsettled row chosen, "编辑" and the amount typed.
    void chooseRow() {
        dao::AdoData& data = benchsupport::session().workspace().lineGridState().data();
        // The move comes before remember(), which has to meet the chosen row. next only grows, so
        // a press does not get a row that an earlier one settled.
        data.moveToRow(next++);
        benchsupport::session().documents().editedLine().remember();
        biz::PropertyValues& rows = benchsupport::session().workspace().propertyBar().values();
        // The bar's rows are addressed by caption, so the field code is translated first. Seven of
        // the nine codes are typed; T125 and T96 are left as they are.
        const auto set = [&](const char* code, const QString& value) {
            const QString caption = biz::FieldCaption(benchsupport::session().data(), QString::fromLatin1(code));
            rows.setValue(runtime::Variant(caption), runtime::Variant(value));
        };
        set("T118", QStringLiteral("100"));
        set("T119", QStringLiteral("0"));
        set("T120", QStringLiteral("100"));
        set("T121", QStringLiteral("是"));
        set("T126", QStringLiteral("现金"));
        set("T127", QStringLiteral("1001"));
        set("T124", QStringLiteral("付款"));
    }
};

// Built on the first call and kept until the process ends, so the books are filled once, outside
// the timed loop.
Books& books() {
    static Books b;
    return b;
}

void SettlementPress(benchmark::State& state) {
    Books& b = books();
    for (auto _ : state) {
        state.PauseTiming();
        b.chooseRow();
        state.ResumeTiming();
        biz::EditDocumentLine(benchsupport::session().documents(), 0);
    }
    // Text left in the bar after the last press counts as a failure and becomes the benchmark's
    // error.
    if (!benchsupport::session().workspace().propertyBar().message().isEmpty()) state.SkipWithError(qPrintable(benchsupport::session().workspace().propertyBar().message()));
}

// The count is fixed because a press uses up a journal row. Real time also covers waiting for the
// disk, which CPU time would leave out.
BENCHMARK(SettlementPress)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchsupport::runCommandBenchmarks(argc, argv); }
