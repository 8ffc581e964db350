// The field check of a purchase voucher's goods code with 1,000 and with 100,000 goods: the list
// test over the codes the row's list offers, the refill of the bar from the goods record, then a
// new barcode tested against the goods and a working table of 200 lines. Both sizes should cost
// about the same: the goods are found through their indexes. The ratio of the two is printed.

#include "bench/bar_bench.h"
#include "bench/bench_support.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/field_check_dispatch.h"
#include "documents/document_session.h"
#include "documents/field_checks.h"
#include "documents/ui/property_bar_pane.h"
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

// The key of the voucher's task and also the name of its working table, which is created in both
// goods databases.
const QString kKey = QStringLiteral("JHD00000001");
constexpr int kLines = 200;


// Commits `text` in the bar's row of the caption as the bar's commit does, in the list editor or
// the text editor; whether the field check refused it.
bool commit(biz::PropertyBarPane& bar, const QString& caption, const QString& text, bool list) {
    // Selects the row with the caption, puts the text into both the row and the editor, then
    // dispatches the check for the current task kind. The search doesn't stop at a match, so the
    // last row with that caption becomes current.
    biz::PropertyValues& rows = benchsupport::session().workspace().propertyBar().values();
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.captionAt(r) == caption) rows.setCurrentRow(r);
    rows.setValue(caption, text);
    // Kind 2 marks the list editor as open and 1 the text editor. It must agree with the editor
    // filled next, and it is set before the dispatch.
    bar.editCycle().probe().edit->kind = list ? 2 : 1;
    if (list) bar.editCycle().probe().list->SetText(text);
    else bar.editCycle().probe().textEditor->setText(text);
    biz::DocumentSession& docs = benchsupport::session().documents();
    const biz::CheckResult check = docs.fieldChecks().dispatch(docs, benchsupport::session().workspace().currentKind(), biz::CheckVerdict::Refused, QString());
    // Set back to 0 before the result is looked at, so the next commit starts from the same state
    // whatever passOnError does.
    bar.editCycle().probe().edit->kind = 0;
    check.passOnError();
    return check.refused();
}

// Everything the timed commits need, built once: the program folder, the bar with its field
// checks, and one goods database for each size. Members are destroyed in reverse order, so the bar
// goes before the services and the temporary folder it was built on.
struct Shop {
    QTemporaryDir dir;
    platform::ScriptedServices ui;
    std::unique_ptr<biz::PropertyBarPane> bar;
    QMap<int, dao::DatabasePtr> data;
    QMap<int, QStringList> codes;

    Shop() {
        const QString folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        // The session is given the address of ui, so the services must live as long as the session
        // uses them. They are set before the program folder is opened, so the opening already runs
        // with them.
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);

        const biz::TaskKind& kind = biz::taskKind(biz::TaskKindId::PurchaseDocument);
        // The current task comes first because the property table calls below take their key from
        // it.
        benchsupport::session().workspace().setCurrentTask({kind.id, kKey});
        biz::ResetPropertyTable(*benchsupport::session().data().tempDatabase(), benchsupport::session().workspace().currentTaskKey());
        const QStringList fields = kind.starter->propertyFields;
        biz::FillPropertyTable(benchsupport::session().data(), benchsupport::session().workspace().currentTaskKey(), fields, int(fields.size()), int(fields.size()));
        bar = std::make_unique<biz::PropertyBarPane>(benchsupport::session().documents());
        biz::FillPropertyGrid(benchsupport::session().data(), benchsupport::session().workspace().propertyBar().values(), folder + QStringLiteral("Temp.mdb"), kKey);
        // The editor is looked up through bar at each call, not stored. The lambda holds this, so
        // the Shop must not move; as a function's static object it stays in place.
        biz::addFieldChecks(benchsupport::session().documents().fieldChecks(),
                            [this]() -> biz::FieldCheckEditor* { return &bar->editCycle().checkEditor(); });

