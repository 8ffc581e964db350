/*
 * Builds the cumulative sales report from a small set of vouchers and compares it with text worked
 * out by hand. The fixture fills the class, customer, unit and voucher tables, and a configuration
 * names the regions, product groups and industrial goods that become rows and columns. Each report
 * test passes both to the builder, splits the returned text at its line breaks and looks at whole
 * lines. The cell helpers are tested first, because the expected rows are put together with them.
 * The last test reads the configuration from the settings instead, once with the rows empty and
 * once with them filled.
 */
#include "dao/dao.h"
#include "queries/cumulative_sales_report.h"
#include "runtime/datetime.h"
#include "tests/support/fresh_session.h"
#include "tests/support/task_fixture.h"

#include <QList>

using runtime::Variant;
using namespace biz::salesreport;

namespace {

TEST(SalesReportCells, FiguresFillTheirWidthsAndNamesTheirColumns) {
    struct Case {
        double figure;
        int width;
        const char* sales;       // first table
        const char* industrial;  // industrial row
    };
    // A figure gets three decimals, then is padded or cut to its width: 123456.75 becomes
    // 123456.750, ten characters, of which eight stay, so the last digits are dropped and not
    // rounded. Zero and negative figures are blank in the first table but printed in the
    // industrial row.
    const Case cases[] = {
        {12.5, 8, "12.500  ", "12.500  "},
        {123456.75, 8, "123456.7", "123456.7"},
        {1234567.5, 12, "1234567.500 ", "1234567.500 "},
        {0, 8, "        ", "0.000   "},
        {-3, 8, "        ", "-3.000  "},
        {30, 14, "30.000        ", "30.000        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        EXPECT_EQ(biz::salesFigureCell(c.figure, c.width), QString::fromUtf8(c.sales).left(c.width));
        EXPECT_EQ(biz::industrialFigureCell(c.figure, c.width), QString::fromUtf8(c.industrial).left(c.width));
    }
    // Names are trimmed and then filled to eight display columns. A Chinese character takes two,
    // so 远方 gets four blanks while 远方商行 is full already.
    EXPECT_EQ(biz::traderNameCell(QStringLiteral(" 远方 ")), QStringLiteral("远方    "));
    EXPECT_EQ(biz::traderNameCell(QStringLiteral("远方商行")), QStringLiteral("远方商行"));
    // The vertical bar counts two columns as well: 2 + 1 + 2 + 1 + 2 + 2 + 2 gives 12.
    EXPECT_EQ(biz::displayWidth(QStringLiteral("│ 品 种  │")), 12);
    // The rules must be as wide as the rows: 3 blanks, a bar, an 8-column name, fifteen cells of 8
    // and one of 12, each cell with a bar after it or before it, come to 3 + 2 + 8 + 120 + 12 + 17
    // bars less the first, at 2 each, which is 179.
    EXPECT_EQ(biz::displayWidth(kTop), 179);
    EXPECT_EQ(biz::displayWidth(kUnits), 179);
    // The industrial row has 3 blanks, a bar, a name of 10, nine cells of 8 and two of 14, with
    // eleven bars between and one at the end: 3 + 2 + 10 + 72 + 28 + 24 = 139.
    EXPECT_EQ(biz::displayWidth(kIndustrialTop), 139);
    EXPECT_EQ(biz::displayWidth(kIndustrialUnits), 139);
}

class SalesReportTest : public DatabaseTest {
protected:
    biz::SalesReportConfig config;
    // The report takes its days as serial numbers, so the date is converted once here and shared
    // by the tests.
    const double today = runtime::serialFromDate(QDate(2024, 5, 10));

    void SetUp() override {
        // The base set-up has to come first, since the inserts below need its open database.
        DatabaseTest::SetUp();
        config.regions = {QStringLiteral("东区"), QStringLiteral("西区")};
        // Seven product groups fill the first table's fourteen group cells, two cells to a group.
        // The class names must match the rows inserted below, because a configured class that is
        // missing stops the report.
        for (int g = 1; g <= 7; ++g)
            config.productGroups << biz::SalesReportEntry{QStringLiteral("类%1").arg(g), QStringLiteral("   产品%1  ").arg(g).leftJustified(14)};
        config.industrialTrader = QStringLiteral("工厂");
        for (int j = 1; j <= 3; ++j)
            config.industrialGoods << biz::SalesReportEntry{QStringLiteral("工%1").arg(j), QStringLiteral("工业品%1").arg(j).leftJustified(22)};
        // Goods belong to a class through its Index: the digits after the two letters of AA01X are
        // those of 类1, and those of AA92Z, used further down, are those of 工2.
        for (int g = 1; g <= 7; ++g)
            data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index]) Values (?, ?)"),
                 {QStringLiteral("类%1").arg(g), QStringLiteral("0%1").arg(g)});
        for (int j = 1; j <= 3; ++j)
            data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index]) Values (?, ?)"),
                 {QStringLiteral("工%1").arg(j), QStringLiteral("9%1").arg(j)});
        // The address in T25 holds the name of the region, which puts both customers under 东区 and
        // leaves 西区 with a total but no traders.
        data(QStringLiteral("Insert Into Ke4Shang1 (T24, T31, T25) Values ('K1', '远方', '东区一路')"));
        data(QStringLiteral("Insert Into Ke4Shang1 (T24, T31, T25) Values ('K2', '近邻商行', '东区二路')"));
        // T99 is the number of smallest units in one unit of these goods, here 12 pieces to a box.
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5, T17, T99) Values ('AA01X', '箱', 12)"));
        // K1 today: 2 boxes of 12 at 50; before the start: 5 pieces.
        voucher(QStringLiteral("PFD1"), QDate(2024, 5, 10), QStringLiteral("K1"), QStringLiteral("远方"));
        line(QStringLiteral("PFD1"), QStringLiteral("AA01X"), QStringLiteral("箱"), 2, 50);
        // This sale is dated before either start day the tests use, so its 5 pieces must never
        // show up in a figure.
        voucher(QStringLiteral("PFD2"), QDate(2024, 4, 1), QStringLiteral("K1"), QStringLiteral("远方"));
        line(QStringLiteral("PFD2"), QStringLiteral("AA01Y"), QStringLiteral("个"), 5, 1);
    }

    // Writes the head of a voucher, which carries the day and the customer. The goods are added by
    // line() under the same number.
    void voucher(const QString& number, const QDate& day, const QString& trader, const QString& name) {
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111, T49, T24, T31) Values (?, ?, ?, ?)"),
             {number, Variant::date(runtime::serialFromDate(day)), trader, name});
    }
    // Writes one goods line. The quantity is in the given unit and the price is for one such unit,
    // not for a piece.
    void line(const QString& number, const QString& goods, const QString& unit, double quantity, double price) {
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T17, T51, T61) Values (?, ?, ?, ?, ?)"),
             {number, goods, unit, quantity, price});
    }

    QString row(const QString& label, const QList<double>& figures) {
        QString text = QStringLiteral("   │") + label;
        // QList::value gives 0 past the end of the list, and a zero cell is blank, so an empty
        // list of figures yields a complete row without numbers. The sixteenth cell, the money, is
        // 12 wide and the others 8.
        for (int i = 0; i < 16; ++i) text += QStringLiteral("│") + biz::salesFigureCell(figures.value(i), i == 15 ? 12 : 8);
        return text + QStringLiteral("│");
    }
};

