// Closing the current task: the frame (dispatch, required properties, empty documents, the print
// step), the postings of 购进制单, 商品初装 and 产品进仓 (one transaction, average cost, stock,
// goods records, snapshots, line tables), the double-posting guard and the closes of the tasks
// that are no documents.

#include "dao/testing/statement_faults.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/closing_fixture.h"

#include "dao/dao.h"
#include "dao/testing/fault_vfs.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "data/program_settings.h"
#include "platform/settings_store.h"
#include "documents/goods_stock.h"
#include "platform/platform.h"
#include "tests/support/helper_process.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"

#include <QDir>
#include <QSet>
#include <QTextStream>
#include <csignal>
#include <unistd.h>

namespace closingtest {
namespace {

using biz::TaskKindId;

class Closing : public ClosingTest {
protected:
    // A close that must not end the program.
    void close() {
        try {
            closingtest::closeCurrentTask();
        } catch (const platform::ProgramEnded&) {
            ADD_FAILURE() << "the program ended: " << ui().messageTexts().join('|').toStdString();
        }
    }

    // The bar's rows as they stand, to put back before each close that is tried again.
    static QList<testsupport::BarLine> barLines() {
        QList<testsupport::BarLine> lines;
        const biz::PropertyValues& v = testsupport::session().workspace().propertyBar().values();
        for (int r = 0; r < v.rowCount(); ++r) lines << testsupport::BarLine{v.captionAt(r), v.valueAt(r)};
        return lines;
    }

    // The purchase voucher `key` current again with the bar `bar`, as before its close.
    void makeCurrentAgain(const QList<testsupport::BarLine>& bar, const QString& key) {
        testsupport::setBarLines(bar);
        testsupport::session().workspace().setCurrentTask({TaskKindId::PurchaseDocument, key});
        ui().clear();
    }
};

// Runs a close that ends the program; true when it did.
bool closeEndsProgram() {
    try {
        closingtest::closeCurrentTask();
    } catch (const platform::ProgramEnded&) {
        return true;
    }
    return false;
}

TEST_F(Closing, PurchaseVoucherPostsWholeAndTheNextVoucherStarts) {
    purchaseGoods();
    const QString key = threeLineVoucher();
    ASSERT_EQ(key, QStringLiteral("JHD00000001"));
    closingtest::closeCurrentTask();

    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
    // The header as the bar held it.
    EXPECT_EQ(value(QStringLiteral("Select T24 & '/' & T101 & '/' & T37 From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000001'")),
              QStringLiteral("vT24/增值税/vT37"));
    // The lines, numbered, in the line table.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T5, T102, No_S From Go4Jin4Dan1Ju4_All Order By No_S")),
              (QList<QStringList>{{"G1", key, "1"}, {"G2", key, "2"}, {"NEW", key, "3"}}));
    // Stock at each line's place, the place name trimmed; new rows where the place held nothing.
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("G1")), QStringLiteral("20"));
    EXPECT_EQ(placeStock(QStringLiteral("ID2"), QStringLiteral("G2")), QStringLiteral("5"));
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("NEW")), QStringLiteral("2"));
    // Costs weighted with the tax-inclusive price; the goods records rewritten from the line.
    EXPECT_DOUBLE_EQ(cost(QStringLiteral("G1")), 6);
    EXPECT_DOUBLE_EQ(cost(QStringLiteral("G2")), 4);
    EXPECT_DOUBLE_EQ(cost(QStringLiteral("NEW")), 11.7);
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T10, T15, T59 From Shang1Pin3 Where T5 = 'G1'")),
              (QList<QStringList>{{"甲", "9", "6"}}));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3 Where T5 = 'NEW'")), 1);
    // One snapshot per line, with the stock after the line.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T5, T47, T55 From NowCommodity Order By NoS")),
              (QList<QStringList>{{"G1", key, "20"}, {"G2", key, "5"}, {"NEW", key, "2"}}));
    // The task is gone; the next voucher is current and listed.
    EXPECT_FALSE(dataDb().TableDefs().Exists(key));
    EXPECT_FALSE(tempDb().TableDefs().Exists(key));
    EXPECT_EQ(listed(key), 0);
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000002"));
    EXPECT_EQ(listed(QStringLiteral("JHD00000002")), 1);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4 Where Jie2Suan4 <> 0")), 0);
    EXPECT_EQ(ui().pointer(), platform::Pointer::Default);
    EXPECT_TRUE(printer.calls.isEmpty());  // no switch stored: 不打印单据
}

