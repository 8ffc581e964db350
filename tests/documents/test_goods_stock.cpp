// Goods stock totals over the storage places, the full and single recompute, and the stock
// warning of a sale.

#include "dao/testing/statement_faults.h"
#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/support/property_rows.h"
#include "documents/doc_db.h"
#include "documents/goods_stock.h"
#include "documents/goods_stock_totals.h"
#include "runtime/functions.h"
#include "tests/support/database_fixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Checks how the stock of a goods item is added up over the storage places and what is done with
// the sum. Huo4Wei4 lists the places, each place has its own table of codes and quantities, and
// the first row of a code in each table counts. The sum is then returned, written to T55 of the
// goods record, shown in the property bar or weighed against the limits for a warning. The fixture
// stores totals that do not match the places, so a recompute, or the lack of one, can be seen.
// Missing tables and injected statement faults cover the error paths.
dao::Database& business() { return *testsupport::session().data().businessDatabase(); }

using runtime::Variant;

// Spelt out here and not taken from the program, so a change of the wording shows up in the retry
// test.
const QString kBusy = QStringLiteral("数据库被占用，稍候请按确定重新尝试。");

class StockTest : public DatabaseTest {
protected:
    // A1 lies in two places, 5 and 7, and so adds up to 12. A2, O'Brien and B1 are in stock
    // without a goods record, while A3 has a record but no stock.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        // The places come first, because stock() inserts into the tables that place() creates.
        for (int n = 1; n <= 3; ++n) place(n);
        stock(1, "A1", 5);
        stock(2, "A1", 7);
        stock(1, "A2", 3);
        stock(1, "A2", 4);  // a second row of one code in one place does not count
        stock(3, "O'Brien", 2);
        stock(2, "B1", -5);
        // The stored totals are wrong on purpose: 99 stands against a true 12, and the 4 of A3
        // against 0.
        goods("A1", 99);
        goods("A3", 4);
    }

    // With withTable false the place is listed but its stock table does not exist, which makes
    // sums over the places fail.
    void place(int n, bool withTable = true) {
        data(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(%1,'ID%1','仓%1')").arg(n));
        if (withTable) data(QStringLiteral("Create Table Huo4Wei4_ID%1 (T5 Char(50), T10 Char(50), T55 Double)").arg(n));
    }
    // The first arg fills in the place number and the second the quantity. Nothing is merged: a
    // second call for the same place and code adds a second row.
    void stock(int n, const char* code, double quantity) {
        data(QStringLiteral("Insert Into Huo4Wei4_ID%1 (T5,T55) Values(?,%2)").arg(n).arg(dao::SqlNumber(quantity)),
             {QString::fromUtf8(code)});
    }
    // The upper limit goes to T23 and the lower to T42. A limit left out is stored as Null, which
    // is not the same as 0: a lower limit of 0 can cause a warning of its own, as the warning test
    // shows.
    void goods(const char* code, double total, std::optional<double> upper = {}, std::optional<double> lower = {}) {
        data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T55,T23,T42) Values(?,'品',%1,%2,%3)")
                 .arg(dao::SqlNumber(total), upper ? dao::SqlNumber(*upper) : QStringLiteral("Null"),
                      lower ? dao::SqlNumber(*lower) : QStringLiteral("Null")),
             {QString::fromUtf8(code)});
    }
    // Gives one text for each goods record, such as A1=12, in the order of the codes, so a single
    // comparison covers the changed and the untouched totals.
    QStringList totals() {
        QStringList t;
        for (const QStringList& row : testsupport::queryRows(dataDb(), QStringLiteral("Select T5,T55 From Shang1Pin3 Order By T5")))
            t << row.join(QLatin1Char('='));
        return t;
    }
};

}  // namespace

