// The checks of the sales kinds (counter retail, wholesale voucher): one chain, a table of the
// two kinds where they differ, and the till's payment, the voucher discount and the unit prices
// with their figures.

#include "data/options.h"
#include "documents/sales_checks.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"

using namespace biz;

namespace {

struct Kind {
    const char* name;
    const char* key;
};
const Kind kRetail{"柜台零售", "LSD00000042"};
const Kind kWholesale{"批发制单", "PFD00000042"};
const Kind kKinds[] = {kRetail, kWholesale};

class SalesCheckTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        // A goods item of retail price 3, sale prices 10 and 11.7, sold by the piece, the dozen
        // (12, 2 added to the price), the case (12, nothing added) and a pack whose formula names
        // a unit the item does not have.
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T61,T60,T15,T52,T51) "
                            "Values('G003','垫圈','6903','个','个、',0.17,10,11.7,3,95,1)"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G003','垫圈','个',1,0,'个、','1')"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G003','垫圈','打',12,2,'打、','12')"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G003','垫圈','箱',12,0,'箱、','12')"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G003','垫圈','包',5,0,'包、','袋*5')"));
    }
    void start(const Kind& k) {
        startTask(QString::fromUtf8(k.name), QString::fromUtf8(k.key));
        ui().clear();
        testsupport::session().workspace().propertyBar().setMessage(QString());
    }
    // Commits `text` in the row of `caption` with a list editor that offered `items`.
    checktest::Outcome commitListed(const QString& caption, const QString& text, const QStringList& items) {
        return commitOffering(caption, text, items);
    }
    QString layout(const char* column) {
        QString value;
        DShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("促销员"), QString::fromLatin1(column), value);
        return value;
    }
    QString source(const char* caption) {
        QString value;
        readListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QString::fromUtf8(caption), value);
        return value;
    }
};

}  // namespace

TEST_F(SalesCheckTest, PlaceGoodsAndKnownBarcodeAreTheSameInBothKinds) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        start(k);
        // A place narrows both goods lists to its stock; a refused one, silently, widens them again.
        EXPECT_EQ(commitListed(QStringLiteral("货位"), QStringLiteral("老李's 库"), {QStringLiteral("一号库"), QStringLiteral("老李's 库")}).reject, 0);
        EXPECT_EQ(source("商品编号"), QStringLiteral("Huo4Wei4_2"));
        EXPECT_EQ(source("商品名称"), QStringLiteral("Huo4Wei4_2"));
        EXPECT_EQ(commitListed(QStringLiteral("货位"), QStringLiteral("三号库"), {QStringLiteral("一号库")}).reject, -1);
        EXPECT_EQ(message(), QString());
        EXPECT_EQ(source("商品编号"), QStringLiteral("Shang1Pin3"));
        EXPECT_EQ(ui().beeps(), 0);

        // Goods by code: only a listed one, refilling the line; the place stays.
        fillBar({{"货位", "一号库"}});
        EXPECT_EQ(commitListed(QStringLiteral("商品编号"), QStringLiteral("G009"), {QStringLiteral("G001"), QStringLiteral("G003")}).reject, -1);
        EXPECT_EQ(message(), QStringLiteral("错误！商品编号非法，请重新录入。"));
        EXPECT_EQ(commitListed(QStringLiteral("商品编号"), QStringLiteral("G003"), {QStringLiteral("G001"), QStringLiteral("G003")}).reject, 0);
        EXPECT_EQ(at("商品名称"), QStringLiteral("垫圈"));
        EXPECT_EQ(at("计量单位"), QStringLiteral("个"));
        EXPECT_EQ(atCode("T16"), QStringLiteral("6903"));
        EXPECT_EQ(at("货位"), QStringLiteral("一号库"));
        if (QString::fromUtf8(k.name) == kRetail.name) {
            EXPECT_EQ(at("零售价"), QStringLiteral("3"));
            EXPECT_EQ(atCode("T52"), QStringLiteral("95"));
        } else {
            EXPECT_EQ(at("售价"), QStringLiteral("10"));
            EXPECT_EQ(at("含税售价"), QStringLiteral("11.7"));
            EXPECT_EQ(at("税率"), QStringLiteral("0.17"));
        }

        // A known barcode from the reader refills from the goods item carrying it; an unknown one
        // beeps and the row gets its old text back.
        auto out = commitCode("T16", QStringLiteral("6901"), Editor::Reader);
        EXPECT_EQ(out.reject, 0);
        EXPECT_EQ(at("商品编号"), QStringLiteral("G001"));
        EXPECT_EQ(at("商品名称"), QStringLiteral("螺丝钉"));
        out = commitCode("T16", QStringLiteral("7777"), Editor::Reader);
        EXPECT_EQ(out.reject, -1);
        EXPECT_EQ(message(), QStringLiteral("错误！资料库中没有发现使用此条码的商品"));
        EXPECT_EQ(atCode("T16"), QStringLiteral("6901"));
        EXPECT_EQ(at("商品编号"), QStringLiteral("G001"));
        // The filler an added line leaves in an empty optional row is no barcode.
        EXPECT_EQ(commitCode("T16", QStringLiteral("\r"), Editor::Reader).reject, -1);
        EXPECT_EQ(ui().beeps(), 2);
    }
}