// The average cost after a posting, by kind, tax kind and what the goods master held.
TEST_F(Closing, AverageCostTable) {
    const QString station = biz::StationKey();
    struct Case {
        const char* name;
        TaskKindId kind;
        const char* tax;
        bool goodsRow;       // a goods row exists
        double oldCost;
        double purchasePrice;  // the row's T59 (0: provisional)
        bool thisStation;
        double stockBefore;  // at 一号库
        QList<std::pair<double, double>> lines;  // quantity, price (T59/T58 by tax kind, T54 for intake)
        double expected;
    } cases[] = {
        {"purchase 10@5 + 10@7", TaskKindId::PurchaseDocument, "非增值税", true, 5, 1, false, 10, {{10, 7}}, 6},
        {"purchase vat", TaskKindId::PurchaseDocument, "增值税", true, 5, 1, false, 10, {{10, 7}}, 6},
        {"purchase other tax kind", TaskKindId::PurchaseDocument, "其他", true, 5, 1, false, 10, {{10, 7}}, 2.5},
        {"purchase below zero gives the magnitude", TaskKindId::PurchaseDocument, "增值税", true, 30, 1, false, -5, {{10, 10}}, 10},
        {"purchase S+q=0 keeps the cost", TaskKindId::PurchaseDocument, "增值税", true, 5, 1, false, -10, {{10, 7}}, 5},
        {"purchase new goods", TaskKindId::PurchaseDocument, "增值税", false, 0, 0, false, 0, {{3, 7}}, 7},
        {"purchase two lines of one goods", TaskKindId::PurchaseDocument, "增值税", true, 5, 1, false, 10, {{10, 7}, {20, 9}}, 7.5},
        {"opening 10@4 + 5@7", TaskKindId::OpeningStock, "非增值税", true, 4, 3, true, 10, {{5, 7}}, 5},
        {"opening vat 8.19", TaskKindId::OpeningStock, "增值税", true, 4, 3, true, 10, {{5, 8.19}}, 80.95 / 15},
        {"opening nothing held yet", TaskKindId::OpeningStock, "增值税", true, 4, 3, true, 0, {{5, 7}}, 7},
        {"opening other tax kind", TaskKindId::OpeningStock, "其他", true, 4, 3, true, 10, {{5, 7}}, 40.0 / 15},
        {"opening another station's goods at S -5", TaskKindId::OpeningStock, "增值税", true, 4, 3, false, -5, {{5, 7}}, 7},
        {"opening provisional row", TaskKindId::OpeningStock, "增值税", true, 0, 0, true, 10, {{5, 7}}, 7},
        {"opening missing row", TaskKindId::OpeningStock, "增值税", false, 0, 0, false, 0, {{5, 7}}, 7},
        {"opening S+q=0 keeps the cost", TaskKindId::OpeningStock, "增值税", true, 4, 3, true, -5, {{5, 7}}, 4},
        {"opening two lines of one goods", TaskKindId::OpeningStock, "非增值税", true, 4, 3, true, 10, {{5, 7}, {5, 3}}, 4.5},
        {"intake 10/20/13/10", TaskKindId::ProductIntake, "", true, 10, 1, false, 20, {{10, 13}}, 11},
        {"intake negative result", TaskKindId::ProductIntake, "", true, 30, 1, false, -5, {{10, 10}}, -10},
        {"intake S+q=0 keeps the cost", TaskKindId::ProductIntake, "", true, 30, 1, false, -10, {{10, 10}}, 30},
        {"intake new goods", TaskKindId::ProductIntake, "", false, 0, 0, false, 0, {{4, 12}}, 12},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QStringLiteral("C%1").arg(++n);
        if (c.goodsRow) goods(code, c.oldCost, c.purchasePrice, c.thisStation ? station : QStringLiteral("other"));
        if (c.stockBefore != 0) stock(QStringLiteral("ID1"), code, c.stockBefore);
        const QString key = start(c.kind);
        const biz::TaskKind& kind = biz::taskKind(c.kind);
        for (const auto& [quantity, price] : c.lines) {
            const QString q = QString::number(quantity), p = QString::number(price);
            const QString qField = kind.posting->quantityField;
            if (c.kind == TaskKindId::ProductIntake)
                addLine(key, {{"T5", code}, {"T10", "名"}, {"T22", "一号库"}, {qField, q}, {"T54", p}});
            else
                addLine(key, {{"T5", code}, {"T10", "名"}, {"T22", "一号库"}, {qField, q},
                              {QString::fromUtf8(c.tax) == QStringLiteral("增值税") ? "T58" : "T59", p}});
        }
        submit(c.kind, QString::fromUtf8(c.tax));
        closingtest::closeCurrentTask();
        EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
        EXPECT_NEAR(cost(code), c.expected, 1e-9);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3 Where T5 = ?"), {code}), 1);
        ui().clear();
    }
}

