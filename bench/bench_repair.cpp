// Repair of a business database whose ledger (the account-book entries) holds 5,000 rows: sound
// (compacted in place); cut to half its size (the last pages of the schema are lost with it, so
// the repair refuses the file with 3049); cut in the middle of a page of the ledger's rows; cut
// by three pages; with two torn pages in the middle of the ledger. Each iteration repairs a fresh
// copy of the damaged file; the copy is not timed. The counters say how many ledger rows the
// repair read back, and the error it ended with (0: none).

#include "bench/bench_support.h"
#include "dao/dao.h"
#include "dao/testing/file_damage.h"
#include "data/app_state.h"
#include "platform/platform.h"
#include "platform/scripted_services.h"
#include "schema/data_database.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kLedgerRows = 5000;
const QString kLedger = QStringLiteral("Zhang4Bu2_All");

struct Files {
    QTemporaryDir dir;
    platform::ScriptedServices ui;
    QString sound, half, insidePage, threePages, torn, work;

    Files() {
        const QString folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);
        const QString password = benchsupport::session().data().state().dataPassword;
        sound = dir.filePath(QStringLiteral("sound.mdb"));
        biz::CreateDataDatabase(sound, password);
        {
            dao::DatabasePtr db = dao::DBEngine::OpenDatabase(sound, false, false, QStringLiteral(";pwd=") + password);
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(kLedger, dao::dbOpenTable);
            for (int i = 1; i <= kLedgerRows; ++i) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("T144"), i % 40 + 1);
                rs->SetValue(QStringLiteral("T145"), runtime::Variant::date(45000 + i / 20));
                rs->SetValue(QStringLiteral("T147"), (i % 7) * 125.5);
                rs->SetValue(QStringLiteral("T146"), (i % 5) * 80.25);
                rs->SetValue(QStringLiteral("T149"), i * 1.5);
                rs->SetValue(QStringLiteral("T148"), QStringLiteral("PFD%1").arg(i, 8, 10, QLatin1Char('0')));
                rs->SetValue(QStringLiteral("T150"), QStringLiteral("批发收款"));
                rs->SetValue(QStringLiteral("T96"), QStringLiteral("第 %1 笔往来").arg(i));
                rs->Update();
            }
            rs->Close();
            t.commit();
            db->Close();
        }
        half = copy(QStringLiteral("half.mdb"));
        QFile::resize(half, QFile(half).size() / 2);
        insidePage = copy(QStringLiteral("inside.mdb"));
        dao::testing::damageDatabase(insidePage, dao::testing::Damage::CutInsidePage, kLedger);
        threePages = copy(QStringLiteral("three.mdb"));
        QFile::resize(threePages, QFile(threePages).size() - 3 * 4096);
        torn = copy(QStringLiteral("torn.mdb"));
        dao::testing::damageDatabase(torn, dao::testing::Damage::TornPages, kLedger);
        work = dir.filePath(QStringLiteral("work.mdb"));
    }

    QString copy(const QString& name) const {
        const QString to = dir.filePath(name);
        QFile::copy(sound, to);
        return to;
    }

    void fresh(const QString& from) const {
        for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("work.mdb*")}, QDir::Files))
            QFile::remove(dir.filePath(name));
        QFile::copy(from, work);
    }
};

Files& files() {
    static Files f;
    return f;
}

void repair(benchmark::State& state, QString Files::*which) {
    Files& f = files();
    long rowsRead = 0;
    int error = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.fresh(f.*which);
        state.ResumeTiming();
        try {
            const dao::RepairReport report = dao::DBEngine::RepairDatabase(f.work);
            rowsRead = kLedgerRows;
            for (const auto& loss : report.losses)
                if (loss.table == kLedger) rowsRead = loss.rowsRead;
        } catch (const dao::DaoError& e) {
            rowsRead = 0;
            error = e.number();
        }
    }
    state.counters["ledger_rows_read"] = double(rowsRead);
    state.counters["error"] = error;
}

void Repair_Sound(benchmark::State& state) { repair(state, &Files::sound); }
void Repair_CutToHalf(benchmark::State& state) { repair(state, &Files::half); }
void Repair_CutInsideALedgerPage(benchmark::State& state) { repair(state, &Files::insidePage); }
void Repair_CutByThreePages(benchmark::State& state) { repair(state, &Files::threePages); }
void Repair_TornPages(benchmark::State& state) { repair(state, &Files::torn); }

BENCHMARK(Repair_Sound)->Unit(benchmark::kMillisecond);
BENCHMARK(Repair_CutToHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(Repair_CutInsideALedgerPage)->Unit(benchmark::kMillisecond);
BENCHMARK(Repair_CutByThreePages)->Unit(benchmark::kMillisecond);
BENCHMARK(Repair_TornPages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv, [] { benchsupport::closeProgramFolder(); }); }
