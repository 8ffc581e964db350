/*
 * Runs the stock price list and trader balance exports against a test session's database and
 * checks the workbooks they save. The first test checks only the cell arithmetic; the others queue
 * an answer for the file dialog, run an export with a recording host, then look at messages,
 * window state and the file. The two content tests read the template's cells before the run,
 * strike out the cells an export may write, and require the rest to be equal. Database, queued
 * answers and host are shared within a test, so loops reset them before each run.
 */
#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "queries/workbook_exports.h"
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "tests/support/fresh_session.h"
#include "tests/support/task_fixture.h"
#include "tests/support/workbook_files.h"

#include <QFile>

using runtime::Variant;
using testsupport::StoredCell;
using testsupport::StoredSheet;
using testsupport::storedCells;

namespace {

// The price list over the running session's place lookups, beside the trader table in one loop.
void paperStockPriceListExport(biz::DataSession& data, dao::Database& db, biz::WorkbookReportHost& host) {
    biz::PaperStockPriceListExport(data, testsupport::session().documents().placeLookupCache(), db, host);
}

// Stands in for the main window and keeps what an export asks of it. Tests assign a fresh
// RecordingHost before a run, because the list and the counter would otherwise carry on from the
// run before.
class RecordingHost : public biz::WorkbookReportHost {
public:
    QList<bool> enabled;  // each change of the main window's state
    int settlementBuilds = 0;
    void setMainWindowEnabled(bool on) override { enabled << on; }
    void buildSettlementList() override { ++settlementBuilds; }
};

// Checks the layout functions without a workbook. A price list page is 36 rows with two blocks of
// 26 goods, starting in columns 1 and 12, so goods 53 opens page two at row 36 + 6 = 42. A trader
// page is 60 rows with 58 traders.
TEST(WorkbookLayouts, GoodsFillTwoBlocksAPageAndTradersFiftyEightUnderAHeader) {
    struct GoodsCase {
        qint64 goods;
        biz::SheetCell first;
        // Set only for the 26th goods of a block: one row below it, in the block's eighth column,
        // so 1 + 7 = 8 on the left and 12 + 7 = 19 on the right.
        std::optional<biz::SheetCell> total;
        // Set only for the last goods of a page, the 52nd, 104th and so on; a full left block
        // alone gives a total but no date.
        std::optional<biz::SheetCell> date;
    };
    const GoodsCase goods[] = {
        {1, {6, 1}, {}, {}},
        {26, {31, 1}, biz::SheetCell{32, 8}, {}},
        {27, {6, 12}, {}, {}},
        {30, {9, 12}, {}, {}},
        {52, {31, 12}, biz::SheetCell{32, 19}, biz::SheetCell{34, 18}},
        {53, {42, 1}, {}, {}},
        {78, {67, 1}, biz::SheetCell{68, 8}, {}},
        {79, {42, 12}, {}, {}},
        {104, {67, 12}, biz::SheetCell{68, 19}, biz::SheetCell{70, 18}},
        // Past the old 16-bit counters.
        {52 * 1000 + 1, {36 * 1000 + 6, 1}, {}, {}},
    };
    for (const GoodsCase& c : goods) {
        SCOPED_TRACE(c.goods);
        EXPECT_EQ(biz::priceListGoodsCell(c.goods), c.first);
        EXPECT_EQ(biz::priceListTotalCell(c.goods), c.total);
        EXPECT_EQ(biz::priceListDateCell(c.goods), c.date);
    }
    struct TraderCase {
        qint64 trader;
        int row;
        std::optional<int> header;
    };
    // Trader 58 ends a page in row 60, row 61 is passed over, the next header stands in row 62 and
    // trader 59 in row 63. The header of row 2 comes before the first trader, so traderHeaderAfter
    // doesn't give it. Trader 58 * 600 ends page 600 in row 600 * 60 = 36000.
    const TraderCase traders[] = {{1, 3, {}}, {58, 60, 62}, {59, 63, {}}, {116, 120, 122}, {117, 123, {}},
                                  {58 * 600, 36000, 36002}};
    for (const TraderCase& c : traders) {
        SCOPED_TRACE(c.trader);
        EXPECT_EQ(biz::traderRow(c.trader), c.row);
        EXPECT_EQ(biz::traderHeaderAfter(c.trader), c.header);
    }
}

class WorkbookExportsTest : public TaskTest {
protected:
    // The upgrade has to come before any insert, as goods() fills OrderS and unit() fills T318.
    void SetUp() override {
        TaskTest::SetUp();
        biz::UpgradeDatabases(testsupport::session().data());  // the unit formulas, OrderS and the trader contacts, as every start makes them
        logInWithRights(QStringLiteral("查询;"));
        // A fixed clock gives the export and the expected long date the same day, even when a run
        // passes midnight.
        testsupport::session().runtime().setClock([at = QDateTime(QDate(2026, 3, 10), QTime(10, 0))] { return at; });
        data(QStringLiteral("Delete From Shang1Pin3"));
        data(QStringLiteral("Delete From Huo4Wei4"));
        data(QStringLiteral("Insert Into Huo4Wei4 ([Index], T22) Values ('ID1', '一号库')"));
        // The table's name ends in the Index value of the row above, ID1. Row and table belong
        // together: change one and the other must follow. T5 holds the goods code and T55 the
        // stock.
        data(QStringLiteral("Create Table Huo4Wei4_ID1 (T5 Text(50), T55 Double)"));
    }