TEST_F(StockTest, TotalsOverThePlaces) {
    struct Case {
        const char* code;
        double sum;
        double known;  // SumKnownGoodsStock: only goods items, with the code as given
    } cases[] = {
        {"A1", 12, 12},
        {" A1 ", 12, 0},  // SumGoodsStock trims the code, SumKnownGoodsStock does not find it
        {"a1", 12, 12},   // the database compares codes without regard to case
        {"A2", 3, 0},     // only the first row of a place counts; A2 is no goods item
        {"A3", 0, 0},     // a goods item that no place holds
        {"O'Brien", 2, 0},
        {"B1", -5, 0},
        {"Z9", 0, 0},
    };
    // The map is keyed by GoodsStockKey, not by the code as typed, so a lookup has to pass its
    // code through the same function; that is how " A1 " and "a1" both find 12.
    const QHash<QString, runtime::Variant> all = biz::SumAllGoodsStock(business());
    for (const Case& c : cases) {
        EXPECT_EQ(biz::SumGoodsStock(testsupport::session().documents().placeLookupCache(), business(), QString::fromUtf8(c.code)), c.sum) << c.code;
        // All codes at once give each code the same total.
        const auto total = all.constFind(biz::GoodsStockKey(QString::fromUtf8(c.code)));
        // A code that no place holds may have no entry at all. The test reads that as 0, which is
        // what the single lookup returns for it.
        EXPECT_EQ(total == all.constEnd() ? 0.0 : total->toDouble(), c.sum) << c.code;
        EXPECT_EQ(biz::SumKnownGoodsStock(testsupport::session().documents().placeLookupCache(), business(), QString::fromUtf8(c.code)), c.known) << c.code;
    }
    EXPECT_EQ(ui().pointer(), platform::Pointer::Default);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(StockTest, TotalsOfTheGoodsAskedHoldThoseGoodsAlone) {
    // Asked as a report's rows spell them: another case, blanks around, a code no place holds.
    const QHash<QString, runtime::Variant> some =
        biz::SumGoodsStockOf(business(), {QStringLiteral("a1"), QStringLiteral(" A2 "), QStringLiteral("Z9"), QStringLiteral("O'Brien")});
    const QHash<QString, runtime::Variant> all = biz::SumAllGoodsStock(business());
    for (const char* code : {"A1", "A2", "O'Brien"}) {
        const QString key = biz::GoodsStockKey(QString::fromUtf8(code));
        ASSERT_TRUE(some.contains(key)) << code;
        EXPECT_EQ(some.value(key).toDouble(), all.value(key).toDouble()) << code;
    }
    // A code without stock is left out and not entered with 0, so a caller must be ready for a
    // missing key.
    EXPECT_FALSE(some.contains(biz::GoodsStockKey(QStringLiteral("Z9"))));
    EXPECT_FALSE(some.contains(biz::GoodsStockKey(QStringLiteral("B1"))));  // held, not asked
    // An empty list asks for nothing; it does not mean all goods.
    EXPECT_TRUE(biz::SumGoodsStockOf(business(), {}).isEmpty());
}

TEST_F(StockTest, TotalsMeetEachSpellingOfACodeInEveryPlace) {
    // One code spelt three ways over the places, twice in the third (only its first row counts);
    // another code with the same digits, held but not asked.
    stock(1, "m7", 1);
    stock(2, "M7 ", 2);
    stock(3, "M7", 4);
    // This row must be ignored. M7 adds up to 1 + 2 + 4 = 7, and would be 15 if the second
    // spelling in the third place counted as a code of its own.
    stock(3, "m7", 8);
    stock(1, "N7", 3);
    stock(2, "n7 ", 5);
    const QHash<QString, runtime::Variant> all = biz::SumAllGoodsStock(business());
    const QHash<QString, runtime::Variant> some = biz::SumGoodsStockOf(business(), {QStringLiteral("m7"), QStringLiteral("A1")});
    struct Case {
        const char* code;
        double all;
        std::optional<double> some;  // none: not asked, not there
    } cases[] = {{"M7", 7, 7}, {"N7", 8, {}}, {"A1", 12, 12}, {"A2", 3, {}}};
    for (const Case& c : cases) {
        const QString key = biz::GoodsStockKey(QString::fromUtf8(c.code));
        EXPECT_EQ(all.value(key).toDouble(), c.all) << c.code;
        // For N7 and A2 the key itself must be missing, because a total of 0 would hide that they
        // were never asked for.
        EXPECT_EQ(some.contains(key), c.some.has_value()) << c.code;
        if (c.some) {
            EXPECT_EQ(some.value(key).toDouble(), *c.some) << c.code;
        }
    }
}

TEST_F(StockTest, TotalsReportAMissingPlaceTableOrAnEmptyQuantityToTheCaller) {
    // The single lookup with its cache and database filled in. GoodsStockTotals takes it as the
    // way to find a code that its own totals cannot answer.
    const auto sumGoodsStock = [](const QString& code) {
        return biz::SumGoodsStock(testsupport::session().documents().placeLookupCache(), business(), code);
    };
    // The row names no quantity, so T55 is Null. That must surface as an error, since counting it
    // as 0 would pass off an unknown stock as a real total.
    data(QStringLiteral("Insert Into Huo4Wei4_ID2 (T5) Values('C1')"));
    try {
        biz::SumGoodsStock(testsupport::session().documents().placeLookupCache(), business(), QStringLiteral("C1"));
        FAIL() << "an empty quantity has no total";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 94);
    }
    try {
        // The conversion to a number belongs to the tried expression, so the error may come from
        // building the totals or from reading this one value.
        biz::SumAllGoodsStock(business()).value(biz::GoodsStockKey(QStringLiteral("C1"))).toDouble();
        FAIL() << "an empty quantity has no total";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 94);
    }
    // Only a code asked meets its empty quantity.
    EXPECT_THROW(biz::SumGoodsStockOf(business(), {QStringLiteral("C1")}).value(biz::GoodsStockKey(QStringLiteral("C1"))).toDouble(),
                 runtime::RuntimeError);
    EXPECT_EQ(biz::SumGoodsStockOf(business(), {QStringLiteral("A1")}).value(biz::GoodsStockKey(QStringLiteral("A1"))).toDouble(), 12);
    // The totals read at once leave such a code to its own lookup, which meets the error.
    EXPECT_THROW(biz::GoodsStockTotals(testsupport::session().data(), sumGoodsStock).of(QStringLiteral("C1")), runtime::RuntimeError);
    // From here on the sums fail, even that of A1, which was still 12 a moment ago. The steps that
    // need readable places therefore have to stand above this line.
    place(9, false);
    try {
        biz::SumGoodsStock(testsupport::session().documents().placeLookupCache(), business(), QStringLiteral("A1"));
        FAIL() << "a place without its stock table";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3078);
    }
    EXPECT_THROW(biz::SumAllGoodsStock(business()), dao::DaoError);
    EXPECT_THROW(biz::SumGoodsStockOf(business(), {QStringLiteral("A1")}), dao::DaoError);
    // A place that cannot be read leaves every code to its own lookup.
    const biz::GoodsStockTotals totals(testsupport::session().data(), sumGoodsStock);
    // The object was built without an error although one place cannot be read. The failure appears
    // only when a total is asked for and the single lookup meets the same missing table.
    EXPECT_THROW(totals.of(QStringLiteral("A1")), dao::DaoError);
}

