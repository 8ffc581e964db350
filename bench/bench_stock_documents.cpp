// A goods commit in the stock-taking and in the loss and gain voucher, with 50 storage places
// over 1,000 and over 100,000 goods (each place holding a fifth of them): the list test, the
// refill from the goods record, then the place's book stock (stock-taking) or the total over
// every place (loss and gain). Each place table is searched through its goods-code index, so the
// larger shop should cost at most about twice the smaller one; the ratios are printed.

#include "bench/bar_bench.h"
#include "bench/bench_support.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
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
#include <map>
#include <memory>

namespace {

// Builds two data files once, then times goods commits against either of them through the
// session's field checks, with no window shown. The first benchmark to run constructs the shared
// Shop; each run then points the session at the file of its size, sets up a fresh task and
// property bar, and only after that enters the timed loop. A commit passes its code through the
// session's property values and the bar's list editor, so start must have run before commitGoods.
// The reporter finally divides the two sizes' medians.
constexpr int kPlaces = 50;


struct Shop {
    // Declared first and so destroyed last: the databases held in `data` are released before the
    // directory with their files is removed.
    QTemporaryDir dir;
    QString folder;
    platform::ScriptedServices ui;
    std::unique_ptr<biz::PropertyBarPane> bar;
    QMap<int, dao::DatabasePtr> data;
    QMap<int, QStringList> placeCodes;  // the goods of place 1

    Shop() {
        folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        // Set before the folder is opened, so that the scripted services are already in place
        // during start-up. The session keeps only a pointer, hence `ui` is a member.
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);
        for (int size : {1000, 100000}) {
            const QString path = dir.filePath(QStringLiteral("data%1.mdb").arg(size));
            biz::CreateDataDatabase(path, benchsupport::session().data().state().dataPassword);
            dao::DatabasePtr db = dao::DBEngine::OpenDatabase(path, false, false, QStringLiteral(";pwd=") + benchsupport::session().data().state().dataPassword);
            // A helper table with each goods code and the last digit of its number, from which
            // every place table is filled by one Insert ... Select instead of row by row.
            db->Execute(QStringLiteral("Create Table Grp (T5 Char(50), G Long)"));
            {
                // One transaction around the whole fill spares a commit per row, which would
                // dominate the set-up at 100,000 goods.
                dao::Transaction t(*db);
                auto rs = db->OpenRecordset(QStringLiteral("Shang1Pin3"), dao::dbOpenDynaset);
                auto grp = db->OpenRecordset(QStringLiteral("Grp"), dao::dbOpenDynaset);
                for (int i = 1; i <= size; ++i) {
                    rs->AddNew();
                    rs->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(i));
                    rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品%1").arg(i));
                    rs->SetValue(QStringLiteral("T17"), QStringLiteral("个"));
                    rs->SetValue(QStringLiteral("T54"), 2.5);
                    rs->SetValue(QStringLiteral("T55"), 0.0);
                    rs->Update();
                    grp->AddNew();
                    grp->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(i));
                    grp->SetValue(QStringLiteral("G"), i % 10);
                    grp->Update();
                }
                t.commit();
            }
            for (int p = 1; p <= kPlaces; ++p) {
                // arg() replaces every %1, so place 1 gets index '1' and the name 仓1, the name
                // that start later chooses; the index is also the suffix of the place's table.
                db->Execute(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(%1,'%1','仓%1')").arg(p));
                db->Execute(QStringLiteral("Create Table Huo4Wei4_%1 (T5 Char(50), T10 Char(50), T55 Double, T15 Double, T60 Double, "
                                           "T61 Double)")
                                .arg(p));
                // Two neighbouring last digits out of ten give each place a fifth of the goods.
                // Place 1 takes 9 and 0, place 13 takes 7 and 8. Over 50 places every digit comes
                // up ten times, so each goods item lies in ten places.
                const int g1 = (10 - p % 10) % 10, g2 = (g1 + 1) % 10;
                // The stock is digit plus place number, so it is never zero: in place 1, goods
                // ending in 9 have 10 and goods ending in 0 have 1.
                db->Execute(QStringLiteral("Insert Into Huo4Wei4_%1 (T5,T55) Select T5,G + %1 From Grp Where G = %2 Or G = %3")
                                .arg(p)
                                .arg(g1)
                                .arg(g2));
            }
            // Must pick the same goods as the Insert for place 1: last digit 9 gives (9 + 1) % 10
            // = 0 and last digit 0 gives 1, both below 2. That makes 200 codes in the small shop
            // and 20,000 in the large one.
            for (int i = 1; i <= size; ++i)
                if ((i + 1) % 10 < 2) placeCodes[size] << benchsupport::goodsCode(i);
            data.insert(size, db);
            // The first total makes every place table's index; the commits measured find goods through it.
            benchsupport::session().data().state().databases.insert(biz::kDataDbKey, db);
            biz::SumGoodsStock(benchsupport::session().documents().placeLookupCache(), *db, benchsupport::goodsCode(1));
        }
    }

    // Starts a task of the kind on the shop of `size` goods, place 1 chosen.
    void start(biz::TaskKindId id, int size) {
        // `size` must be one the constructor built; operator[] would otherwise add and return a
        // null database.
        benchsupport::session().data().state().databases.insert(biz::kDataDbKey, data[size]);
        const biz::TaskKind& kind = biz::taskKind(id);
        const QString key = kind.prefix + QStringLiteral("00000001");
        // Comes before the table set-up, because the calls below read the task's key and kind back
        // from the workspace.
        benchsupport::session().workspace().setCurrentTask({kind.id, key});
        biz::ResetPropertyTable(*benchsupport::session().data().tempDatabase(), benchsupport::session().workspace().currentTaskKey());
        const QStringList fields = kind.starter->propertyFields;
        biz::FillPropertyTable(benchsupport::session().data(), benchsupport::session().workspace().currentTaskKey(), fields, int(fields.size()), int(fields.size()));
        bar = std::make_unique<biz::PropertyBarPane>(benchsupport::session().documents());
        biz::FillPropertyGrid(benchsupport::session().data(), benchsupport::session().workspace().propertyBar().values(), folder + QStringLiteral("Temp.mdb"), key);
        biz::CreateWorkTable(benchsupport::session().data(), benchsupport::session().workspace().currentKind(), key, kind.starter->lineFields);
        // The lambda reads `bar` when it is called, so it reaches the pane of the latest start and
        // not one that has been replaced.
        biz::addFieldChecks(benchsupport::session().documents().fieldChecks(),
                            [this]() -> biz::FieldCheckEditor* { return &bar->editCycle().checkEditor(); });
        benchsupport::session().workspace().propertyBar().values().setValue(QStringLiteral("货位"), QStringLiteral("仓1"));
        bar->editCycle().probe().list->SetItems(placeCodes[size]);
    }
};