    QString templateFile(const QString& name) {
        const QString path = scratch() + name;
        testsupport::makeTemplate(path);
        return path;
    }
    // Only the name in T10 is made from n; the code and the place in the list are passed
    // separately, so a test can store goods in another order than they are listed.
    void goods(int n, const QString& code, double order, double price, double cost) {
        data(QStringLiteral("Insert Into Shang1Pin3 (T5, T10, T100, T59, T61, T54, T96, OrderS) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
             {code, QStringLiteral("纸%1").arg(n), QStringLiteral("787*1092"), 3.5, price, cost, QStringLiteral("备注"), order});
    }
    // The formula goes in twice, as text in T318 and as a number in T99; a text that is no plain
    // number would leave 0 in T99.
    void unit(const QString& code, const QString& name, const QString& formula) {
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5, T17, T99, T318) Values (?, ?, ?, ?)"),
             {code, name, formula.toDouble(), formula});
    }
    // Gives an empty array for an empty path or a file that can't be opened, so the cancelled and
    // missing cases can be compared before and after like the others.
    QByteArray bytes(const QString& path) {
        if (path.isEmpty()) return QByteArray();
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    RecordingHost host;
};

// Turns row and column into a name such as L6. Letters count from 1 with no zero digit, hence the
// c - 1 in both places: 26 gives Z and stops, 27 gives A, then (27 - 1) / 26 = 1 gives another A,
// so AA.
QString cell(int row, int column) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

TEST_F(WorkbookExportsTest, PriceListWritesEveryGoodsInItsBlockWithTotalsAndDatesOfFullBlocksOnly) {
    const QString longDate = runtime::Format(runtime::Date(), QStringLiteral("long date"));
    // No goods, one full block, a begun second block, a full page, the first goods of page two,
    // and the first goods of its right block.
    for (int count : {0, 26, 30, 52, 53, 79}) {
        SCOPED_TRACE(count);
        data(QStringLiteral("Delete From Shang1Pin3"));
        data(QStringLiteral("Delete From Ji4Liang2Gui1Ge2"));
        data(QStringLiteral("Delete From Huo4Wei4_ID1"));
        // Stored in reverse: the list follows OrderS. Goods n has a stock of n/32 (goods 1 of 1.03125/32 + …
        // rounded to four places), goods 2 lacks 令件 and 吨.
        for (int n = count; n >= 1; --n) {
            const QString code = QStringLiteral("P%1").arg(n, 3, 10, QLatin1Char('0'));
            goods(n, code, n, 0.5, 2);
            // Goods 1 gets 0.03125 + 0.00125 = 0.0325, which four places hold exactly. Goods 33
            // gets 33 / 32 = 1.03125, a tie that rounds to the even digit, 1.0312.
            data(QStringLiteral("Insert Into Huo4Wei4_ID1 (T5, T55) Values (?, ?)"), {code, n / 32.0 + (n == 1 ? 0.00125 : 0)});
            unit(code, QStringLiteral("令包"), QStringLiteral("250"));
            unit(code, QStringLiteral("令"), QStringLiteral("500"));
            // Goods 2 lacks 令件 and 吨.
            if (n != 2) {
                unit(code, QStringLiteral("令件"), QStringLiteral("500"));
                unit(code, QStringLiteral("吨"), QStringLiteral("2000"));
            }
        }
        const QString path = templateFile(QStringLiteral("报价%1.xlsx").arg(count));
        // Must be read before the export, which saves into this same file.
        const StoredSheet before = storedCells(path);
        ui().answerFile(path);
        host = RecordingHost();
        biz::PaperStockPriceListExport(testsupport::session().data(),
                                       testsupport::session().documents().placeLookupCache(), dataDb(), host);
        EXPECT_EQ(ui().lastMessage().text, QStringLiteral("纸张库存报价单‘") + path + QStringLiteral("’保存完毕"));
        EXPECT_EQ(host.enabled, (QList<bool>{false, true}));

        StoredSheet after = storedCells(path);
        // Cells found written are erased from both maps, so what is left in them must match
        // exactly. A total or date in a block that isn't full would stay in after and fail there.
        StoredSheet untouched = before;
        double total = 0;
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(n);
            const biz::SheetCell at = biz::priceListGoodsCell(n);
            const int r = at.row;
            // Makes take() count columns from 1 inside either block: for goods 27 it is 12 - 1 =
            // 11, so take(1) reads column 12, cell L6.
            const int o = at.column - 1;
            // Returns dashes when the cell isn't in the saved sheet, which lets a cell left out be
            // expected as "-".
            const auto take = [&](int column) -> StoredCell {
                const QString name = cell(r, o + column);
                if (!after.count(name)) return StoredCell{"-", "-", "-"};
                StoredCell c = after.at(name);
                after.erase(name);
                untouched.erase(name);
                c.style.clear();
                return c;
            };
            EXPECT_EQ(take(1).value, QStringLiteral("纸%1").arg(n));
            EXPECT_EQ(take(2).value, QStringLiteral("787*1092"));
            // With a unit missing, this column shows the formula's error text, while the column of
            // 吨 prices below has no cell at all.
            EXPECT_EQ(take(3).value, n == 2 ? QStringLiteral("公式中发现未知计量单位： 令件") : QStringLiteral("500"));
            EXPECT_EQ(take(4).value, QStringLiteral("250"));
            EXPECT_EQ(take(5).value, QStringLiteral("3.5"));
            // The price 0.5 times the 2000 of 吨.
            EXPECT_EQ(take(6).value, n == 2 ? QStringLiteral("-") : QStringLiteral("1000"));
            EXPECT_EQ(take(7).value, QStringLiteral("250"));
            const double rounded = runtime::Round(Variant(n / 32.0 + (n == 1 ? 0.00125 : 0)), 4).toDouble();
            EXPECT_EQ(take(8).value.toDouble(), rounded);
            // The cost of 2 times the stock already rounded, not the raw stock: goods 33 gives
            // 2.0624, not 2.0625.
            EXPECT_EQ(take(9).value.toDouble(), 2 * rounded);
            EXPECT_EQ(take(10).value, QStringLiteral("备注"));
            // Runs on over all blocks and is not reset, so the total under goods 52 is the sum of
            // goods 1 to 52, not of 27 to 52.
            total += rounded;
            if (const auto t = biz::priceListTotalCell(n)) {
                ASSERT_TRUE(after.count(cell(t->row, t->column)));
                EXPECT_DOUBLE_EQ(after.at(cell(t->row, t->column)).value.toDouble(), total);
                // Erased from after alone: the template must have no cell here, or the last
                // comparison fails.
                after.erase(cell(t->row, t->column));
            }
            if (const auto d = biz::priceListDateCell(n)) {
                ASSERT_TRUE(after.count(cell(d->row, d->column)));
                EXPECT_EQ(after.at(cell(d->row, d->column)).value, longDate);
                after.erase(cell(d->row, d->column));
            }
        }
        // Every other cell, K6 and the heading among them, is the template's.
        EXPECT_EQ(after, untouched);
        // The second sheet has to come through the save with its cell A1.
        EXPECT_EQ(testsupport::workbookEntry(path, QStringLiteral("xl/worksheets/sheet2.xml")).contains("<c r=\"A1\""), true);
    }
    // The stock of 1.03125 goes in as 1.0312, and so into its value.
    EXPECT_EQ(runtime::Round(Variant(1.03125), 4).toDouble(), 1.0312);
}