// The working table's columns of every posted kind are columns of its line table, so the copy
// loses nothing.
TEST_F(Closing, EveryPostedKindsWorkingColumnsAreInItsLineTable) {
    for (const biz::TaskKind& kind : biz::taskKinds()) {
        if (!kind.posting) continue;
        SCOPED_TRACE(kind.name.toStdString());
        const QString key = start(kind.id);
        const dao::TableDef lines = dataDb().TableDefs().Item(kind.posting->lineTable);
        const dao::TableDef work = dataDb().TableDefs().Item(key);
        for (const dao::FieldDef& f : work.Fields()) EXPECT_TRUE(lines.HasField(f.Name)) << f.Name.toStdString();
    }
}

TEST_F(Closing, WithoutABranchOnlyTheTailRuns) {
    for (const char* kind : {"", "未知任务"}) {
        setTask(QString::fromUtf8(kind), QStringLiteral("X1"));
        const QString before = everything();
        closingtest::closeCurrentTask();
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(ui().messageTexts().isEmpty());
        EXPECT_TRUE(view.calls.isEmpty());
        EXPECT_EQ(ui().pointer(), platform::Pointer::Default);
        view.calls.clear();
    }
    EXPECT_TRUE(printer.calls.isEmpty());
}

TEST_F(Closing, MissingPropertyRefusesAndAnEmptyDocumentIsDiscarded) {
    putSetting(QStringLiteral("打印开关"), QStringLiteral("购进制单"), QStringLiteral("0"));
    purchaseGoods();
    const QString key = threeLineVoucher();
    testsupport::session().workspace().propertyBar().values().setValueAt(2, QString());
    const QString before = everything();
    closingtest::closeCurrentTask();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), key);
    EXPECT_EQ(listed(key), 1);
    EXPECT_TRUE(testsupport::session().workspace().propertyBar().message().startsWith(QStringLiteral("缺少常量：请添入“")));
    EXPECT_TRUE(printer.calls.isEmpty());
    EXPECT_TRUE(view.calls.isEmpty());  // no tail

    // No lines: discarded, the same number again, nothing printed.
    data(QStringLiteral("Delete From [%1]").arg(key));
    submit(TaskKindId::PurchaseDocument);
    closingtest::closeCurrentTask();
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), key);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4_All")), 0);
    EXPECT_EQ(listed(key), 1);  // the new document under the freed number
    EXPECT_TRUE(printer.calls.isEmpty());
}