TEST_F(SalesReportTest, AFixtureReportLineByLine) {
    QStringList shown;
    // The period starts and ends on the same day, so only PFD1 counts.
    const QString text = biz::BuildCumulativeSalesReport(dataDb(), config, today, today, [&](const QString& t) { shown << t; });
    // The first fourteen cells are two for each group, then come all pieces and the money: 2 boxes
    // of 12 make 24 pieces, and 2 at 50 make 100.
    const QList<double> k1 = {24, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 100};
    QString caption = kCaptionStart;
    for (const biz::SalesReportEntry& e : config.productGroups) caption += e.caption + QStringLiteral("│");
    QString industrialCaption = kIndustrialCaptionStart;
    for (const biz::SalesReportEntry& e : config.industrialGoods) industrialCaption += e.caption + QStringLiteral("│");
    // No sale went to 工厂, so the industrial table closes straight after its units line, without a
    // trader row. The two empty entries at the end stand for the line breaks that finish the text.
    const QStringList expected = {
        QStringLiteral("   累计销售日报表"),
        QStringLiteral("            日期： 2024-05-10"),
        kTop,
        caption + kCaptionTotal,
        kRule,
        kUnits,
        kSeparator,
        row(QStringLiteral("远方    "), k1),
        kSeparator,
        row(QStringLiteral("近邻商行"), {}),
        kSeparator,
        row(QStringLiteral("东区合计"), k1),
        kSeparator,
        row(QStringLiteral("西区合计"), {}),
        kSeparator,
        row(QStringLiteral("总合计  "), k1),
        kClosing,
        kIndustrialTop,
        industrialCaption + kIndustrialCaptionTotal,
        kIndustrialRule,
        kIndustrialUnits,
        kIndustrialClosing,
        QString(),
        QStringLiteral("           本月产品累计销售：　非工业品 24.000    工业品 0.000"),
        QString(),
        QStringLiteral("           本月累计销售金额：　非工业品＋工业品　单位（元）：100.000 ＝ 100.000 ＋ 0.000"),
        QString(),
        QString(),
    };
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // A different number of lines ends the test here, as the loop below would otherwise read past
    // the end of expected.
    ASSERT_EQ(lines.size(), expected.size()) << text.toStdString();
    for (int i = 0; i < lines.size(); ++i) EXPECT_EQ(lines.at(i), expected.at(i)) << "line " << i;
    // The last text handed to the callback has to be the complete report, the same as the one
    // returned.
    EXPECT_EQ(shown.last(), text);
    EXPECT_GT(shown.size(), 5);  // the window shows the rows as they come

    // Refreshed without new vouchers: the same text.
    EXPECT_EQ(biz::BuildCumulativeSalesReport(dataDb(), config, today, today), text);
}