TEST_F(SalesCheckTest, QuantityPerKind) {
    struct Case {
        const Kind* kind;
        const char* typed;
        qint16 reject;
        const char* shown;
        const char* message;
    };
    const Case cases[] = {
        {&kRetail, "0", -1, "1", "错误！销售数量不能为零，请重新录入。"},
        {&kRetail, "abc", -1, "1", "错误！销售数量不能为零，请重新录入。"},
        {&kRetail, "-2", 0, "-2", ""},
        {&kRetail, "3.50", 0, "3.5", ""},
        {&kWholesale, "0", -1, "1", "错误！销售数量不能为负值或零，请重新录入。"},
        {&kWholesale, "-1", -1, "1", "错误！销售数量不能为负值或零，请重新录入。"},
        {&kWholesale, "3.50", 0, "3.5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind->name) + " " + c.typed);
        start(*c.kind);
        fillBar({{"商品编号", "G003"}, {"计量单位", "打"}, {"销售数量", "1"}});
        const auto out = commit("销售数量", QString::fromUtf8(c.typed));
        EXPECT_EQ(out.reject, c.reject);
        EXPECT_EQ(at("销售数量"), QString::fromUtf8(c.shown));
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui().beeps(), 0);
    }
}

TEST_F(SalesCheckTest, QuantityAsksTheStockWarningInSmallestUnits) {
    data(QStringLiteral("Create Table Huo4Wei4_1 (T5 Char(50), T10 Char(50), T55 Double)"));
    data(QStringLiteral("Create Table Huo4Wei4_2 (T5 Char(50), T10 Char(50), T55 Double)"));
    data(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T55) Values('G003',30)"));
    data(QStringLiteral("Insert Into Huo4Wei4_2 (T5,T55) Values('G003',20)"));
    options(testsupport::session().data()).stockWarning = true;
    start(kRetail);
    fillBar({{"商品编号", "G003"}, {"计量单位", "打"}});
    EXPECT_EQ(commit("销售数量", QStringLiteral("3.50")).reject, 0);
    options(testsupport::session().data()).stockWarning = false;
    // 50 pieces in stock, 3.5 dozen are 42 pieces: 8 left, above the upper limit of 0.
    ASSERT_EQ(ui().messages().size(), 1) << ui().messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(ui().lastMessage().text.contains(QStringLiteral("库存量为 50，此次销售数量为 42"))) << ui().lastMessage().text.toStdString();
    EXPECT_EQ(at("销售数量"), QStringLiteral("3.5"));
}

TEST_F(SalesCheckTest, PaymentAtTheTill) {
    struct Case {
        const char* due;
        const char* received;
        qint16 reject;
        const char* shown;
        const char* message;
        int beeps;
    };
    const Case cases[] = {
        {"37.5", "50", 0, "50", "找零： 12.5", 0},
        {"37.5", "37.5", 0, "37.5", "找零： 0", 0},
        {"37.5", "30", -1, "", "不够支付此次 应付款。", 1},  // the row is left empty
        {"37.5", "0", -1, "40", "错误！实收金额不能为零，请重新录入。", 0},
        {"19.9", "20", 0, "20", "找零： 0.1", 0},
        {"37.5", "050.00", 0, "50", "找零： 12.5", 0},
        // Short by less than the smallest coin is still short; the change is shown to the coin.
        {"37.50004", "37.5", -1, "", "不够支付此次 应付款。", 1},
        {"37.5", "37.49999", -1, "", "不够支付此次 应付款。", 1},
        {"37.5", "37.50004", 0, "37.50004", "找零： 0", 0},
        {"37.50004", "37.5001", 0, "37.5001", "找零： 0.0001", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.due) + " / " + c.received);
        start(kRetail);
        fillBar({{"应收金额", c.due}, {"实收金额", "40"}});
        const auto out = commit("实收金额", QString::fromUtf8(c.received));
        EXPECT_EQ(out.reject, c.reject);
        EXPECT_EQ(at("实收金额"), QString::fromUtf8(c.shown));
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui().beeps(), c.beeps);
    }
    // The wholesale voucher has no such row.
    start(kWholesale);
    EXPECT_EQ(rowOf(QStringLiteral("实收金额")), -1);
}