TEST_F(Closing, PrintStepTable) {
    const biz::TaskKind& offered = biz::taskKind(TaskKindId::PurchaseDocument);
    const biz::TaskKind& notOffered = biz::taskKind(TaskKindId::ReceivablesEntry);
    using A = biz::PrintAction;
    struct Case {
        const biz::TaskKind* closed;
        int printSwitch;
        const char* after;
        bool posted;
        A expected;
    } cases[] = {
        {&offered, 0, "购进制单", true, A::Printer},  {&offered, 1, "购进制单", true, A::Preview},
        {&offered, 2, "购进制单", true, A::None},     {&offered, 3, "购进制单", true, A::Receipt},
        {&offered, 0, "", true, A::None},             {&offered, 1, "查询", true, A::None},
        {&offered, 0, "购进制单", false, A::None},    {&notOffered, 0, "应收应付登记", true, A::None},
        {&notOffered, 3, "应收应付登记", true, A::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed->name.toStdString() + " " + std::to_string(c.printSwitch) + " " + c.after);
        EXPECT_EQ(biz::printActionFor(*c.closed, c.printSwitch, biz::taskKindNamed(QString::fromUtf8(c.after)), c.posted), c.expected);
    }

    // Posted: the closed voucher under its own key, by its kind's own switch, while the next one
    // is current; another kind's switch does not count.
    putSetting(QStringLiteral("打印开关"), QStringLiteral("柜台零售"), QStringLiteral("0"));
    putSetting(QStringLiteral("打印开关"), QStringLiteral("购进制单"), QStringLiteral("1"));
    purchaseGoods();
    const QString key = threeLineVoucher();
    closingtest::closeCurrentTask();
    EXPECT_EQ(printer.calls, QStringList{QStringLiteral("preview 购进制单 ") + key});
    EXPECT_NE(testsupport::session().workspace().currentTaskKey(), key);
    EXPECT_EQ(biz::printSwitchOf(testsupport::session().data(), biz::taskKind(biz::TaskKindId::OpeningStock)), 2);
}

TEST_F(Closing, UnknownPlaceRefusesBeforeAnyWrite) {
    purchaseGoods();
    const QString key = threeLineVoucher();
    addLine(key, {{"T5", "G9"}, {"T10", "丙"}, {"T22", "三号库"}, {"T70", "1"}});
    const QString before = everything();
    closingtest::closeCurrentTask();
    EXPECT_EQ(everything(), before);
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts().first().contains(QStringLiteral("三号库")));
    EXPECT_TRUE(ui().messageTexts().first().contains(QStringLiteral("G9")));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), key);
    EXPECT_EQ(listed(key), 1);
    EXPECT_TRUE(view.calls.isEmpty());
}

// A voucher whose reserved header row went missing gets it back before the header is written.
TEST_F(Closing, AMissingHeaderRowIsMadeAgain) {
    purchaseGoods();
    const QString key = threeLineVoucher();
    data(QStringLiteral("Delete From Go4Jin4Dan1Ju4 Where T102 = ?"), {key});
    submit(TaskKindId::PurchaseDocument, QStringLiteral("非增值税"));
    close();
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T101, T24 From Go4Jin4Dan1Ju4 Where T102 = ?"), {key}),
              (QList<QStringList>{{"非增值税", "vT24"}}));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4_All")), 3);
    EXPECT_DOUBLE_EQ(cost(QStringLiteral("G1")), 5.5);  // weighted with the price without tax
}

// Each statement of the posting of a three-line voucher fails in turn: nothing is kept, the
// voucher stays current and listed; a busy error at any statement still posts it once.
TEST_F(Closing, EveryStatementFailingLeavesAllAsItWasAndBusyStillPostsOnce) {
    purchaseGoods();
    const QString key = threeLineVoucher();
    const QList<testsupport::BarLine> bar = barLines();
    // The place tables' lookup indexes, whose failures only cost speed, made before.
    biz::SumGoodsStock(testsupport::session().documents().placeLookupCache(), *testsupport::session().data().businessDatabase(), QStringLiteral("G1"));
    const QString before = everything();

    // The n-th statement from the start of the close fails, n = 1, 2, ... until the failure
    // comes after the commit (or after the whole close): that n is the close's length.
    int total = 0;
    bool posted = false;
    for (int n = 1; n < 400 && !posted; ++n) {
        SCOPED_TRACE(n);
        makeCurrentAgain(bar, key);
        dao::testing::atStatement(testsupport::session().dao(), n, [] { dao::raiseDao(3043); }, QStringLiteral("DataVOV.mdb"));
        const bool ended = closeEndsProgram();
        dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
        if (!dataDb().TableDefs().Exists(key)) {
            // Past the commit (or past the whole close): the voucher is posted.
            total = n;
            posted = true;
            break;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("Menu.bjfadel   3043\r\n\r\nDisk or network error."));
        EXPECT_EQ(listed(key), 1);
    }
    EXPECT_GT(total, 30);

    // Busy anywhere: retried after OK, posted once.
    for (int n = 1; n <= total; n += 3) {
        SCOPED_TRACE(n);
        const QString next = threeLineVoucher();
        ui().clear();
        dao::testing::atStatement(testsupport::session().dao(), n, [] { dao::raiseDao(3262); }, QStringLiteral("DataVOV.mdb"));
        closingtest::closeCurrentTask();
        dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
        EXPECT_FALSE(ui().ended());
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4_All Where T102 = ?"), {next}), 3);
        EXPECT_FALSE(dataDb().TableDefs().Exists(next));
        EXPECT_EQ(listed(next), 0);
        for (const QString& m : ui().messageTexts()) EXPECT_EQ(m, QStringLiteral("数据库被占用，稍候请按确定重新尝试。"));
    }
}