TEST_F(StockTest, FullRecomputeWritesEveryGoodsTotal) {
    // A goods item with two rows in one place (3, then 4): only the first counts.
    goods("A2", 50);
    // An empty code asks for all goods. A1 goes from 99 to 12, A2 from 50 to 3 and A3 from 4 to 0;
    // codes in stock without a goods record get none.
    biz::RecalcGoodsStock(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), testsupport::session().workspace().propertyBar(), QString());
    EXPECT_EQ(totals(), (QStringList{QStringLiteral("A1=12"), QStringLiteral("A2=3"), QStringLiteral("A3=0")}));
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(ui().pointer(), platform::Pointer::Default);
}

TEST_F(StockTest, RecomputeWithACodeShowsTheTotalInTheBarOnly) {
    const QString caption = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T55"));
    ASSERT_FALSE(caption.isEmpty());
    const QString code = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T5"));
    // The caption stands in the bar twice, with another line between, to show that each line of
    // that name is filled and the code line is left alone.
    testsupport::setBarLines({{caption, QString()}, {code, QString()}, {caption, QString()}});
    biz::RecalcGoodsStock(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), testsupport::session().workspace().propertyBar(), QStringLiteral("A1"));
    EXPECT_EQ(testsupport::barLines(), (QStringList{caption + QStringLiteral("=12"), code + QLatin1Char('='),
                                                    caption + QStringLiteral("=12")}));
    EXPECT_EQ(totals(), (QStringList{QStringLiteral("A1=99"), QStringLiteral("A3=4")}));
    biz::RecalcGoodsStock(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), testsupport::session().workspace().propertyBar(), QStringLiteral("Z9"));  // no goods item: nothing to show, no error
    // The 12 of the call before is still there, so an unknown code does not clear the bar.
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().valueAt(0), QStringLiteral("12"));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(StockTest, RecomputeEndsAfterAnErrorNoRetryMends) {
    place(9, false);
    biz::RecalcGoodsStock(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), testsupport::session().workspace().propertyBar(), QString());
    // One message only, so this error is not retried. The recompute also returns normally, and the
    // caller learns of the failure only through the message.
    EXPECT_EQ(testsupport::firstLines(ui().messageTexts()), QStringList{QStringLiteral("GoSub_88  3078")});
    EXPECT_EQ(totals(), (QStringList{QStringLiteral("A1=99"), QStringLiteral("A3=4")}));
    EXPECT_FALSE(ui().ended());
    EXPECT_EQ(ui().pointer(), platform::Pointer::Default);
}