// A goods table lacking a field the list writes leaves that field's cells as the template has
// them and writes the others.
TEST_F(WorkbookExportsTest, PriceListPassesOverAFieldTheGoodsTableLacks) {
    data(QStringLiteral("Alter Table Shang1Pin3 Drop Column T96"));
    // Makes sure the column is really gone; otherwise the test would pass without trying anything.
    ASSERT_THROW(dataDb().OpenRecordset(QStringLiteral("Select T96 From Shang1Pin3"), dao::dbOpenSnapshot), dao::DaoError);
    // Written out because goods() fills T96, which no longer exists.
    data(QStringLiteral("Insert Into Shang1Pin3 (T5, T10, T100, T59, T61, T54, OrderS) Values ('P1', '纸1', '787', 3.5, 0.5, 2, 1)"));
    data(QStringLiteral("Insert Into Huo4Wei4_ID1 (T5, T55) Values ('P1', 4)"));
    unit(QStringLiteral("P1"), QStringLiteral("令包"), QStringLiteral("250"));
    const QString path = templateFile(QStringLiteral("缺字段.xlsx"));
    const StoredSheet before = storedCells(path);
    ui().answerFile(path);
    biz::PaperStockPriceListExport(testsupport::session().data(),
                                   testsupport::session().documents().placeLookupCache(), dataDb(), host);
    const StoredSheet after = storedCells(path);
    const biz::SheetCell at = biz::priceListGoodsCell(1);
    EXPECT_EQ(after.at(cell(at.row, at.column)).value, QStringLiteral("纸1"));
    EXPECT_EQ(after.at(cell(at.row, at.column + 3)).value, QStringLiteral("250"));
    EXPECT_EQ(after.at(cell(at.row, at.column + 7)).value, QStringLiteral("4"));
    // The tenth column of the block, J6 for goods 1. It must be present or absent just as in the
    // template.
    const QString remark = cell(at.row, at.column + 9);
    EXPECT_EQ(after.count(remark), before.count(remark));
}