        for (int size : {1000, 100000}) {
            const QString path = dir.filePath(QStringLiteral("data%1.mdb").arg(size));
            biz::CreateDataDatabase(path, benchsupport::session().data().state().dataPassword);
            dao::DatabasePtr db = dao::DBEngine::OpenDatabase(path, false, false, QStringLiteral(";pwd=") + benchsupport::session().data().state().dataPassword);
            {
                // The inner block ends the transaction before the working table is created in the
                // same database. The recordset is closed ahead of the commit.
                dao::Transaction t(*db);
                auto rs = db->OpenRecordset(QStringLiteral("Shang1Pin3"), dao::dbOpenDynaset);
                for (int i = 1; i <= size; ++i) {
                    rs->AddNew();
                    rs->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(i));
                    rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品%1").arg(i));
                    rs->SetValue(QStringLiteral("T16"), QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0')));
                    rs->SetValue(QStringLiteral("T17"), QStringLiteral("个"));
                    rs->SetValue(QStringLiteral("T59"), 10.0);
                    rs->SetValue(QStringLiteral("T58"), 11.7);
                    rs->Update();
                    // Kept beside the rows so that the list later offers exactly the codes this
                    // database holds.
                    codes[size] << benchsupport::goodsCode(i);
                }
                rs->Close();
                t.commit();
            }
            // Registered under the data key before CreateWorkTable, which gets the session's data
            // and not this handle. The second pass replaces the first entry, so the 100,000 goods
            // stay registered after the loop.
            benchsupport::session().data().state().databases.insert(biz::kDataDbKey, db);
            biz::CreateWorkTable(benchsupport::session().data(), benchsupport::session().workspace().currentKind(), kKey, kind.starter->lineFields);
            // The lines use goods codes 1 to 200 and barcodes 7700000001 to 7700000200. The goods'
            // own barcodes begin with 69 and the timed ones with 88, so a new barcode matches
            // neither table.
            for (int l = 1; l <= kLines; ++l)
                db->Execute(QStringLiteral("Insert Into [%1](T5,T10,T16,T70) Values('%2','商品',  '77%3', 1)")
                                .arg(kKey, benchsupport::goodsCode(l))
                                .arg(l, 8, 10, QLatin1Char('0')));
            data.insert(size, db);
        }
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

void BM_GoodsCodeCommit(benchmark::State& state) {
    Shop& s = shop();
    const int size = int(state.range(0));
    // Swaps in the database of the size under test; both were built by the first shop() call,
    // outside the timing.
    benchsupport::session().data().state().databases.insert(biz::kDataDbKey, s.data[size]);
    // The list the code row's editor offers: every goods code.
    s.bar->editCycle().probe().list->SetItems(s.codes[size]);
    const QString codeRow = QStringLiteral("商品编号");
    const QString barcodeRow = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T16"));
    int i = 1, refused = 0;
    for (auto _ : state) {
        // One iteration is two commits, the code through the list editor and the barcode through
        // the text editor, so the reported time covers both.
        refused += commit(*s.bar, codeRow, benchsupport::goodsCode(i), true);
        refused += commit(*s.bar, barcodeRow, QStringLiteral("88%1").arg(i), false);
        // The result stays within 1 to size, the numbers that have goods. With 1,000 goods, 1
        // leads to 7920 % 1000 + 1 = 921 and then to 841; with 100,000 it leads to 7921.
        i = (i + 7919) % size + 1;  // spread over the goods
    }
    // Checked after the loop to keep it out of the timing. A refused commit may take another path
    // through the checks, so the run is reported as an error instead of a time.
    if (refused) state.SkipWithError("a commit was refused");
    state.counters["goods"] = size;
}
BENCHMARK(BM_GoodsCodeCommit)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The first two texts must match the Arg values registered above, or the reporter has no pair
    // to compare.
    benchsupport::ArgumentRatioReporter reporter("100000", "1000", "100,000 goods / 1,000 goods");
    // The lambda puts off building the Shop until the runner asks for the bar, and auto& hands out
    // the unique_ptr itself by reference, since it can't be copied.
    return benchsupport::runBarBenchmarks(argc, argv, []() -> auto& { return shop().bar; }, &reporter);
}