// A posting that meets a full disk says so and names the file whose disk is full, under the
// posting's tag and number; nothing of the document is posted.
TEST_F(Closing, AFullDiskInThePostingNamesTheFile) {
    purchaseGoods();
    const QString key = threeLineVoucher();
    const QString before = everything();
    const QString file = QDir::toNativeSeparators(dataDb().Name());
    bool ended = false;
    {
        // The databases reach their files through the failing layer from their next opening on.
        dao::testing::FaultVfs disk;
        testsupport::session().data().CloseDatabases();
        ASSERT_TRUE(testsupport::session().data().OpenDatabases());
        ui().clear();
        disk.failOperation(1, dao::testing::FaultVfs::Write | dao::testing::FaultVfs::Truncate, dao::testing::FaultVfs::Fault::DiskFull, 0);
        ended = closeEndsProgram();
        EXPECT_TRUE(disk.failed());
        disk.disarm();
        testsupport::session().data().CloseDatabases();
    }
    ASSERT_TRUE(testsupport::session().data().OpenDatabases());
    EXPECT_TRUE(ended);
    EXPECT_TRUE(ui().messageTexts().contains(
        QStringLiteral("Menu.bjfadel   3043\r\n\r\nDisk or network error. 存放 %1 的磁盘已满。").arg(QDir::toNativeSeparators(file))))
        << ui().messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(dataDb().TableDefs().Exists(key));
}

// A failed posting shows the document's lines again on its way to the failure message. A program
// end met on that way (here the grid's binding ends it) is the end: it is not passed over for the
// failure message and a second end, wherever in the posting the failure came.
TEST_F(Closing, AProgramEndWhileTheFailedDocumentIsShownAgainEndsIt) {
    purchaseGoods();
    const QString key = threeLineVoucher();
    const QList<testsupport::BarLine> bar = barLines();
    bool failed = false;
    bool shownAgain = false;
    grid->onBind = [&](const QString&, const QString& source) {
        if (source != key || !failed) return;
        shownAgain = true;
        platform::EndProgram(7);
    };
    // The n-th statement of the close fails, for n = 1, 2, ... until the voucher is posted.
    int timesShownAgain = 0;
    for (int n = 1; n < 400 && dataDb().TableDefs().Exists(key); ++n) {
        SCOPED_TRACE(n);
        makeCurrentAgain(bar, key);
        failed = false;
        shownAgain = false;
        dao::testing::atStatement(testsupport::session().dao(), n, [&] {
                failed = true;
                dao::raiseDao(3043);
            },
            QStringLiteral("DataVOV.mdb"));
        const bool ended = closeEndsProgram();
        dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
        if (!shownAgain) continue;
        ++timesShownAgain;
        EXPECT_TRUE(ended);
        EXPECT_EQ(ui().endCodes(), QList<int>{7});
        for (const QString& m : ui().messageTexts()) EXPECT_FALSE(m.startsWith(QStringLiteral("Menu.bjfadel")));
    }
    EXPECT_FALSE(dataDb().TableDefs().Exists(key)) << "never posted";
    EXPECT_GT(timesShownAgain, 1);
}

TEST_F(Closing, ASecondCloseOfAPostedKeyWritesNothing) {
    purchaseGoods();
    const QString key = threeLineVoucher();
    closingtest::closeCurrentTask();
    const QString next = testsupport::session().workspace().currentTaskKey();

    // The posted key current again, as a stale task would hold it.
    setTask(biz::kindName(TaskKindId::PurchaseDocument), key);
    sys(QStringLiteral("Insert Into WorkStatus (TagS,KeyS,TextS) Values('购进制单',?,'x')"), {key});
    submit(TaskKindId::PurchaseDocument);
    const QString business = snapshot(dataDb());
    ui().clear();
    closingtest::closeCurrentTask();
    EXPECT_EQ(snapshot(dataDb()), business);
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts().first().contains(QStringLiteral("已经过帐")));
    EXPECT_EQ(listed(key), 0);
    EXPECT_EQ(listed(next), 1);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4_All")), 3);
}