TEST_F(WorkbookExportsTest, TraderTableNetsTheJournalPerCodeAndNameUnderHeaderRows) {
    const auto journal = [&](const QString& code, const QString& name, double due, double settled) {
        data(QStringLiteral("Insert Into Jie2Suan4_Menu (T24, T31, T118, T119) Values (?, ?, ?, ?)"), {code, name, due, settled});
    };
    const auto trader = [&](const QString& code, const QString& kind) {
        data(QStringLiteral("Insert Into Ke4Shang1 (T24, T33) Values (?, ?)"), {code, kind});
    };
    QStringList captions;
    // In the order of the table's columns 1 to 9, since the header rows are compared as one joined
    // text.
    for (const char* code : {"T24", "T31", "T33", "T305", "T306", "T311", "T118", "T119", "T266"})
        captions << biz::FieldCaption(testsupport::session().data(), code);
    struct Case {
        int traders;             // rows: the four of the fixed journal, then fillers T0001 …
        QList<int> headerRows;
    };
    // 58 traders already bring the header of row 62, though no trader follows it. With none, the
    // header of row 2 is still written.
    const Case cases[] = {{0, {2}}, {58, {2, 62}}, {59, {2, 62}}, {117, {2, 62, 122}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traders);
        data(QStringLiteral("Delete From Jie2Suan4_Menu"));
        data(QStringLiteral("Delete From Ke4Shang1"));
        const QString path = templateFile(QStringLiteral("往来%1.xlsx").arg(c.traders));
        const StoredSheet before = storedCells(path);
        ui().answerFile(path);
        host = RecordingHost();
        if (c.traders == 0) {
            biz::TraderNetBalanceExport(testsupport::session().data(), dataDb(), host);
        } else {
            // Two rows of one trader net out; one code under two names gives two rows; an apostrophe
            // in a code looks up its trader all the same; a code without trader row keeps its cells.
            journal(QStringLiteral("A01"), QStringLiteral("甲"), 1000, 400);
            journal(QStringLiteral("A01"), QStringLiteral("甲"), 250, 0);
            journal(QStringLiteral("A02"), QStringLiteral("乙"), 10, 0);
            journal(QStringLiteral("A02"), QStringLiteral("乙二"), 5, 5);
            journal(QStringLiteral("A'3"), QStringLiteral("丙"), 1, 1);
            trader(QStringLiteral("A01"), QStringLiteral("批发"));
            trader(QStringLiteral("A02"), QStringLiteral("零售"));
            trader(QStringLiteral("A'3"), QStringLiteral("代销"));
            for (int n = 1; n <= c.traders - 4; ++n) journal(QStringLiteral("T%1").arg(n, 4, 10, QLatin1Char('0')), QStringLiteral("户"), n, 0);
            biz::TraderNetBalanceExport(testsupport::session().data(), dataDb(), host);
        }
        EXPECT_EQ(ui().lastMessage().text, QStringLiteral("往来单位中和余额表‘") + path + QStringLiteral("’保存完毕"));
        EXPECT_EQ(host.enabled, (QList<bool>{false, true}));
        EXPECT_EQ(host.settlementBuilds, 1);

        StoredSheet after = storedCells(path);
        StoredSheet untouched = before;
        // Joins the nine cells of a row, with "-" for a cell that is absent or still equal to the
        // template's. It also erases the row from both maps, so each row can be read only once.
        const auto row = [&](int r) {
            QStringList cells;
            for (int col = 1; col <= 9; ++col) {
                const QString name = cell(r, col);
                const bool written = after.count(name) && !(before.count(name) && before.at(name) == after.at(name));
                cells << (written ? after.at(name).value : QStringLiteral("-"));
                untouched.erase(name);
                after.erase(name);
            }
            return cells.join(QLatin1Char('|'));
        };
        for (int h : c.headerRows) EXPECT_EQ(row(h), captions.join(QLatin1Char('|'))) << h;
        if (c.traders > 0) {
            // Rows follow code, then name; the apostrophe sorts before the digits, which puts A'3
            // ahead of A01.
            EXPECT_EQ(row(3), QStringLiteral("A'3|丙|代销|-|-|-|1|1|0"));
            // 1000 + 250 = 1250 due, 400 settled, 850 left.
            EXPECT_EQ(row(4), QStringLiteral("A01|甲|批发|-|-|-|1250|400|850"));
            EXPECT_EQ(row(5), QStringLiteral("A02|乙|零售|-|-|-|10|0|10"));
            EXPECT_EQ(row(6), QStringLiteral("A02|乙二|零售|-|-|-|5|5|0"));
            for (int n = 5; n <= c.traders; ++n) {
                const int r = biz::traderRow(n);
                const int filler = n - 4;
                // Fillers have no trader row, so the kind stays "-". Filler 55 is trader 59 and
                // lands in row 63, past the header.
                EXPECT_EQ(row(r), QStringLiteral("T%1|户|-|-|-|-|%2|0|%2").arg(filler, 4, 10, QLatin1Char('0')).arg(filler)) << n;
            }
        }
        EXPECT_EQ(after, untouched);  // rows 1 and 61 among them
        // No table of this name may be left in the database after a run.
        EXPECT_FALSE(dataDb().TableDefs().Exists(QStringLiteral("QZ_WLDWZHYEB")));
    }
}

