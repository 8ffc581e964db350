// The program over years of data: a program folder whose business database holds 100,000 goods,
// 50 storage places stocking 20,000 goods each, 100,000 counter receipts with 1,000,000 archive
// lines and 20,000 purchase documents, all written through the program's own layer. The folder
// is built once and kept between runs (BENCH_SCALE_DIR, else "scale-cache" beside this program);
// delete it to build it again.
//
// Timed: start-up to the log-in window (databases opened, the upgrade run, the dialog shown), the
// numbering of a new 购进制单 and 柜台零售 (the reserved row given back after each), a goods
// lookup by code, a bound grid's first screen over the archive lines, and one stock warning.

#include "bench/bench_support.h"
#include "app/session.h"
#include "app/ui/login_dialog.h"
#include "dao/adodata.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/program_settings.h"
#include "data/upgrade.h"
#include "documents/doc_keys.h"
#include "documents/goods_lookup.h"
#include "documents/goods_stock.h"
#include "platform/ui/datagrid.h"
#include "platform/platform.h"
#include "platform/scripted_services.h"
#include "platform/settings_store.h"
#include "tools/ui/options_dialog.h"
#include "workspace/task_kinds.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

namespace {

using namespace benchsupport;

constexpr int kGoods = 100000;
constexpr int kPlaces = 50;
constexpr int kReceipts = 100000;
constexpr int kLinesPerReceipt = 10;
constexpr int kPurchases = 20000;
const char* kReadyMark = "scale-ready-1";

QString goodsCode(int i) { return QStringLiteral("SP%1").arg(i, 6, 10, QLatin1Char('0')); }

QString folderPath() {
    const QByteArray env = qgetenv("BENCH_SCALE_DIR");
    const QString dir = env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/scale-cache")
                                      : QString::fromLocal8Bit(env);
    return QDir(dir).absolutePath() + QLatin1Char('/');
}

void fill(dao::Database& db) {
    {
        dao::Transaction tr(db);
        auto goods = db.OpenRecordset(QStringLiteral("Shang1Pin3"), dao::dbOpenTable);
        for (int i = 1; i <= kGoods; ++i) {
            goods->AddNew();
            goods->SetValue(QStringLiteral("T5"), goodsCode(i));
            goods->SetValue(QStringLiteral("T10"), QStringLiteral("商品%1").arg(i));
            goods->SetValue(QStringLiteral("T16"), QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')));
            goods->SetValue(QStringLiteral("T55"), 0.0);
            goods->SetValue(QStringLiteral("T23"), 5000.0);
            goods->SetValue(QStringLiteral("T42"), 10.0);
            goods->Update();
        }
        goods->Close();
        tr.commit();
    }
    for (int p = 1; p <= kPlaces; ++p) {
        const QString table = QStringLiteral("Huo4Wei4_ID%1").arg(p);
        db.Execute(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(%1,'ID%1','仓库%1')").arg(p));
        db.Execute(QStringLiteral("Create Table %1 (T5 Char(50), T10 Char(50), T55 Double)").arg(table));
        // Goods i is stocked in the places p where (i + p) % 5 == 0: 20,000 goods a place.
        dao::Transaction tr(db);
        auto rs = db.OpenRecordset(table, dao::dbOpenTable);
        for (int i = (5 - p % 5) % 5; i <= kGoods; i += 5) {
            if (i == 0) continue;
            rs->AddNew();
            rs->SetValue(QStringLiteral("T5"), goodsCode(i));
            rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品%1").arg(i));
            rs->SetValue(QStringLiteral("T55"), double(p));
            rs->Update();
        }
        rs->Close();
        tr.commit();
    }
    auto documents = [&](const QString& header, const QString& field, const QString& prefix, int count, int lines) {
        dao::Transaction tr(db);
        auto h = db.OpenRecordset(header, dao::dbOpenTable);
        auto l = db.OpenRecordset(header + QStringLiteral("_All"), dao::dbOpenTable);
        for (int d = 1; d <= count; ++d) {
            const QString key = prefix + QStringLiteral("%1").arg(d, 8, 10, QLatin1Char('0'));
            h->AddNew();
            h->SetValue(field, key);
            h->Update();
            for (int k = 0; k < lines; ++k) {
                const int g = 1 + (d * 7 + k * 7919) % kGoods;
                l->AddNew();
                l->SetValue(field, key);
                l->SetValue(QStringLiteral("T5"), goodsCode(g));
                l->SetValue(QStringLiteral("T10"), QStringLiteral("商品%1").arg(g));
                l->Update();
            }
        }
        h->Close();
        l->Close();
        tr.commit();
    };
    documents(QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4"), QStringLiteral("T47"), QStringLiteral("LSD"), kReceipts,
              kLinesPerReceipt);
    documents(QStringLiteral("Go4Jin4Dan1Ju4"), QStringLiteral("T102"), QStringLiteral("JHD"), kPurchases, 0);
}

// The folder, built on first use.
const QString& scaleFolder() {
    static const QString folder = [] {
        const QString f = folderPath();
        if (!QFileInfo::exists(f + QString::fromLatin1(kReadyMark))) {
            QDir(f).removeRecursively();
            if (!copyShippedFiles(f)) qFatal("cannot copy the shipped files into %s", qPrintable(f));
            openProgramFolder(f);
            fill(*benchsupport::session().data().businessDatabase());
            biz::UpgradeDatabases(benchsupport::session().data());  // the indexes of the place tables, as a start would make them
            closeProgramFolder();
            QFile mark(f + QString::fromLatin1(kReadyMark));
            mark.open(QIODevice::WriteOnly);
        }
        return f;
    }();
    return folder;
}

// The program's databases open on the scale folder for the benchmarks that run after start-up.
struct Opened {
    platform::ScriptedServices ui;
    ScopedServices scripted{ui};
    Opened() {
        openProgramFolder(scaleFolder());
        biz::UpgradeDatabases(benchsupport::session().data());
    }
    ~Opened() {
        closeProgramFolder();
    }
};

// From the databases' opening to the log-in window shown: what a second start does before the
// user can type.
void BM_StartToLogin(benchmark::State& state) {
    const QString folder = scaleFolder();
    platform::ScriptedServices ui;
    ScopedServices scripted(ui);
    benchsupport::session().app().setLoginModalRunner([](biz::LoginDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
    });
    for (auto _ : state) {
        openProgramFolder(folder);
        biz::UpgradeDatabases(benchsupport::session().data());
        biz::LoginDialog* login = biz::loadLoginDialog(benchsupport::session());
        biz::showLoginModal(benchsupport::session(), *login);
        state.PauseTiming();
        login->hide();
        biz::unloadLoginDialog(benchsupport::session());
        closeProgramFolder();
        state.ResumeTiming();
    }
    benchsupport::session().app().setLoginModalRunner(nullptr);
}
BENCHMARK(BM_StartToLogin)->Unit(benchmark::kMillisecond);

// The start-up upgrade alone, on databases it has brought up to date before (every second start).
void BM_UpgradeInPlace(benchmark::State& state) {
    Opened opened;
    for (auto _ : state) biz::UpgradeDatabases(benchsupport::session().data());
}
BENCHMARK(BM_UpgradeInPlace)->Unit(benchmark::kMillisecond);

// The number of a new document of a kind: searched, reserved, then given back.
void newDocument(benchmark::State& state, const QString& kind) {
    Opened opened;
    const biz::TaskKind* k = biz::findTaskKind(kind);
    for (auto _ : state) {
        benchsupport::session().workspace().setCurrentTask({biz::taskKindId(kind), benchsupport::session().workspace().currentTaskKey()});
        biz::NewTask(benchsupport::session().workspace());
        state.PauseTiming();
        benchsupport::session().data().businessDatabase()->Execute(
            QStringLiteral("Delete From %1 Where %2 = ?").arg(dao::SqlName(k->headerTable), k->numberField), 0,
            {benchsupport::session().workspace().currentTaskKey()});
        state.ResumeTiming();
    }
    state.SetLabel(benchsupport::session().workspace().currentTaskKey().toStdString());
}
void BM_NewPurchaseNumber(benchmark::State& state) { newDocument(state, QStringLiteral("购进制单")); }
void BM_NewCounterRetailNumber(benchmark::State& state) { newDocument(state, QStringLiteral("柜台零售")); }
BENCHMARK(BM_NewPurchaseNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewCounterRetailNumber)->Unit(benchmark::kMillisecond);

// A typed goods code checked and its name read, as the field checks do.
void BM_GoodsLookup(benchmark::State& state) {
    Opened opened;
    dao::Database& business = *benchsupport::session().data().businessDatabase();
    int i = 1;
    for (auto _ : state) {
        const QString code = goodsCode(i);
        benchmark::DoNotOptimize(biz::IsGoodsCodeMissing(business, code));
        benchmark::DoNotOptimize(biz::GoodsNameByCode(business, code));
        i = (i + 7919) % kGoods + 1;
    }
}
BENCHMARK(BM_GoodsLookup)->Unit(benchmark::kMicrosecond);

// A grid bound to every archive line of the counter receipts, laid out and painted.
void BM_ArchiveGridFirstScreen(benchmark::State& state) {
    Opened opened;
    const QString connection = benchsupport::session().data().businessConnectionString();
    for (auto _ : state) {
        dao::AdoData data;
        platform::DataGrid grid;
        data.SetConnectionString(connection);
        data.SetRecordSource(QStringLiteral("Select * From Gui4Tai2Ling2Shou4Dan1Ju4_All"));
        grid.resize(1000, 700);
        grid.SetDataSource(&data);
        data.Refresh();
        QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_ArchiveGridFirstScreen)->Unit(benchmark::kMillisecond);

// The warning of one sale line (the option on, as it is while its settings row is missing): the
// goods item's total recomputed over the 50 places and its limits compared.
void BM_StockWarning(benchmark::State& state) {
    Opened opened;
    // 64 goods items spread over the master: after its first warning each total is in step, as
    // in a shop whose totals are kept, and the warning only reads.
    int k = 0;
    for (auto _ : state) {
        biz::StockWarning(benchsupport::session().data(), benchsupport::session().documents().placeLookupCache(), goodsCode(1 + (k * 7919) % kGoods), 1.0);
        k = (k + 1) % 64;
    }
    opened.ui.clear();
}
BENCHMARK(BM_StockWarning)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