// A copy of the program with the listed purchase voucher args[2] current and its header filled in,
// on the files of the program folder args[0] and settings file args[1]. False when the databases
// do not open.
bool openListedVoucher(const QStringList& args) {
    testsupport::session().data().state().programFolder = args.at(0);
    testsupport::session().platform().setSettingsFile(args.at(1));
    biz::LoadDatabasePasswords(testsupport::session().data().state());
    if (!testsupport::session().data().OpenDatabases()) return false;
    biz::registerDocumentStarters(testsupport::session().workspace(), biz::documentsForStarters(testsupport::session().documents()));
    testsupport::session().data().state().userNumber = QStringLiteral("9001");
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::PurchaseDocument, args.at(2)});
    QList<testsupport::BarLine> lines;
    for (const char* code : {"T75", "T76", "T49", "T101", "T21", "T37", "T24", "T31"})
        lines << testsupport::BarLine{biz::FieldCaption(testsupport::session().data(), code), code == QLatin1String("T49") ? QStringLiteral("2004-02-29") : QStringLiteral("1")};
    testsupport::setBarLines(lines);
    return true;
}

// Another copy of the program on the same files confirms the listed voucher.
TEST_HELPER(confirmListedVoucher) {
    platform::ScriptedServices services;
    testsupport::session().platform().setServices(&services);
    if (!openListedVoucher(args)) return 2;
    closingtest::closeCurrentTask();
    QTextStream(stdout) << services.messageTexts().join(QLatin1Char('|')) << Qt::endl;
    return 0;
}

TEST_F(Closing, TwoProcessesConfirmingOneVoucherPostItOnce) {
    purchaseGoods();
    const QString key = threeLineVoucher();
    const QStringList args{folder(), settingsPath(), key};
    std::unique_ptr<QProcess> a = testsupport::startHelper(QStringLiteral("confirmListedVoucher"), args);
    std::unique_ptr<QProcess> b = testsupport::startHelper(QStringLiteral("confirmListedVoucher"), args);
    QStringList said;
    for (QProcess* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        said << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    }
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4_All")), 3);
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("G1")), QStringLiteral("20"));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From NowCommodity")), 3);
    EXPECT_EQ(said.filter(QStringLiteral("已经过帐")).size(), 1) << said.join(" / ").toStdString();
    EXPECT_EQ(listed(key), 0);
}

// Another station that posted the same voucher cleans up at any moment of this close: its list
// row and layout table go, through connections of its own, just before the n-th statement this
// close runs on the task files. What this close meant to remove is gone either way: no failure.
// Once this close has cleaned up itself, the statements left are the next voucher's.
TEST_F(Closing, AnotherStationsCleanUpAnywhereInACloseIsNoFailure) {
    purchaseGoods();
    const QString password = QStringLiteral(";pwd=");
    dao::DatabasePtr otherTemp = dao::DBEngine::OpenDatabase(biz::programPath(testsupport::session().data().state(), biz::kTempDbKey), false, false,
                                                             password + testsupport::session().data().state().tempPassword);
    dao::DatabasePtr otherSettings = dao::DBEngine::OpenDatabase(biz::programPath(testsupport::session().data().state(), biz::kSettingsDbKey), false, false,
                                                                 password + testsupport::session().data().state().sysPassword);
    for (const QString& file : {QStringLiteral("Temp.mdb"), QStringLiteral("SysNC.mdb")}) {
        bool cleanedUp = false;
        for (int n = 1; !cleanedUp; ++n) {
            SCOPED_TRACE(file.toStdString() + " " + std::to_string(n));
            const QString key = threeLineVoucher();
            ui().clear();
            bool reached = false;
            dao::testing::atStatement(testsupport::session().dao(), n,
                [&] {
                    reached = true;
                    const bool layout = otherTemp->TableDefs().Exists(key);
                    if (layout) otherTemp->TableDefs().Delete(key);
                    otherSettings->Execute(QStringLiteral("Delete From WorkStatus Where KeyS = ?"), 0, {key});
                    cleanedUp = !layout && otherSettings->RecordsAffected() == 0;
                },
                file);
            close();
            dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
            EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4_All Where T102 = ?"), {key}), 3);
            EXPECT_EQ(listed(key), 0);
            EXPECT_FALSE(tempDb().TableDefs().Exists(key));
            if (!reached || HasFailure()) break;
        }
    }
}