TEST_F(WorkbookExportsTest, AFileThatCannotBeWrittenGivesItsMessageAndNeverSaved) {
    const QString xls = scratch() + QStringLiteral("旧.xls");
    {
        // The inner braces close the file, so its bytes are on disk before an export opens it.
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    }
    const QString readOnly = templateFile(QStringLiteral("只读.xlsx"));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    goods(1, QStringLiteral("P001"), 1, 1, 1);

    struct Case {
        const char* what;
        QString answer;       // empty: cancelled
        const char* message;  // part of the one message shown; "" none
        // Empty for a cancelled dialog or a missing file, as the window must not be touched before
        // the file is known to exist. Later failures must still switch it on again.
        QList<bool> enabled;
    };
    const Case cases[] = {
        {"cancelled", QString(), "", {}},
        {"missing", scratch() + QStringLiteral("没有.xlsx"), "文件不存在！", {}},
        {"old binary", xls, "旧格式（.xls）", {false, true}},
        {"read-only", readOnly, "只读", {false, true}},
    };
    using Export = void (*)(biz::DataSession&, dao::Database&, biz::WorkbookReportHost&);
    for (Export run : {Export(&paperStockPriceListExport), Export(&biz::TraderNetBalanceExport)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Taken before the run; the comparison after it shows that a failed export left the
            // file as it was.
            const QByteArray was = bytes(c.answer);
            ui().clear();
            if (c.answer.isEmpty()) ui().cancelFile();
            else ui().answerFile(c.answer);
            host = RecordingHost();
            run(testsupport::session().data(), dataDb(), host);
            ASSERT_EQ(ui().messages().size(), QString::fromUtf8(c.message).isEmpty() ? 0 : 1);
            if (!ui().messages().isEmpty()) {
                EXPECT_TRUE(ui().lastMessage().text.contains(QString::fromUtf8(c.message))) << ui().lastMessage().text.toStdString();
                EXPECT_FALSE(ui().lastMessage().text.contains(QStringLiteral("保存完毕")));
            }
            EXPECT_EQ(host.enabled, c.enabled);
            EXPECT_EQ(bytes(c.answer), was);
        }
    }
    // Looks at the last dialog only, the one of the trader table's read-only case.
    EXPECT_EQ(ui().fileDialogs().last().filter, QStringLiteral("所有文件 (*.*)|*.*|Excel 文件(*.XLSX)|*.XLSX"));
}