TEST_F(SalesCheckTest, DiscountIsTheLinesAtTheTillAndTheVouchersInWholesale) {
    const QString discount = FieldCaption(testsupport::session().data(), QStringLiteral("T52"));
    const QString net = FieldCaption(testsupport::session().data(), QStringLiteral("T71"));
    const QString gross = FieldCaption(testsupport::session().data(), QStringLiteral("T73"));
    start(kWholesale);
    put(net, QStringLiteral("1000"));
    put(gross, QStringLiteral("1170"));
    put(discount, QStringLiteral("100"));
    struct Step {
        const char* typed;
        qint16 reject;
        const char* net;
        const char* gross;
    };
    const Step steps[] = {
        {"90", 0, "900", "1053"}, {"80", 0, "800", "936"}, {"0", -1, "800", "936"}, {"100.5", -1, "800", "936"}, {"100", 0, "1000", "1170"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        testsupport::session().workspace().propertyBar().setMessage(QString());
        EXPECT_EQ(commitRow(rowOf(discount), QString::fromUtf8(s.typed)).reject, s.reject);
        EXPECT_EQ(get(net), QString::fromUtf8(s.net));
        EXPECT_EQ(get(gross), QString::fromUtf8(s.gross));
        EXPECT_EQ(message(), s.reject ? QStringLiteral("错误！扣率不能大于100或小于或等于0，请重新录入。") : QString());
    }
    // No previous discount: the new one stands, the totals as they were.
    put(discount, QString());
    EXPECT_EQ(commitRow(rowOf(discount), QStringLiteral("90")).reject, 0);
    EXPECT_EQ(get(discount), QStringLiteral("90"));
    EXPECT_EQ(get(net), QStringLiteral("1000"));
    EXPECT_EQ(get(gross), QStringLiteral("1170"));

    // At the till the discount is the line's: checked, nothing recomputed.
    start(kRetail);
    fillBar({{"零售价", "3"}, {"销售数量", "2"}, {"应收金额", "6"}});
    put(discount, QStringLiteral("100"));
    EXPECT_EQ(commitRow(rowOf(discount), QStringLiteral("90.0")).reject, 0);
    EXPECT_EQ(get(discount), QStringLiteral("90"));
    EXPECT_EQ(at("零售价"), QStringLiteral("3"));
    EXPECT_EQ(at("应收金额"), QStringLiteral("6"));
    EXPECT_EQ(commitRow(rowOf(discount), QStringLiteral("0")).reject, -1);
    EXPECT_EQ(get(discount), QStringLiteral("90"));
}

TEST_F(SalesCheckTest, UnitPricesPerKind) {
    const QStringList units = {QStringLiteral("个"), QStringLiteral("打"), QStringLiteral("箱"), QStringLiteral("包")};
    // Retail: factor 12 and 2 added on 3 gives 60.
    start(kRetail);
    fillBar({{"商品编号", "G003"}, {"零售价", "3"}});
    EXPECT_EQ(commitListed(QStringLiteral("计量单位"), QStringLiteral("打"), units).reject, 0);
    EXPECT_EQ(at("零售价"), QStringLiteral("60"));

    // Wholesale: factor 12, nothing added, on 10 and 11.7 gives 120 and 140.4; 2 added to both.
    start(kWholesale);
    fillBar({{"商品编号", "G003"}, {"售价", "10"}, {"含税售价", "11.7"}});
    EXPECT_EQ(commitListed(QStringLiteral("计量单位"), QStringLiteral("箱"), units).reject, 0);
    EXPECT_EQ(at("售价"), QStringLiteral("120"));
    EXPECT_EQ(at("含税售价"), QStringLiteral("140.4"));
    EXPECT_EQ(commitListed(QStringLiteral("计量单位"), QStringLiteral("打"), units).reject, 0);
    EXPECT_EQ(at("售价"), QStringLiteral("144"));
    EXPECT_EQ(at("含税售价"), QStringLiteral("164.4"));
    EXPECT_EQ(ui().beeps(), 0);

    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        start(k);
        const char* price = QString::fromUtf8(k.name) == kRetail.name ? "零售价" : "售价";
        fillBar({{"商品编号", "G003"}, {"计量单位", "个"}, {price, "3"}});
        // Not in the list; in the list but not the item's; a formula naming an unknown unit:
        // each refused with a beep, the unit and the prices as they were.
        EXPECT_EQ(commitListed(QStringLiteral("计量单位"), QStringLiteral("桶"), units).reject, -1);
        EXPECT_EQ(message(), QStringLiteral("没有这个计量单位。"));
        fillBar({{"商品编号", "G001"}});
        EXPECT_EQ(commitListed(QStringLiteral("计量单位"), QStringLiteral("箱"), units).reject, -1);
        EXPECT_EQ(message(), QStringLiteral("这个商品不包含此计量单位。"));
        fillBar({{"商品编号", "G003"}});
        EXPECT_EQ(commitListed(QStringLiteral("计量单位"), QStringLiteral("包"), units).reject, -1);
        EXPECT_EQ(message(), QStringLiteral("公式中发现未知计量单位： 袋"));
        EXPECT_EQ(at("计量单位"), QStringLiteral("个"));
        EXPECT_EQ(at(price), QStringLiteral("3"));
        EXPECT_EQ(ui().beeps(), 3);
    }
}

