// The field check of a counter sale's quantity with 100,000 goods stocked in 20 storage places,
// with the stock warning of the options on and off. With it on, the check recomputes the sold
// goods item's total over the places' stock tables and compares it with the limits; with it off
// only the quantity and the unit factor are read. The ratio of the two is printed.

#include "bench/bar_bench.h"
#include "bench/bench_support.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/options.h"
#include "documents/field_check_dispatch.h"
#include "documents/document_session.h"
#include "documents/field_checks.h"
#include "documents/ui/property_bar_pane.h"
#include "documents/goods_stock.h"
#include "documents/ui/property_editors.h"
#include "platform/platform.h"
#include "platform/scripted_services.h"
#include "schema/data_database.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"
#include "workspace/work_table.h"

#include <QTemporaryDir>
#include <memory>

namespace {

// The current task, the property grid and the work table are all set up with this one document
// key. They must agree on it, since the check reads the sale through all three.
const QString kKey = QStringLiteral("LSD00000001");
constexpr int kGoods = 100000;
constexpr int kPlaces = 20;


// Built once and never moved: the field checks hold a lambda that captures its address. Members go
// in reverse order, so the pane and the database handle are released before the scripted services
// and the temporary directory.
struct Till {
    QTemporaryDir dir;
    platform::ScriptedServices ui;
    std::unique_ptr<biz::PropertyBarPane> bar;
    dao::DatabasePtr db;

    // The order matters. The services are set before the folder opens, and the task before the
    // property table, whose reset and fill ask the workspace for the current key. The goods
    // database is registered with the session only once it is filled.
    Till() {
        const QString folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);

        const biz::TaskKind& kind = biz::taskKind(biz::TaskKindId::CounterRetail);
        benchsupport::session().workspace().setCurrentTask({kind.id, kKey});
        biz::ResetPropertyTable(*benchsupport::session().data().tempDatabase(), benchsupport::session().workspace().currentTaskKey());
        const QStringList fields = kind.starter->propertyFields;
        biz::FillPropertyTable(benchsupport::session().data(), benchsupport::session().workspace().currentTaskKey(), fields, int(fields.size()), int(fields.size()));
        bar = std::make_unique<biz::PropertyBarPane>(benchsupport::session().documents());
        biz::FillPropertyGrid(benchsupport::session().data(), benchsupport::session().workspace().propertyBar().values(), folder + QStringLiteral("Temp.mdb"), kKey);
        // The check editor is looked up through the pane at each call, not once here.
        biz::addFieldChecks(benchsupport::session().documents().fieldChecks(),
                            [this]() -> biz::FieldCheckEditor* { return &bar->editCycle().checkEditor(); });

        const QString path = dir.filePath(QStringLiteral("data.mdb"));
        biz::CreateDataDatabase(path, benchsupport::session().data().state().dataPassword);
        db = dao::DBEngine::OpenDatabase(path, false, false, QStringLiteral(";pwd=") + benchsupport::session().data().state().dataPassword);
        {
            // One transaction covers all 100,000 rows, so they are committed once instead of row
            // by row. The block ends before the table changes below.
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(QStringLiteral("Shang1Pin3"), dao::dbOpenDynaset);
            for (int i = 1; i <= kGoods; ++i) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(i));
                rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品%1").arg(i));
                rs->SetValue(QStringLiteral("T17"), QStringLiteral("个"));
                rs->SetValue(QStringLiteral("T15"), 3.0);
                // The stock of an item is 20 places of 50, so 1,000, and a sale takes 2. Both
                // 1,000 and 998 lie well between the 0 and 1,000,000 written here, so no warning
                // is expected.
                rs->SetValue(QStringLiteral("T23"), 1000000.0);
                rs->SetValue(QStringLiteral("T42"), 0.0);
                rs->Update();
            }
            rs->Close();
            t.commit();
        }
        // The unit formula column every start-up adds.
        db->Execute(QStringLiteral("Alter Table Ji4Liang2Gui1Ge2 Add T318 Char(50)"));
        // This has to follow the Alter Table, as it fills T318. The unit 个 is the same one
        // commitQuantity puts in the row.
        db->Execute(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T10,T17,T99,T98,T318) Select T5,T10,'个',1,0,'1' From Shang1Pin3"));
        // Each goods item in every place, 50 of it.
        for (int p = 1; p <= kPlaces; ++p) {
            // arg replaces every %1 at once: for p = 3 the values are 3, 'ID3' and '仓3', and the
            // table made next is Huo4Wei4_ID3.
            db->Execute(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(%1,'ID%1','仓%1')").arg(p));
            db->Execute(QStringLiteral("Create Table Huo4Wei4_ID%1 (T5 Char(50), T10 Char(50), T55 Double)").arg(p));
            db->Execute(QStringLiteral("Insert Into Huo4Wei4_ID%1 (T5,T10,T55) Select T5,T10,50 From Shang1Pin3").arg(p));
        }
        benchsupport::session().data().state().databases.insert(biz::kDataDbKey, db);
        biz::CreateWorkTable(benchsupport::session().data(), benchsupport::session().workspace().currentKind(), kKey, kind.starter->lineFields);
    }
};