// A sale counts the smallest units the journal stored with it when it was booked: after the box
// of AA01X changes from 12 to 10 pieces, the 2 boxes sold (24 pieces in the journal) still count
// 24; a sale the journal does not hold yet counts what its unit holds now, as the journal will.
TEST_F(SalesReportTest, ASaleCountsTheSmallestUnitsStoredWithIt) {
    const struct {
        const char* when;
        QList<double> booked;  // the journal's rows of smallest units for PFD1's AA01X
        double perBox;         // what a box of AA01X holds now
        double counted;
    } cases[] = {
        {"booked at 12 a box, the box still 12", {24}, 12, 24},
        {"booked at 12 a box, the box now 10", {24}, 10, 24},
        {"booked in two lines of 12, the box now 10", {12, 12}, 10, 24},
        {"not booked yet, the box now 10", {}, 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // The cases share one database, so the journal rows of the case before must go or they
        // would be added to this one.
        data(QStringLiteral("Delete From Jie2Suan4_Menu"));
        for (const double booked : c.booked)
            data(QStringLiteral("Insert Into Jie2Suan4_Menu (T47, T5, T99) Values ('PFD1', 'AA01X', ?)"), {booked});
        // A row of another voucher and one without smallest units count nothing here.
        data(QStringLiteral("Insert Into Jie2Suan4_Menu (T47, T5, T99) Values ('PFD9', 'AA01X', 1000)"));
        data(QStringLiteral("Insert Into Jie2Suan4_Menu (T47, T5) Values ('PFD1', 'AA01Y')"));
        // Only the present size of the box changes; what the journal holds for PFD1 is left as
        // inserted.
        data(QStringLiteral("Update Ji4Liang2Gui1Ge2 Set T99 = ? Where T5 = 'AA01X' And T17 = '箱'"), {c.perBox});
        const QStringList lines = biz::BuildCumulativeSalesReport(dataDb(), config, today, today).split(QStringLiteral("\r\n"));
        // Only the pieces differ between the cases. With nothing booked they are 2 x 10 = 20, and
        // two booked rows add up to 12 + 12 = 24, while the money stays 2 x 50 = 100.
        const double q = c.counted;
        EXPECT_TRUE(lines.contains(row(QStringLiteral("远方    "), {q, q, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, q, 100})))
            << lines.filter(QStringLiteral("远方")).join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(SalesReportTest, IndustrialRowAndAMissingClassThatStopsTheReport) {
    voucher(QStringLiteral("PFD3"), QDate(2024, 5, 10), QStringLiteral("K9"), QStringLiteral("工厂"));
    // No unit row exists for 吨 of these goods, and the 3 is counted as it stands; the money is 3 x
    // 10 = 30.
    line(QStringLiteral("PFD3"), QStringLiteral("AA92Z"), QStringLiteral("吨"), 3, 10);
    // The start moves to the first of the month, which still leaves out PFD2 of 1 April.
    const double start = runtime::serialFromDate(QDate(2024, 5, 1));
    QStringList lines = biz::BuildCumulativeSalesReport(dataDb(), config, today, start).split(QStringLiteral("\r\n"));
    // This separator comes directly before the trader's row. It is looked up because its position
    // depends on how many rows the first table has.
    const int industrial = int(lines.indexOf(kIndustrialSeparator));
    ASSERT_GT(industrial, 0);
    // Each of the three goods has two quantity cells and a money cell, and the totals follow. The
    // sale fills the middle set, 工2, with 3, 3 and 30.
    EXPECT_EQ(lines.at(industrial + 1),
              QStringLiteral("   │ 工厂     │0.000   │0.000   │0.000   │3.000   │3.000   │30.000  │0.000   │0.000   │0.000   │"
                             "3.000         │30.000        │"));

    data(QStringLiteral("Delete From Shang1Pin3Fen1Lei4 Where Name = '类3'"));
    // Earlier messages are dropped so that the check below sees only those of the next build.
    ui().clear();
    lines = biz::BuildCumulativeSalesReport(dataDb(), config, today, start).split(QStringLiteral("\r\n"));
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("没有数据，导致退出")});
    EXPECT_EQ(lines.size(), 6);  // the title and the header lines stay
}

// What the settings rows do not give comes from the shop's own data: a new shop, whose rows are
// shipped empty, gets every trader in one region and its goods subclasses as the product groups,
// and the report runs whole with its sales; what the rows give is taken as given.
TEST_F(SalesReportTest, TheSettingsLeftEmptyAreReadFromTheShopsOwnData) {
    // Joins class and caption into one string, so that a whole list is compared at once and a
    // failure prints both.
    const auto names = [](const QList<biz::SalesReportEntry>& list) {
        QStringList n;
        for (const biz::SalesReportEntry& e : list) n << e.className + QLatin1Char('|') + e.caption;
        return n;
    };
    // An unused place keeps a blank caption as wide as the cells beneath it. A group spans two
    // cells of 8 and the bar between them, 18 columns; industrial goods span three cells and two
    // bars, 24 + 4 = 28.
    const QString unusedGroup = QStringLiteral("|") + QString(18, QLatin1Char(' '));
    const QString unusedGoods = QStringLiteral("|") + QString(28, QLatin1Char(' '));
    // Two subclasses under a top class (the goods AA01X is of the first); the fixture's other
    // classes are top classes.
    data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index], Index_ID) Values ('饮料', '01', 1)"));
    data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index], Index_ID) Values ('糖果', '02', 1)"));
    // K3 has no address and so fits no named region; it gets its row below because the single
    // region takes in every trader.
    data(QStringLiteral("Insert Into Ke4Shang1 (T24, T31) Values ('K3', '无址')"));

    biz::SalesReportConfig read = biz::ReadSalesReportConfig(testsupport::session().data());
    EXPECT_EQ(read.regions, QStringList{QString()});
    // Captions made from a class name spread its characters over the width: 5 + 2 + 4 + 2 + 5 = 18
    // columns for 饮料.
    QStringList groups{QStringLiteral("饮料|     饮    料     "), QStringLiteral("糖果|     糖    果     ")};
    while (groups.size() < 7) groups << unusedGroup;
    EXPECT_EQ(names(read.productGroups), groups);
    EXPECT_EQ(read.industrialTrader, QString());
    EXPECT_EQ(names(read.industrialGoods), QStringList(3, unusedGoods));

    ui().clear();
    const QStringList lines = biz::BuildCumulativeSalesReport(dataDb(), read, today, today).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('|')).toStdString();
    const QList<double> k1 = {24, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 100};
    for (const QString& line : {row(QStringLiteral("远方    "), k1), row(QStringLiteral("近邻商行"), {}), row(QStringLiteral("无址    "), {}),
                                row(QStringLiteral("全部合计"), k1), row(QStringLiteral("总合计  "), k1)})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("           本月产品累计销售：　非工业品 24.000    工业品 0.000")));
    EXPECT_EQ(lines.filter(QStringLiteral("合计")).size(), 2);  // one region and the grand total

    // Entries are divided by semicolons, and a bar divides a class from its caption. 类2 comes
    // without a bar, so its caption is made from the name, while the one given for 饮料 is kept with
    // its blanks.
    putSetting(biz::kSalesReportSection, QStringLiteral("SalesDailyReportRegions"), QStringLiteral("东区;西区"));
    putSetting(biz::kSalesReportSection, QStringLiteral("SalesDailyReportProductGroups"), QStringLiteral("饮料|  饮品  ;类2"));
    putSetting(biz::kSalesReportSection, QStringLiteral("SalesDailyReportIndustrialTrader"), QStringLiteral("工厂"));
    putSetting(biz::kSalesReportSection, QStringLiteral("SalesDailyReportIndustrialGoods"), QStringLiteral("工1"));
    read = biz::ReadSalesReportConfig(testsupport::session().data());
    // The extra brackets are needed: the preprocessor would take the commas inside the braces for
    // further macro arguments.
    EXPECT_EQ(read.regions, (QStringList{QStringLiteral("东区"), QStringLiteral("西区")}));
    groups = QStringList{QStringLiteral("饮料|  饮品  "), QStringLiteral("类2|     类     2     ")};
    while (groups.size() < 7) groups << unusedGroup;
    EXPECT_EQ(names(read.productGroups), groups);
    EXPECT_EQ(read.industrialTrader, QStringLiteral("工厂"));
    EXPECT_EQ(names(read.industrialGoods),
              (QStringList{QStringLiteral("工1|        工        1         "), unusedGoods, unusedGoods}));
}

}  // namespace