TEST_F(SalesCheckTest, PromoterRowPointsBackAtItsFieldWhateverTheVerdict) {
    const QStringList staff = {QStringLiteral("张三")};
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const bool beeps = QString::fromUtf8(k.name) == kRetail.name;
        for (const char* typed : {"张三", "李四"}) {
            start(k);
            // As the list opener leaves the row while the staff list is open.
            XGShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("促销员"), QStringLiteral("Index"), QStringLiteral("T37"));
            XGShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("促销员"), QStringLiteral("FieldName"), QStringLiteral("T37"));
            const bool known = QString::fromUtf8(typed) == QStringLiteral("张三");
            EXPECT_EQ(commitListed(QStringLiteral("促销员"), QString::fromUtf8(typed), staff).reject, known ? 0 : -1);
            EXPECT_EQ(message(), known ? QString() : QStringLiteral("错误！职员名称非法，请重新录入。"));
            EXPECT_EQ(ui().beeps(), !known && beeps ? 1 : 0);
            EXPECT_EQ(layout("Index"), QStringLiteral("T69"));
            EXPECT_EQ(layout("FieldName"), QStringLiteral("T69"));
        }
    }
}

TEST_F(SalesCheckTest, WholesaleRatePricesTaxInvoiceAndTrader) {
    start(kWholesale);
    fillBar({{"售价", "100"}, {"税率", "0.17"}});
    EXPECT_EQ(commit("售价", QStringLiteral("100")).reject, 0);
    EXPECT_EQ(at("含税售价"), QStringLiteral("117"));
    EXPECT_EQ(commit("含税售价", QStringLiteral("117")).reject, 0);
    EXPECT_EQ(at("售价"), QStringLiteral("100"));
    EXPECT_EQ(commit("税率", QStringLiteral(".13")).reject, 0);
    EXPECT_EQ(at("税率"), QStringLiteral("0.13"));
    EXPECT_EQ(at("含税售价"), QStringLiteral("113"));
    EXPECT_EQ(commit("税率", QStringLiteral("0")).reject, 0);
    EXPECT_EQ(at("含税售价"), QStringLiteral("100"));
    EXPECT_EQ(commit("税率", QStringLiteral("-0.1")).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！税率不能为负值，请重新录入。"));
    EXPECT_EQ(commit("售价", QStringLiteral("0")).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！售价不能为负值或零，请重新录入。"));
    EXPECT_EQ(commit("含税售价", QStringLiteral("-1")).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！含税售价不能为负值或零，请重新录入。"));
    EXPECT_EQ(ui().beeps(), 0);

    const QStringList kinds = {QStringLiteral("增值税"), QStringLiteral("非增值税")};
    fillBar({{"税票", "增值税"}});
    EXPECT_EQ(commitListed(QStringLiteral("税票"), QStringLiteral("普通"), kinds).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！无此税票，请重新录入。"));
    EXPECT_EQ(at("税票"), QStringLiteral("增值税"));

    // Either trader row brings in the other; a hand-typed one that is not listed beeps.
    const QStringList codes = {QStringLiteral("K01"), QStringLiteral("K02")};
    EXPECT_EQ(commitListed(QStringLiteral("交易商编号"), QStringLiteral("K02"), codes).reject, 0);
    EXPECT_EQ(at("交易商名称"), QStringLiteral("O'Neil 贸易"));
    EXPECT_EQ(commitListed(QStringLiteral("交易商名称"), QStringLiteral("宏达公司"), {QStringLiteral("宏达公司")}).reject, 0);
    EXPECT_EQ(at("交易商编号"), QStringLiteral("K01"));
    EXPECT_EQ(commitListed(QStringLiteral("交易商编号"), QStringLiteral("K99"), codes).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！交易商编号名称非法，请重新录入。"));
    EXPECT_EQ(at("交易商编号"), QStringLiteral("K01"));
    EXPECT_EQ(ui().beeps(), 2);

    // The retail bar has none of these rows, and its 零售价 is read-only: no rule.
    start(kRetail);
    EXPECT_EQ(rowOf(QStringLiteral("税率")), -1);
    EXPECT_EQ(rowOf(QStringLiteral("交易商编号")), -1);
}