// Both arguments of the benchmark share this one till, so the filling is paid for once, on the
// first call and outside the timed loop.
Till& till() {
    static Till t;
    return t;
}

// Commits the quantity in the text editor as the bar's commit does; whether the check refused it.
bool commitQuantity(biz::PropertyBarPane& bar, int goods) {
    biz::PropertyValues& rows = benchsupport::session().workspace().propertyBar().values();
    rows.setValue(QStringLiteral("商品编号"), benchsupport::goodsCode(goods));
    rows.setValue(QStringLiteral("计量单位"), QStringLiteral("个"));
    const QString caption = QStringLiteral("销售数量");
    // Makes the quantity row the current one before the check is dispatched.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.captionAt(r) == caption) rows.setCurrentRow(r);
    rows.setValue(caption, QStringLiteral("2"));
    bar.editCycle().probe().edit->kind = 1;
    bar.editCycle().probe().textEditor->setText(QStringLiteral("2"));
    biz::DocumentSession& docs = benchsupport::session().documents();
    const biz::CheckResult check = docs.fieldChecks().dispatch(docs, benchsupport::session().workspace().currentKind(), biz::CheckVerdict::Refused, QString());
    // Set back before passOnError, so the next commit starts from kind 0 whatever that call does.
    bar.editCycle().probe().edit->kind = 0;
    check.passOnError();
    return check.refused();
}

void BM_RetailQuantityCommit(benchmark::State& state) {
    Till& t = till();
    biz::options(benchsupport::session().data()).stockWarning = state.range(0) != 0;
    int i = 1, refused = 0;
    for (auto _ : state) {
        refused += commitQuantity(*t.bar, i);
        // The index stays within 1 to 100,000: 1, 7921, 15841 and so on. Each step adds 7,920
        // modulo 100,000, so 1,250 different goods are sold before the walk is back at 1.
        i = (i + 7919) % kGoods + 1;  // spread over the goods
    }
    biz::options(benchsupport::session().data()).stockWarning = false;
    // Refusals are only counted in the loop and reported here, so the test costs the timed part
    // next to nothing.
    if (refused) state.SkipWithError("a commit was refused");
    if (!t.ui.messages().isEmpty()) state.SkipWithError("a stock warning was shown");
    state.SetLabel(state.range(0) ? "stock warning on" : "stock warning off");
}
BENCHMARK(BM_RetailQuantityCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The two strings are the benchmark's arguments, so they must match the Arg values registered
    // above.
    benchsupport::ArgumentRatioReporter reporter("1", "0", "stock warning on / off");
    return benchsupport::runBarBenchmarks(argc, argv, []() -> auto& { return till().bar; }, &reporter);
}