// However long the database stays busy, the recompute waits with the busy message and runs
// through once it is free.
TEST_F(StockTest, RecomputeRetriesABusyDatabaseUntilItIsFree) {
    // Each failed try shows one busy message, so two faults give two messages and the third try
    // writes the totals.
    dao::testing::failNextStatement(testsupport::session().dao(), 3262, 2);
    biz::RecalcGoodsStock(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), testsupport::session().workspace().propertyBar(), QString());
    EXPECT_EQ(ui().messageTexts(), (QStringList{kBusy, kBusy}));
    EXPECT_EQ(totals(), (QStringList{QStringLiteral("A1=12"), QStringLiteral("A3=0")}));

    ui().clear();
    // Another error number that counts as busy, this time six in a row, to show that the retries
    // do not stop after the first few.
    dao::testing::failNextStatement(testsupport::session().dao(), 3008, 6);
    biz::RecalcGoodsStock(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), testsupport::session().workspace().propertyBar(), QString());
    EXPECT_EQ(ui().messageTexts(), QStringList(6, kBusy));
    EXPECT_EQ(totals(), (QStringList{QStringLiteral("A1=12"), QStringLiteral("A3=0")}));
    EXPECT_FALSE(ui().ended());
}

// What is left after the sale decides: 10 less 2.5 is 7.5, below the lower limit of 8, although 10
// was not. With no limits, a rest of 0 already gives the negative-stock text. Only one message
// appears, and the order matters: 30 less 15 is above the upper limit 10 and below the lower limit
// 20, and the upper one is reported; 5 less 10 with a lower limit of 0 reports the limit, not the
// negative stock.
TEST_F(StockTest, StockWarningRules) {
    putSetting(QStringLiteral("系统参数"), QStringLiteral("商品产生 0 库存时提示"), QStringLiteral("1"));
    const QString head = QStringLiteral("库存预警：商品“ W1 ”");
    struct Case {
        std::optional<double> upper, lower;
        double stock, sold;
        QString expected;  // empty: no warning
    } cases[] = {
        {100, {}, 200, 50, head + QStringLiteral("库存数量大于库存上限，库存量为 200，此次销售数量为 50，库存上限被设定为 100")},
        {{}, {}, 5, 5, head + QStringLiteral("已经产生负库存，库存量为 5，此次销售数量为 5。")},
        {{}, {}, 5, 8, head + QStringLiteral("已经产生负库存，库存量为 5，此次销售数量为 8。")},
        {{}, 0, 5, 10, head + QStringLiteral("库存数量小于库存下限，库存量为 5，此次销售数量为 10，库存下限被设定为 0")},
        {10, 20, 30, 15, head + QStringLiteral("库存数量大于库存上限，库存量为 30，此次销售数量为 15，库存上限被设定为 10")},
        {{}, 8, 10, 2.5, head + QStringLiteral("库存数量小于库存下限，库存量为 10，此次销售数量为 2.5，库存下限被设定为 8")},
        {{}, {}, 10, 3, QString()},
        {50, 1, 10, 3, QString()},
    };
    for (const Case& c : cases) {
        data(QStringLiteral("Delete From Shang1Pin3 Where T5 = 'W1'"));
        // The old stock row has to go as well. Only the first row of a code in a place counts, so
        // a leftover would hide the quantity of the next case.
        data(QStringLiteral("Delete From Huo4Wei4_ID1 Where T5 = 'W1'"));
        goods("W1", 999, c.upper, c.lower);  // a stale total: the warning recomputes it
        stock(1, "W1", c.stock);
        ui().clear();
        biz::StockWarning(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), QStringLiteral("W1"), c.sold);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(ui().messages().size(), 1) << c.expected.toStdString();
            EXPECT_EQ(ui().lastMessage().text, c.expected);
            // The message has only an OK button: it informs the user and offers no way to stop the
            // sale.
            EXPECT_EQ(ui().lastMessage().buttons, platform::vbOKOnly);
        }
    }
}

