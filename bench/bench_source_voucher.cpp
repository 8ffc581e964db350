// The copy of a recorded voucher into a price adjustment (购进退补价): a purchase voucher of 200
// lines, each with 5 posted price adjustments and 5 posted returns (2,000 posted lines), copied
// with the sums of every line's adjustments and returns, once beside 100,000 posted lines of other
// vouchers and once without them. The ratio of the two is printed: the sums must find a line's
// posted lines without reading the others.

#include "bench/bench_support.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/field_check_bar.h"
#include "documents/field_check_dispatch.h"
#include "documents/document_session.h"
#include "documents/field_checks.h"
#include "platform/platform.h"
#include "platform/scripted_services.h"
#include "schema/data_database.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"
#include "workspace/work_table.h"

#include <QTemporaryDir>
#include <memory>

namespace {

// The key of the current task and also the name of its work table: the benchmark empties and
// counts a table called by this key.
const QString kKey = QStringLiteral("GJTBJD00000001");
const QString kVoucher = QStringLiteral("JHD00000001");
const QString kNumberCaption = QStringLiteral("购进单据编号");
constexpr int kLines = 200;
constexpr int kPostedPerLine = 5;  // adjustments, and as many returns
// Half adjustments and half returns, so fill() calls post() 50,000 times for them.
constexpr int kOtherPosted = 100000;

// The bar's editors: the number typed into the list editor, which offers the voucher.
class Editor : public biz::FieldCheckEditor {
public:
    // Set by enterVoucher() before the check is dispatched; the check reads it through
    // editorText().
    QString text;
    QString editorText() const override { return text; }
    bool listHasItems() const override { return true; }
    bool listOffers(const QString& value) const override { return value == kVoucher; }
    void focusGrid() override {}
};

// The state both runs share: one session with the price adjustment as its task, and two databases
// that differ in the posted lines of other vouchers. use() decides which of them the session works
// on. The session's field checks hold a pointer to this object, so it must outlive them.
struct Shop {
    QTemporaryDir dir;
    platform::ScriptedServices ui;
    Editor editor;
    dao::DatabasePtr databases[2];  // without and with the other vouchers' posted lines

    // The session side comes first: folder, task, property table, bar rows and checks. The
    // databases follow, because their work tables are made for the task that is current by then.
    Shop() {
        const QString folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);

        const biz::TaskKind& kind = biz::taskKind(biz::TaskKindId::PurchasePriceAdjust);
        benchsupport::session().workspace().setCurrentTask({kind.id, kKey});
        biz::ResetPropertyTable(*benchsupport::session().data().tempDatabase(), benchsupport::session().workspace().currentTaskKey());
        const QStringList fields = kind.starter->propertyFields;
        biz::FillPropertyTable(benchsupport::session().data(), benchsupport::session().workspace().currentTaskKey(), fields, int(fields.size()), int(fields.size()));
        // The bar's rows start with empty values, one for each property field of the task, in the
        // task's own order. The layout entry is looked up by caption under the same task key that
        // the property table was filled for.
        QList<biz::PropertyRow> rows;
        for (const QString& code : fields) {
            const QString caption = biz::FieldCaption(benchsupport::session().data(), code);
            rows << biz::PropertyRow{caption, QString(), biz::propertyLayoutEntry(benchsupport::session().data(), benchsupport::session().workspace().currentTaskKey(), caption)};
        }
        benchsupport::session().workspace().propertyBar().values().setRows(rows);
        // The lambda hands out the address of the one editor at the time of the call, so a text
        // set later is what the check sees.
        biz::addFieldChecks(benchsupport::session().documents().fieldChecks(),
                            [this]() -> biz::FieldCheckEditor* { return &editor; });

        for (int others = 0; others < 2; ++others) {
            const QString path = dir.filePath(QStringLiteral("data%1.mdb").arg(others));
            biz::CreateDataDatabase(path, benchsupport::session().data().state().dataPassword);
            dao::DatabasePtr db =
                dao::DBEngine::OpenDatabase(path, false, false, QStringLiteral(";pwd=") + benchsupport::session().data().state().dataPassword);
            fill(*db, others != 0);
            databases[others] = db;
            // The work table is created through the session and not through db, so the new
            // database has to be the session's current one first. Otherwise the table would land
            // in whichever database was there before.
            use(others);
            biz::CreateWorkTable(benchsupport::session().data(), benchsupport::session().workspace().currentKind(), kKey, kind.starter->lineFields);
        }
    }