// Without the right 查询 both exports must stop before the dialog, the window and the settlement
// list. The rights are replaced after SetUp has logged in, so the test counts on them being looked
// up when the export runs.
TEST_F(WorkbookExportsTest, BothRequireTheRightOfTheQueries) {
    data(QStringLiteral("Update Zhu Set Quan2Xian4 = '购进制单;' Where Zhu3Ming2 = '测试组'"));
    const QString path = templateFile(QStringLiteral("权限.xlsx"));
    const QByteArray was = bytes(path);
    using Export = void (*)(biz::DataSession&, dao::Database&, biz::WorkbookReportHost&);
    for (Export run : {Export(&paperStockPriceListExport), Export(&biz::TraderNetBalanceExport)}) {
        ui().clear();
        // Queued although it should not be used: an answer still pending after the run shows that
        // the export stopped before asking.
        ui().answerFile(path);
        host = RecordingHost();
        run(testsupport::session().data(), dataDb(), host);
        EXPECT_TRUE(ui().fileDialogs().isEmpty());
        EXPECT_TRUE(host.enabled.isEmpty());
        EXPECT_EQ(host.settlementBuilds, 0);
        EXPECT_EQ(ui().pendingAnswers(), 1);  // the file was never asked for
        ui().clear();
    }
    EXPECT_EQ(bytes(path), was);
}

}  // namespace