// A copy of the program killed in the middle of a posting.
TEST_HELPER(postAndDieAt) {
    platform::ScriptedServices services;
    testsupport::session().platform().setServices(&services);
    if (!openListedVoucher(args)) return 2;
    dao::testing::atStatement(testsupport::session().dao(), args.at(3).toInt(), [] { ::kill(::getpid(), SIGKILL); });
    closingtest::closeCurrentTask();
    return 3;  // not killed: the posting ran fewer statements
}

TEST_F(Closing, AKilledPostingLeavesTheVoucherUnpostedAndPostableAgain) {
    purchaseGoods();
    const QString key = threeLineVoucher();
    const QString before = snapshot(dataDb());
    for (int at : {12, 40}) {
        SCOPED_TRACE(at);
        std::unique_ptr<QProcess> child =
            testsupport::startHelper(QStringLiteral("postAndDieAt"), {folder(), settingsPath(), key, QString::number(at)});
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << child->readAllStandardError().toStdString();
        EXPECT_EQ(snapshot(dataDb()), before);
        EXPECT_EQ(listed(key), 1);
    }
    // Posting again works.
    setTask(biz::kindName(TaskKindId::PurchaseDocument), key);
    closingtest::closeCurrentTask();
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4_All")), 3);
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("G1")), QStringLiteral("20"));
}

TEST_F(Closing, OpeningStockAndProductIntakePostIntoTheirTables) {
    goods(QStringLiteral("P1"), 10, 0, QStringLiteral("x"));
    stock(QStringLiteral("ID2"), QStringLiteral("P1"), 20);
    const QString intake = start(TaskKindId::ProductIntake);
    addLine(intake, {{"T5", "P1"}, {"T10", "成品"}, {"T22", "二号库"}, {"T261", "10"}, {"T54", "13"}, {"T17", "件"}});
    submit(TaskKindId::ProductIntake);
    closingtest::closeCurrentTask();
    EXPECT_EQ(value(QStringLiteral("Select T297 & '/' & T54 & '/' & T261 From Chan3Pin3Jin4Chang1_All")), intake + QStringLiteral("/13.0/10.0"));
    EXPECT_EQ(value(QStringLiteral("Select T96 From Chan3Pin3Jin4Chang1 Where T297 = ?"), {intake}), QStringLiteral("vT96"));
    EXPECT_EQ(placeStock(QStringLiteral("ID2"), QStringLiteral("P1")), QStringLiteral("30"));
    EXPECT_EQ(value(QStringLiteral("Select T17 & '/' & T10 From Shang1Pin3 Where T5 = 'P1'")), QStringLiteral("件/成品"));
    EXPECT_DOUBLE_EQ(cost(QStringLiteral("P1")), 11);
    EXPECT_NE(testsupport::session().workspace().currentTaskKey(), intake);

    const QString opening = start(TaskKindId::OpeningStock);
    addLine(opening, {{"T5", "P1"}, {"T10", "成品"}, {"T22", "一号库"}, {"T208", "5"}, {"T59", "7"}, {"T58", "8"}});
    submit(TaskKindId::OpeningStock, QStringLiteral("非增值税"));
    closingtest::closeCurrentTask();
    EXPECT_EQ(value(QStringLiteral("Select T158 & '/' & T208 From SPCZDJ_All")), opening + QStringLiteral("/5.0"));
    EXPECT_EQ(value(QStringLiteral("Select T101 From SPCZDJ Where T158 = ?"), {opening}), QStringLiteral("非增值税"));
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("P1")), QStringLiteral("5"));
    // Another station's goods: the line's price becomes its cost.
    EXPECT_DOUBLE_EQ(cost(QStringLiteral("P1")), 7);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From NowCommodity")), 2);
}