    static void fill(dao::Database& db, bool others) {
        dao::Transaction t(db);
        db.Execute(QStringLiteral("Insert Into Go4Jin4Dan1Ju4(T102,T101) Values('%1','增值税')").arg(kVoucher));
        auto lines = db.OpenRecordset(QStringLiteral("Go4Jin4Dan1Ju4_All"), dao::dbOpenDynaset);
        for (int n = 1; n <= kLines; ++n) {
            lines->AddNew();
            // Posted lines refer back to a voucher line by the pair T102 and No_S, so this number
            // has to match the one post() is given.
            lines->SetValue(QStringLiteral("No_S"), n);
            lines->SetValue(QStringLiteral("T102"), kVoucher);
            lines->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(n));
            lines->SetValue(QStringLiteral("T10"), QStringLiteral("商品%1").arg(n));
            lines->SetValue(QStringLiteral("T59"), 10.0);
            // 11.7 is 10 x 1.17, in step with the 0.17 in T19; the 0.5 and 0.585 of a posted
            // adjustment keep the same ratio.
            lines->SetValue(QStringLiteral("T58"), 11.7);
            lines->SetValue(QStringLiteral("T19"), 0.17);
            lines->SetValue(QStringLiteral("T70"), 100.0);
            lines->Update();
        }
        lines->Close();
        auto adjustments = db.OpenRecordset(QStringLiteral("Gou4Jin4Tui4Bu3Jia4Dan1_All"), dao::dbOpenDynaset);
        auto returns = db.OpenRecordset(QStringLiteral("Go4Jin4Tui4Chu1_All"), dao::dbOpenDynaset);
        const auto post = [&](const QString& voucher, int line) {
            adjustments->AddNew();
            adjustments->SetValue(QStringLiteral("T102"), voucher);
            adjustments->SetValue(QStringLiteral("No_S"), line);
            adjustments->SetValue(QStringLiteral("T114"), 0.5);
            adjustments->SetValue(QStringLiteral("T115"), 0.585);
            adjustments->Update();
            returns->AddNew();
            returns->SetValue(QStringLiteral("T102"), voucher);
            returns->SetValue(QStringLiteral("No_S"), line);
            returns->SetValue(QStringLiteral("T104"), 1.0);
            returns->Update();
        };
        for (int n = 1; n <= kLines; ++n)
            for (int i = 0; i < kPostedPerLine; ++i) post(kVoucher, n);
        // Other vouchers' lines of the same numbers, half of them adjustments, half returns.
        if (others)
            for (int i = 0; i < kOtherPosted / 2; ++i) post(QStringLiteral("JHD1%1").arg(i / kLines, 7, 10, QLatin1Char('0')), i % kLines + 1);
        adjustments->Close();
        returns->Close();
        t.commit();
    }

    // Makes one of the two databases the session's business data. It has to run before any call
    // that reaches the data through the session.
    void use(int others) { benchsupport::session().data().state().databases.insert(biz::kDataDbKey, databases[others]); }
};

Shop& shop() {
    static Shop s;
    return s;
}

// Enters the voucher's number in the bar as its commit does; whether the check refused it.
bool enterVoucher(Shop& s) {
    biz::PropertyValues& rows = benchsupport::session().workspace().propertyBar().values();
    // The row is made current by its caption, so its position in the task's field list does not
    // matter.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.captionAt(r) == kNumberCaption) rows.setCurrentRow(r);
    rows.setValue(kNumberCaption, kVoucher);
    // The number goes into the bar's value and the editor's text alike, so that the two agree when
    // the check runs.
    s.editor.text = kVoucher;
    biz::DocumentSession& docs = benchsupport::session().documents();
    const biz::CheckResult check = docs.fieldChecks().dispatch(docs, benchsupport::session().workspace().currentKind(), biz::CheckVerdict::Refused, QString());
    check.passOnError();
    return check.refused();
}

void BM_CopyVoucher(benchmark::State& state) {
    Shop& s = shop();
    const int others = int(state.range(0));
    // The constructor leaves the second database in use, so without this the run for argument 0
    // would copy inside the wrong one.
    s.use(others);
    dao::Database& db = *s.databases[others];
    // Gathered with |= over the iterations, so one bad copy is enough to fail the run.
    bool wrong = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Takes back the copy of the iteration before, untimed. Lines left in the work table would
        // spoil the count of 200, and the bar must be empty again before the number is entered.
        db.Execute(QStringLiteral("Delete From ") + kKey);
        benchsupport::session().workspace().propertyBar().values().setAllValues(QString());
        state.ResumeTiming();
        wrong |= enterVoucher(s);
        state.PauseTiming();
        // Read with the timer stopped, so the check does not count as copying. The exact
        // comparison of doubles holds because 0.5, 12.5 and 95 have exact binary forms. A line
        // copied without its adjustments would keep 10 in T59 and pull the minimum below 12.5.
        auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) As n, Min(T59) As p, Min(T70) As q From ") + kKey,
                                   dao::dbOpenSnapshot);
        // 200 lines at 10 + 5 x 0.5 and 100 - 5.
        wrong |= rs->Value(QStringLiteral("n")).toDouble() != kLines || rs->Value(QStringLiteral("p")).toDouble() != 12.5 ||
                 rs->Value(QStringLiteral("q")).toDouble() != 95;
        // Matches the pause above, so that the timer is running again when the loop starts its
        // next round.
        state.ResumeTiming();
    }
    if (wrong) state.SkipWithError("the copy did not give 200 lines with their sums");
    state.SetLabel(others ? "beside 100,000 other posted lines" : "without other posted lines");
}
// The arguments are the indexes into Shop::databases, and the reporter in main() picks the two
// results by them.
BENCHMARK(BM_CopyVoucher)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Divides the time for argument 1 by that for argument 0. A ratio near 1 means that the other
    // posted lines add almost nothing.
    benchsupport::ArgumentRatioReporter reporter("1", "0", "with / without 100,000 other posted lines");
    return benchsupport::runBenchmarks(
        argc, argv,
        [] {
            benchsupport::closeProgramFolder();
        },
        &reporter);
}
