#pragma once
// Closing tasks without windows: open databases with two storage places, every document starter
// registered, a logged-in user with the rights of the posted kinds, a line grid double, a
// recording printer and closing view. A document is made as "提交" leaves it: started by its
// starter, lines written into its working table, the header rows in the property bar.

#include "dao/testing/statement_faults.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "documents/doc_defaults.h"
#include "documents/closing.h"
#include "documents/goods_lookup.h"
#include "documents/goods_stock.h"
#include "platform/platform.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/fresh_session.h"
#include "tests/support/property_rows.h"
#include "tests/support/task_fixture.h"
#include "workspace/starters.h"
#include "workspace/starters_documents.h"
#include "workspace/task_model.h"

#include <functional>
#include <memory>

namespace closingtest {

// Closes the current task as the program's commands do: a close that fails ends the program.
inline void closeCurrentTask() {
    if (biz::CloseCurrentTask(testsupport::session().documents()) == biz::CloseOutcome::Failed) platform::EndProgram();
}

inline const QString kRights = QStringLiteral(
    "购进制单;商品初装;产品进仓;柜台零售;批发制单;购进退出;批发退回;应收应付登记;损益单;盘点;拆装;购进退补价;批发退补价;"
    "商品资料维护;销售订单;考勤单;投诉单;咨询单;监理纪录;");

class RecordingPrinter : public biz::DocumentPrinter {
public:
    void printDocument(const biz::TaskKind& kind, const QString& key, bool toPrinter) override {
        calls << QStringLiteral("%1 %2 %3").arg(toPrinter ? QStringLiteral("printer") : QStringLiteral("preview"), kind.name, key);
    }
    void printReceipt(const biz::TaskKind& kind, const QString& key) override {
        calls << QStringLiteral("receipt %1 %2").arg(kind.name, key);
    }
    QStringList calls;
};

class RecordingView : public biz::ClosingView {
public:
    void hidePanes() override { calls << QStringLiteral("hidePanes"); }
    void hideDisplayResult() override { calls << QStringLiteral("hideResult"); }
    QString shownTraderIndex() const override { return traderIndex; }
    QStringList calls;
    QString traderIndex;
};

// One line of a document: its fields as codes and values; texts are quoted, numbers not.
struct LineValues {
    QList<std::pair<QString, QString>> fields;
};

class ClosingTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());
        logInWithRights(kRights);
        biz::registerDocumentStarters(testsupport::session().workspace(), biz::documentsForStarters(testsupport::session().documents()));
        grid = std::make_unique<testsupport::FakeLineGridView>();
        testsupport::session().documents().setDocumentPrinter(&printer);
        testsupport::session().documents().setClosingView(&view);
        addPlace(QStringLiteral("ID1"), QStringLiteral("一号库"));
        addPlace(QStringLiteral("ID2"), QStringLiteral("二号库"));
        ui().clear();
    }
    void TearDown() override {
        testsupport::session().documents().setClosingView(nullptr);
        testsupport::session().documents().setDocumentPrinter(nullptr);
        grid.reset();
        TaskTest::TearDown();
    }

    void addPlace(const QString& index, const QString& name) {
        data(QStringLiteral("Insert Into Huo4Wei4 ([Index],T22) Values(?,?)"), {index, name});
        data(QStringLiteral("Create Table Huo4Wei4_%1 (T5 Text(50), T10 Text(50), T55 Double, Visible Long, T15 Double, "
                            "T60 Double, T61 Double)")
                 .arg(index));
    }

    // A new document of the kind, current; its key.
    QString start(biz::TaskKindId kind) {
        setTask(QString());
        EXPECT_TRUE(biz::RunTaskStarter(testsupport::session().workspace(), kind));
        return testsupport::session().workspace().currentTaskKey();
    }

    static bool isText(const QString& code) {
        static const QStringList texts = {"T5", "T10", "T22", "T17", "T97", "T100", "T16", "T317", "T96"};
        return texts.contains(code);
    }

    // Numbers and #dates# as they stand, other values bound as text.
    void addLine(const QString& key, const QList<std::pair<QString, QString>>& fields) {
        QStringList names, values;
        QList<runtime::Variant> texts;
        for (const auto& [code, value] : fields) {
            names << code;
            bool number = false;
            value.toDouble(&number);
            if (isText(code) || !(number || value.startsWith(QLatin1Char('#')))) {
                values << QStringLiteral("?");
                texts << runtime::Variant(value);
            } else {
                values << value;
            }
        }
        data(QStringLiteral("Insert Into %1 (%2) Values(%3)").arg(dao::SqlName(key), names.join(','), values.join(',')), texts);
    }

    // The header rows that "提交" brings up for the kind, filled.
    void submit(biz::TaskKindId kind, const QString& taxKind = QStringLiteral("增值税")) {
        QStringList codes;
        switch (kind) {
        case biz::TaskKindId::ProductIntake: codes = {"T75", "T49", "T21", "T37", "T96"}; break;
        case biz::TaskKindId::CounterRetail: codes = {"T49", "T21", "T37"}; break;
        case biz::TaskKindId::WholesaleDocument: codes = {"T49", "T24", "T31", "T101", "T21", "T37"}; break;
        case biz::TaskKindId::PurchaseReturn: codes = {"T75", "T76", "T49", "T21", "T37"}; break;
        case biz::TaskKindId::WholesaleReturn: codes = {"T75", "T49", "T21", "T37", "T24", "T31"}; break;
        case biz::TaskKindId::LossGain: codes = {"T49", "T21", "T37", "T96", "T163"}; break;
        case biz::TaskKindId::Stocktaking: codes = {"T49", "T21", "T37", "T96", "T75"}; break;
        case biz::TaskKindId::Disassembly: codes = {"T22", "T5", "T10", "T183", "T184", "T185", "T49", "T21", "T37", "T96"}; break;
        case biz::TaskKindId::PurchasePriceAdjust:
        case biz::TaskKindId::WholesalePriceAdjust: codes = {"T75", "T49", "T24", "T31", "T21", "T37"}; break;
        case biz::TaskKindId::GoodsMaintenance: codes = {"T49", "T37", "T96"}; break;
        case biz::TaskKindId::SalesOrder: codes = {"T75", "T49", "T300", "T302", "T31", "T24", "T21", "T37", "T196", "T96"}; break;
        case biz::TaskKindId::ReceivablesEntry: codes = {"T49", "T21", "T37", "T96"}; break;
        default: codes = {"T75", "T76", "T49", "T101", "T21", "T37", "T24", "T31"}; break;
        }
        QList<testsupport::BarLine> lines;
        for (const QString& code : codes) {
            QString value = QStringLiteral("v") + code;
            if (code == QLatin1String("T101")) value = taxKind;
            if (code == QLatin1String("T49") || code == QLatin1String("T300")) value = QStringLiteral("2004-02-29");
            if (code == QLatin1String("T75") || code == QLatin1String("T76") || code == QLatin1String("T163")) value = QStringLiteral("100");
            lines << testsupport::BarLine{biz::FieldCaption(testsupport::session().data(), code), value};
        }
        testsupport::setBarLines(lines);
    }

    void goods(const QString& code, double cost, double purchasePrice = 0, const QString& deleteKey = QString()) {
        data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T54,T59,DeleteKey) Values(?,'旧名',%1,%2,?)").arg(cost).arg(purchasePrice),
             {code, deleteKey.isEmpty() ? QStringLiteral(" ") : deleteKey});
    }
    void stock(const QString& index, const QString& code, double quantity) {
        data(QStringLiteral("Insert Into Huo4Wei4_%1 (T5,T10,T55) Values(?,'旧名',%2)").arg(index).arg(quantity), {code});
    }
    QString value(const QString& sql, const QList<runtime::Variant>& parameters = {}) {
        const QList<QStringList> rows = queryRows(dataDb(), sql, parameters);
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().value(0);
    }
    double cost(const QString& code) {
        return value(QStringLiteral("Select T54 From Shang1Pin3 Where T5 = ?"), {code}).toDouble();
    }
    QString placeStock(const QString& index, const QString& code) {
        return value(QStringLiteral("Select T55 From Huo4Wei4_%1 Where T5 = ?").arg(index), {code});
    }
    int listed(const QString& key) {
        return count(sysDb(), QStringLiteral("Select * From WorkStatus Where KeyS = ?"), {key});
    }
    // Everything a close may write: the business database and the task list.
    QString everything() { return snapshot(dataDb()) + snapshot(sysDb()); }

    // Each statement of the posting of the document `key` fails in turn, `submit` bringing the bar
    // back as "提交" left it: the program ends, nothing is kept and the document stays current and
    // listed, until the failure comes after the commit. The statement that first let it post.
    int expectEveryFailureLeavesAllAsItWas(biz::TaskKindId kind, const QString& key, const std::function<void()>& submit) {
        // The place tables' lookup indexes, whose failures only cost speed, made before.
        biz::SumGoodsStock(testsupport::session().documents().placeLookupCache(), *testsupport::session().data().businessDatabase(), QStringLiteral("-"));
        submit();
        const QString before = everything();
        for (int n = 1; n < 400; ++n) {
            SCOPED_TRACE(n);
            submit();
            testsupport::session().workspace().setCurrentTask({kind, key});
            ui().clear();
            dao::testing::atStatement(testsupport::session().dao(), n, [] { dao::raiseDao(3043); }, QStringLiteral("DataVOV.mdb"));
            bool ended = false;
            try {
                closeCurrentTask();
            } catch (const platform::ProgramEnded&) {
                ended = true;
            }
            dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
            if (!dataDb().TableDefs().Exists(key)) return n;
            EXPECT_TRUE(ended);
            EXPECT_EQ(everything(), before);
            EXPECT_EQ(listed(key), 1);
            if (HasFailure()) return n;
        }
        ADD_FAILURE() << "never posted";
        return 0;
    }

    // A three-line purchase voucher (one goods not yet in the master) as "提交" leaves it.
    QString threeLineVoucher() {
        const QString key = start(biz::TaskKindId::PurchaseDocument);
        addLine(key, {{"T5", "G1"}, {"T10", "甲"}, {"T22", "一号库"}, {"T70", "10"}, {"T59", "6"}, {"T58", "7"}, {"T15", "9"}});
        addLine(key, {{"T5", "G2"}, {"T10", "乙"}, {"T22", " 二号库 "}, {"T70", "5"}, {"T59", "3"}, {"T58", "4"}, {"T15", "5"}});
        addLine(key, {{"T5", "NEW"}, {"T10", "新品"}, {"T22", "一号库"}, {"T70", "2"}, {"T59", "10"}, {"T58", "11.7"}, {"T15", "15"}});
        submit(biz::TaskKindId::PurchaseDocument);
        return key;
    }
    void purchaseGoods() {
        goods(QStringLiteral("G1"), 5);
        stock(QStringLiteral("ID1"), QStringLiteral("G1"), 10);
        goods(QStringLiteral("G2"), 2);
    }

    std::unique_ptr<testsupport::FakeLineGridView> grid;
    RecordingPrinter printer;
    RecordingView view;
};

}  // namespace closingtest