// The closes of tasks that are no documents, by their steps.
TEST_F(Closing, NonDocumentTasksCloseByTheirSteps) {
    ui().clear();
    // 交易商维护: the shown trader saved, no task current, nothing printed.
    putSetting(QStringLiteral("打印开关"), QStringLiteral("交易商维护"), QStringLiteral("0"));
    data(QStringLiteral("Insert Into Ke4Shang1 ([Index],T24,T31) Values('K1','old','旧')"));
    view.traderIndex = QStringLiteral("K1");
    testsupport::setBarLines({{biz::FieldCaption(testsupport::session().data(), QStringLiteral("T31")), QStringLiteral("新名")}});
    tempDb().Execute(QStringLiteral("Create Table Ke4Shang1Wei2Hu4 (NoS Text(50))"));
    setTask(QStringLiteral("交易商维护"), QStringLiteral("Ke4Shang1Wei2Hu4"));
    close();
    EXPECT_EQ(value(QStringLiteral("Select T31 From Ke4Shang1 Where [Index] = 'K1'")), QStringLiteral("新名"));
    EXPECT_FALSE(tempDb().TableDefs().Exists(QStringLiteral("Ke4Shang1Wei2Hu4")));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    EXPECT_EQ(view.calls.first(), QStringLiteral("hidePanes"));
    EXPECT_TRUE(printer.calls.isEmpty());

    // 货位维护: the bar's record key emptied.
    testsupport::session().workspace().propertyBar().setText2(QStringLiteral("ID1"));
    setTask(QStringLiteral("货位维护"), QStringLiteral("Huo4Wie4Wei2Hu4Temp"));
    close();
    EXPECT_EQ(testsupport::session().workspace().propertyBar().text2(), QString());
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());

    // 查询: stays listed, its result frame hidden.
    sys(QStringLiteral("Insert Into WorkStatus (TagS,KeyS,TextS) Values('查询','CXD00000001','x')"));
    view.calls.clear();
    setTask(QStringLiteral("查询"), QStringLiteral("CXD00000001"));
    biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
    close();
    EXPECT_EQ(listed(QStringLiteral("CXD00000001")), 1);
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    EXPECT_TRUE(view.calls.contains(QStringLiteral("hideResult")));

    // 结算: deleted with its number; but one under which settlements were posted keeps its row.
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled);
        const QString key = settled ? QStringLiteral("JSD00000002") : QStringLiteral("JSD00000001");
        makeTaskTables(QStringLiteral("结算"), key);
        sys(QStringLiteral("Insert Into WorkStatus (TagS,KeyS,TextS) Values('结算',?,'x')"), {key});
        if (settled) data(QStringLiteral("Insert Into Jie2Suan4_All (T117) Values(?)"), {key});
        setTask(QStringLiteral("结算"), key);
        close();
        EXPECT_EQ(listed(key), 0);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Jie2Suan4 Where T117 = ?"), {key}), settled ? 1 : 0);
        EXPECT_FALSE(tempDb().TableDefs().Exists(key));
        EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    }

    // 报价方案: the line grid lets go of the scheme's lines, the layout table goes; 部门维护: the
    // panes hidden and the record key emptied.
    tempDb().Execute(QStringLiteral("Create Table Shang1Pin3Bao4Jia4Dan1 (NoS Text(50))"));
    grid->calls.clear();
    setTask(QStringLiteral("报价方案"), QStringLiteral("Shang1Pin3Bao4Jia4Dan1"));
    close();
    EXPECT_EQ(grid->calls.value(0), QStringLiteral("bind temp"));
    EXPECT_FALSE(tempDb().TableDefs().Exists(QStringLiteral("Shang1Pin3Bao4Jia4Dan1")));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    view.calls.clear();
    testsupport::session().workspace().propertyBar().setText2(QStringLiteral("B1"));
    setTask(QStringLiteral("部门维护"));
    close();
    EXPECT_EQ(view.calls.value(0), QStringLiteral("hidePanes"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().text2(), QString());
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());

    // 科目明细: cleared.
    setTask(QStringLiteral("科目明细"), QStringLiteral("JHD00000009"));
    close();
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
    EXPECT_TRUE(printer.calls.isEmpty());
    EXPECT_FALSE(ui().ended());
}

}  // namespace
}  // namespace closingtest
