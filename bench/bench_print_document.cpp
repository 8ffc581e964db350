// Printing a posted wholesale voucher into the spool, with the shipped printed fields: preparation,
// layout (measured in the print typeface) and the page driver, 2,000 lines against 200. The
// ratio of the two medians is printed after the runs; it stays near 10 when every step grows
// with the number of lines and no more.

#include "bench/bench_support.h"
#include "printing/print_document.h"
#include "printing/printing_session.h"
#include "printing/spool.h"
#include "printing/spool_readers.h"

#include <QTemporaryDir>

namespace {

// Builds one throwaway program folder holding two posted vouchers, which the benchmark then prints
// by key. The benchmark calls vouchers() before its loop, so copying and posting happen once and
// are not timed. Both temporary folders last until the static fixture is destroyed at program
// exit, so main's cleanup lambda can let go of them first.
struct PostedVouchers {
    QTemporaryDir folder;
    QTemporaryDir spool;

    PostedVouchers() {
        const QString path = folder.path() + QLatin1Char('/');
        benchsupport::copyShippedFiles(path);
        benchsupport::openProgramFolder(path);
        benchsupport::session().printing().setSpoolFolder(spool.path());
        post(QStringLiteral("PFD00000200"), 200);
        post(QStringLiteral("PFD00002000"), 2000);
    }

    // Writes the header row and then its lines, joined by the same key in T111, under one
    // transaction, so a single commit covers up to 2,001 rows.
    static void post(const QString& key, int lines) {
        dao::DatabasePtr db = benchsupport::session().data().businessDatabase();
        dao::Transaction t(*db);
        db->Execute(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111, T24, T31, T21, T37) Values (?, '华联商厦', '李四', "
                                   "'批发部', '王五')"),
                    0, {key});
        auto rs = db->OpenRecordset(QStringLiteral("Pi1Fa2Dan1Ju4_All"), dao::dbOpenDynaset);
        for (int i = 1; i <= lines; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("T111"), key);
            rs->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(i));
            rs->SetValue(QStringLiteral("T10"), QStringLiteral("东北大米 %1kg").arg(i % 50));
            rs->SetValue(QStringLiteral("T17"), QStringLiteral("袋"));
            rs->SetValue(QStringLiteral("T51"), double(i % 40 + 1));
            rs->SetValue(QStringLiteral("T61"), 45.5);
            rs->SetValue(QStringLiteral("T60"), 38.9);
            rs->SetValue(QStringLiteral("T19"), 45.5 * (i % 40 + 1));
            rs->Update();
        }
        rs->Close();
        t.commit();
    }
};

PostedVouchers& vouchers() {
    static PostedVouchers v;
    return v;
}

void BM_PrintPostedWholesale(benchmark::State& state) {
    vouchers();
    // Pads the argument to eight digits, so 200 becomes PFD00000200, one of the two keys posted
    // above; another argument needs its own post() call.
    const QString key = QStringLiteral("PFD%1").arg(state.range(0), 8, 10, QLatin1Char('0'));
    for (auto _ : state)
        if (!biz::PrintDocument(benchsupport::session().printing(), biz::taskKind(biz::TaskKindId::WholesaleDocument), key, biz::PrintOutput::Preview)) state.SkipWithError("not printed");
    // Counted once after the loop, from the spool the last run left.
    state.counters["pages"] = biz::spoolPageCount(benchsupport::session().printing().spoolState());
}
BENCHMARK(BM_PrintPostedWholesale)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ArgumentRatioReporter reporter("2000", "200", "2,000 lines / 200 lines");
    return benchsupport::runBenchmarks(argc, argv, [] {
        benchsupport::session().printing().setSpoolFolder(QString());
        benchsupport::closeProgramFolder();
    }, &reporter);
}