// Selling 1000 of an item with 12 in stock would surely warn if the setting were on. The stored 99
// shows that the total is not even refreshed.
TEST_F(StockTest, StockWarningOffNeitherRecomputesNorWarns) {
    putSetting(QStringLiteral("系统参数"), QStringLiteral("商品产生 0 库存时提示"), QStringLiteral("0"));
    biz::StockWarning(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), QStringLiteral("A1"), 1000);
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(totals(), (QStringList{QStringLiteral("A1=99"), QStringLiteral("A3=4")}));
}

TEST_F(StockTest, StockWarningRecomputesItsGoodsItemAsTheFullRecomputeWould) {
    putSetting(QStringLiteral("系统参数"), QStringLiteral("商品产生 0 库存时提示"), QStringLiteral("1"));
    goods("a1 ", 50);  // the same code as the database compares codes: a second row of the item
    biz::StockWarning(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), QStringLiteral("A1"), 1);
    const QStringList one = totals();
    // Both records of the item receive 12, while A3 keeps its wrong 4, because the warning
    // recomputes only the item being sold. The full recompute that follows sets A3 to 0 and
    // changes nothing for the other two.
    EXPECT_EQ(one, (QStringList{QStringLiteral("A1=12"), QStringLiteral("a1 =12"), QStringLiteral("A3=4")}));
    biz::RecalcGoodsStock(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), testsupport::session().workspace().propertyBar(), QString());
    EXPECT_EQ(totals(), (QStringList{QStringLiteral("A1=12"), QStringLiteral("a1 =12"), QStringLiteral("A3=0")}));

    // Its errors are handled as the full recompute handles them: told once, nothing written.
    data(QStringLiteral("Update Shang1Pin3 Set T55 = 99 Where T5 = 'A1'"));
    place(9, false);
    ui().clear();
    biz::StockWarning(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), QStringLiteral("A1"), 1);
    EXPECT_EQ(testsupport::firstLine(ui().messageTexts().value(0)), QStringLiteral("GoSub_88  3078"));
    // The 99 put back just before is still there, so a place that cannot be read leaves the old
    // total and no partial sum.
    EXPECT_EQ(totals().value(0), QStringLiteral("A1=99"));
}

// Here the error reaches the caller as an exception, whereas RecalcGoodsStock passes over the same
// unknown code in silence. The setting must be on, since the warning does nothing otherwise.
TEST_F(StockTest, StockWarningOfACodeThatIsNoGoodsItemIsTheCallersError) {
    putSetting(QStringLiteral("系统参数"), QStringLiteral("商品产生 0 库存时提示"), QStringLiteral("1"));
    EXPECT_THROW(biz::StockWarning(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), QStringLiteral("Z9"), 1), dao::DaoError);
}