// Constructed on the first call, which needs a current session; both benchmarks and all their
// repetitions share it.
Shop& shop() {
    static Shop s;
    return s;
}

// Commits a goods code of place 1 in the code row's list editor; whether the check refused it.
bool commitGoods(biz::PropertyBarPane& bar, const QString& goods) {
    biz::PropertyValues& rows = benchsupport::session().workspace().propertyBar().values();
    // The check works on the current row, so the code row is made current before its value is set.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.captionAt(r) == QStringLiteral("商品编号")) rows.setCurrentRow(r);
    rows.setValue(QStringLiteral("商品编号"), goods);
    bar.editCycle().probe().edit->kind = 2;
    bar.editCycle().probe().list->SetText(goods);
    biz::DocumentSession& docs = benchsupport::session().documents();
    const biz::CheckResult check = docs.fieldChecks().dispatch(docs, benchsupport::session().workspace().currentKind(), biz::CheckVerdict::Refused, QString());
    // Put back before passOnError, so that the editor is reset whatever that call does with an
    // error.
    bar.editCycle().probe().edit->kind = 0;
    check.passOnError();
    return check.refused();
}

void run(benchmark::State& state, biz::TaskKindId kind) {
    Shop& s = shop();
    const int size = int(state.range(0));
    s.start(kind, size);
    const QStringList& codes = s.placeCodes[size];
    int i = 0, refused = 0;
    for (auto _ : state) {
        refused += commitGoods(*s.bar, codes[i]);
        // 7919 shares no factor with 200 or 20,000, so every code is used once before one repeats,
        // in scattered order: 0, 7919, 15838, 3757 in the large shop.
        i = (i + 7919) % int(codes.size());
    }
    // A refused commit does not stand for the full work, so a single one marks the run as failed.
    if (refused) state.SkipWithError("a commit was refused");
    state.counters["goods"] = size;
}

void BM_StocktakingGoodsCommit(benchmark::State& state) { run(state, biz::TaskKindId::Stocktaking); }
BENCHMARK(BM_StocktakingGoodsCommit)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_LossGainGoodsCommit(benchmark::State& state) { run(state, biz::TaskKindId::LossGain); }
BENCHMARK(BM_LossGainGoodsCommit)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Both strings must equal the Arg values above as text; without a median for each, no ratio is
    // printed. Medians of 30 and 20 microseconds would print 1.50.
    benchsupport::ArgumentRatioReporter reporter("100000", "1000", "100,000 goods / 1,000 goods");
    // Passed as a function because calling shop() here would construct it before a session exists;
    // `auto&` keeps the unique_ptr from being copied.
    return benchsupport::runBarBenchmarks(argc, argv, []() -> auto& { return shop().bar; }, &reporter);
}
