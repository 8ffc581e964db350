// The checks of the settlement, the receivables register and the sales order: the settlement's
// search rows and amounts on a fixture layout, the register and the sales order on their
// starters' rows.

#include "documents/order_register_checks.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"

using namespace biz;

namespace {

QString cap(const char* code) { return FieldCaption(testsupport::session().data(), QString::fromLatin1(code)); }
QString u(const char* text) { return QString::fromUtf8(text); }
// Field codes are plain ASCII, so Latin-1 is enough here, unlike in u(), which takes Chinese text.
QStringList fields(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(',')); }

class OrderRegisterTest : public FieldCheckTest {
protected:
    // With 100 invoiced and 30 already settled, 70 remains open. The amounts in
    // SettlementAmountAndFlag are all measured against that 70.
    void startSettlement() {
        startLayout(kindName(TaskKindId::Settlement), u("JSD00000001"),
                    fields("T157,T122,T47,T21,T37,T31,T24,T5,T10,T118,T119,T120,T121,T125,T124,T96,T52,T48"), fields("T117"));
        fillBar({{"开票金额", "100"}, {"已结算金额", "30"}});
    }
    void startOrder() { startTask(kindName(TaskKindId::SalesOrder), u("XDD00000001")); }
    void startRegister() { startTask(kindName(TaskKindId::ReceivablesEntry), u("YSF00000001")); }
    // Empties the message and the recorded beeps, so that what is checked next was caused by the
    // next commit. The values in the bar stay as they are.
    void clean() {
        testsupport::session().workspace().propertyBar().setMessage(QString());
        ui().clear();
    }
};

}  // namespace

TEST_F(OrderRegisterTest, SettlementAmountAndFlag) {
    startSettlement();
    struct Case {
        const char* code;
        const char* typed;
        Editor editor;
        // 0 means the value was accepted, -1 that it was refused and the row keeps what it had.
        qint16 reject;
        const char* amount;  // T120 afterwards
        const char* flag;    // T121 afterwards
        const char* message;
    };
    const QString zero = u("错误！") + cap("T120") + u("不能为零，请重新录入。");
    const QString flagRefused = u("错误！") + cap("T121") + u("称非法，请重新录入。");
    // The case table stores bare character pointers, so these two strings must live as long as the
    // table. Calling c_str() on a temporary would leave the pointers dangling.
    const std::string z = zero.toStdString(), f = flagRefused.toStdString();
    // The rows build on each other, since the bar is not reset between them. An amount above the
    // open 70 is cut to 70 and sets the flag to 是; 50 stands and gives 否; the refused 0 then still
    // finds 50. Setting the flag works backwards: 是 fills in 70 and 否 fills in 0.
    const Case cases[] = {
        {"T120", "80", Editor::Text, 0, "70", "是", ""},
        {"T120", "70", Editor::Text, 0, "70", "是", ""},
        {"T120", "50", Editor::Text, 0, "50", "否", ""},
        {"T120", "0", Editor::Text, -1, "50", "否", z.c_str()},
        {"T120", "-20", Editor::Text, 0, "-20", "否", ""},
        // A typed number is read whole: "1,000" is all that is open, not 1.
        {"T120", "1,000", Editor::Text, 0, "70", "是", ""},
        {"T120", "1e309", Editor::Text, -1, "70", "是", z.c_str()},
        {"T120", "abc", Editor::Text, -1, "70", "是", z.c_str()},
        {"T121", "是", Editor::List, 0, "70", "是", ""},
        {"T121", "否", Editor::List, 0, "0", "否", ""},
        {"T121", "半", Editor::List, -1, "0", "否", f.c_str()},
    };
    for (const Case& c : cases) {
        clean();
        EXPECT_EQ(commitCode(c.code, u(c.typed), c.editor).reject, c.reject) << c.typed;
        EXPECT_EQ(atCode("T120"), u(c.amount)) << c.typed;
        EXPECT_EQ(atCode("T121"), u(c.flag)) << c.typed;
        EXPECT_EQ(message(), u(c.message)) << c.typed;
    }
    // Without a number due the amount stands and the flag is left as it was.
    put(cap("T118"), QString());
    // The amount due has just been emptied, so there is nothing to compare 10 with. The flag keeps
    // the 否 left by the last accepted case.
    EXPECT_EQ(commitCode("T120", u("10")).reject, 0);
    EXPECT_EQ(atCode("T120"), u("10"));
    EXPECT_EQ(atCode("T121"), u("否"));
    // Counted since the last clean(), so this includes the refused flag 半: that refusal shows a
    // message but makes no sound.
    EXPECT_EQ(ui().beeps(), 0);
}

TEST_F(OrderRegisterTest, SettlementDiscountAndAmountReceived) {
    startSettlement();
    put(u("结算金额"), u("250"));
    // A discount of 80 means 80 percent is paid: 250 x 80 / 100 = 200.
    EXPECT_EQ(commitCode("T52", u("80")).reject, 0);
    EXPECT_EQ(at("实收金额"), u("200"));
    // The amount is overwritten with 1 so that the 250 expected next must come from the reverse
    // calculation, 200 / 0.8, and cannot be left over from above.
    put(u("结算金额"), u("1"));
    EXPECT_EQ(commit("实收金额", u("200")).reject, 0);
    EXPECT_EQ(at("结算金额"), u("250"));
    // The discount has to be above 0 and at most 100. Both refused values leave the earlier 80 in
    // place, and the later calculations still rely on it.
    for (const char* bad : {"0", "120"}) {
        EXPECT_EQ(commitCode("T52", u(bad)).reject, -1) << bad;
        EXPECT_EQ(message(), u("错误！扣率不能大于100或小于或等于0，请重新录入。"));
        EXPECT_EQ(atCode("T52"), u("80"));
    }
    EXPECT_EQ(commit("实收金额", u("-1")).reject, -1);
    EXPECT_EQ(message(), u("错误！实收金额不能为负值或零，请重新录入。"));
    // No number, or one beyond a Double's range: refused with the row's message, not ended.
    for (const char* bad : {"abc", "1e309"}) {
        clean();
        EXPECT_EQ(commit("实收金额", u(bad)).reject, -1) << bad;
        EXPECT_EQ(message(), u("错误！实收金额不能为负值或零，请重新录入。")) << bad;
        EXPECT_EQ(at("实收金额"), u("200")) << bad;
    }
    // Typed with its grouping, the amount received is read whole.
    put(u("结算金额"), u("1"));
    // 1,000 / 0.8 = 1250. Reading only up to the comma would have given 1 and 1.25.
    EXPECT_EQ(commit("实收金额", u("1,000")).reject, 0);
    EXPECT_EQ(at("实收金额"), u("1000"));
    EXPECT_EQ(at("结算金额"), u("1250"));
    EXPECT_EQ(ui().beeps(), 0);
    // The collected errors are joined into the failure output, so a failing run names them.
    EXPECT_TRUE(checkErrors().isEmpty()) << checkErrors().join(QLatin1Char('|')).toStdString();
}

TEST_F(OrderRegisterTest, SettlementSearchRowsAreLenient) {
    startSettlement();
    // Stale partner values are planted first. A search for an unknown item must empty its partner
    // row, and without these an empty row would prove nothing.
    fillBar({{"商品名称", "旧名"}, {"交易商编号", "旧码"}});
    struct Case {
        const char* caption;
        const char* typed;
        qint16 reject;
        // Where a row has no partner, the table names the row itself, so the check becomes whether
        // the typed text stands.
        const char* partner;  // caption of the partner row
        const char* partnerValue;
    };
    // Unknown goods and customers, departments and staff are accepted, because these rows only
    // search. Names with a quote must still find their record. Only 已结清单据 holds to its list: 全部 is
    // refused and the 显示 of the row before stays.
    const Case cases[] = {
        {"商品编号", "G999", 0, "商品名称", ""},
        {"商品编号", "G001", 0, "商品名称", "螺丝钉"},
        {"商品名称", "老王's 螺母", 0, "商品编号", "G002"},
        {"商品名称", "无此货", 0, "商品编号", ""},
        {"交易商名称", "O'Neil 贸易", 0, "交易商编号", "K02"},
        {"交易商名称", "新客户", 0, "交易商编号", ""},
        {"交易商编号", "K01", 0, "交易商名称", "宏达公司"},
        {"部门名称", "没有的部", 0, "部门名称", "没有的部"},
        {"职员名称", "外人", 0, "职员名称", "外人"},
        {"排列顺序", "随便", 0, "排列顺序", "随便"},
        {"单据编号", "XS'1", 0, "单据编号", "XS'1"},
        {"支票号", "NO.1", 0, "支票号", "NO.1"},
        {"已结清单据", "显示", 0, "已结清单据", "显示"},
        {"已结清单据", "全部", -1, "已结清单据", "显示"},
    };
    for (const Case& c : cases) {
        clean();
        EXPECT_EQ(commit(c.caption, u(c.typed), Editor::List).reject, c.reject) << c.typed;
        EXPECT_EQ(at(c.partner), u(c.partnerValue)) << c.typed;
        // The refused 全部 is included here: it is turned down without a message.
        EXPECT_EQ(message(), QString()) << c.typed;
    }
    EXPECT_EQ(ui().beeps(), 0);
}

TEST_F(OrderRegisterTest, RegisterPartnersAmountAndKind) {
    startRegister();
    // The 12 is there to tell two cases apart: unlisted goods leave the amount alone, while listed
    // goods set it back to 0.
    put(cap("T71"), u("12"));
    EXPECT_EQ(commit("商品编号", u("G777"), Editor::List).reject, 0);
    EXPECT_EQ(at("商品编号"), u("G777"));
    EXPECT_EQ(at("商品名称"), QString());
    EXPECT_EQ(atCode("T71"), u("12"));
    EXPECT_EQ(commit("商品编号", u("G001"), Editor::List).reject, 0);
    EXPECT_EQ(at("商品名称"), u("螺丝钉"));
    EXPECT_EQ(atCode("T71"), u("0"));
    // The partner lookup works in both directions, here from the name, which contains both a quote
    // and a space.
    EXPECT_EQ(commit("商品名称", u("老王's 螺母"), Editor::List).reject, 0);
    EXPECT_EQ(at("商品编号"), u("G002"));

    // An unlisted customer empties the number but keeps this old remark. A listed one replaces it
    // with the remark from the customer's record, here 老客户.
    put(cap("T96"), u("旧备注"));
    EXPECT_EQ(commit("交易商名称", u("散客"), Editor::List).reject, 0);
    EXPECT_EQ(at("交易商编号"), QString());
    EXPECT_EQ(atCode("T96"), u("旧备注"));
    EXPECT_EQ(commit("交易商名称", u("宏达公司"), Editor::List).reject, 0);
    EXPECT_EQ(at("交易商编号"), u("K01"));
    EXPECT_EQ(atCode("T96"), u("老客户"));

    // A department narrows the staff list only when it is listed.
    EXPECT_EQ(commit("部门名称", u("外部"), Editor::List).reject, 0);
    // Receives the name of the source that the staff row's list is drawn from, read back from the
    // temporary database under the current task's key.
    QString source;
    readListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), u("职员名称"), source);
    // The unlisted department 外部 was accepted as text, but it must not have switched the staff
    // list to a department's own source.
    EXPECT_NE(source, u("Bu4Men2_3"));
    EXPECT_EQ(commit("部门名称", u("采购部"), Editor::List).reject, 0);
    readListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), u("职员名称"), source);
    EXPECT_EQ(source, u("Bu4Men2_3"));
    // Narrowing the list does not bind the row to it; a name outside the list is still taken.
    EXPECT_EQ(commit("职员名称", u("路人"), Editor::List).reject, 0);

    // Taken before the first refusal, so it covers every unlisted value accepted above. The tax
    // invoice kind that follows is held to its list and does beep.
    EXPECT_EQ(ui().beeps(), 0);
    EXPECT_EQ(commitCode("T101", u("普通票"), Editor::List).reject, -1);
    EXPECT_EQ(message(), u("错误！无此税票，请重新录入。"));
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(commitCode("T101", u("非增值税"), Editor::List).reject, 0);

    put(cap("T71"), u("5"));
    // A typed zero, text that is no number and an empty entry are all treated as zero, and the 5
    // stays.
    for (const char* zero : {"0", "abc", ""}) {
        EXPECT_EQ(commitCode("T71", u(zero)).reject, -1) << zero;
        EXPECT_EQ(message(), u("错误！") + cap("T71") + u("不能为零，请重新录入。"));
        EXPECT_EQ(atCode("T71"), u("5"));
    }
    // Negative amounts are allowed in the register, and the value is stored as a number without
    // the trailing zero, -3.5.
    EXPECT_EQ(commitCode("T71", u("-3.50")).reject, 0);
    EXPECT_EQ(atCode("T71"), u("-3.5"));

    // Two characters repeated 30 times give 60. The entry is accepted and cut to its first 50
    // characters instead of being refused.
    const QString sixty = QString(u("应收")).repeated(30);
    EXPECT_EQ(commitCode("T123", sixty).reject, 0);
    EXPECT_EQ(atCode("T123"), sixty.left(50));
    // A date typed as month, day and year is accepted by the date row.
    EXPECT_EQ(commitCode("T211", u("12-31-2006"), Editor::Date).reject, 0);
}

TEST_F(OrderRegisterTest, SalesOrderAmountQuantityAndUnit) {
    startOrder();
    EXPECT_EQ(commit("商品编号", u("G001"), Editor::List).reject, 0);
    EXPECT_EQ(at("商品名称"), u("螺丝钉"));
    // Choosing the goods brings in the name and the tax rate; price, amount and quantity are left
    // for the user.
    EXPECT_EQ(atCode("T19"), u("0.17"));
    for (const char* code : {"T53", "T73", "T99"}) EXPECT_EQ(atCode(code), QString()) << code;
    // A unit chosen while the price is empty stands and leaves the price empty.
    EXPECT_EQ(commitCode("T17", u("盒"), Editor::List).reject, 0);
    EXPECT_EQ(atCode("T53"), QString());
    EXPECT_EQ(commitCode("T17", u("个"), Editor::List).reject, 0);

    EXPECT_EQ(commitCode("T53", u("10")).reject, 0);
    // A delivered quantity of 4 is planted to show that entering a new ordered quantity sets it
    // back to 0.
    put(cap("T303"), u("4"));
    EXPECT_EQ(commitCode("T99", u("3")).reject, 0);
    // 3 x 10 x 1.17 = 35.1, the amount with tax.
    EXPECT_EQ(atCode("T73"), u("35.1"));
    EXPECT_EQ(atCode("T303"), u("0"));
    // The amount gives the quantity back and leaves price and delivered quantity alone.
    put(cap("T303"), u("2"));
    // The reverse calculation: 70.2 / (10 x 1.17) = 6.
    EXPECT_EQ(commitCode("T73", u("70.2")).reject, 0);
    EXPECT_EQ(atCode("T99"), u("6"));
    EXPECT_EQ(atCode("T53"), u("10"));
    EXPECT_EQ(atCode("T303"), u("2"));
    // A rate of 0 is allowed and the amount is worked out anew from quantity and price: 6 x 10 =
    // 60.
    EXPECT_EQ(commit("税率", u("0")).reject, 0);
    EXPECT_EQ(atCode("T73"), u("60"));

    // The price follows the unit: 盒 holds 10 with 2 added to the smallest unit's price.
    EXPECT_EQ(commitCode("T17", u("盒"), Editor::List).reject, 0);
    // (10 + 2) x 10 = 120. Choosing 盒 a second time must not apply the packing again, and going
    // back to 个 undoes it: 120 / 10 - 2 = 10.
    EXPECT_EQ(atCode("T53"), u("120"));
    EXPECT_EQ(commitCode("T17", u("盒"), Editor::List).reject, 0);
    EXPECT_EQ(atCode("T53"), u("120"));
    EXPECT_EQ(commitCode("T17", u("个"), Editor::List).reject, 0);
    EXPECT_EQ(atCode("T53"), u("10"));

    // Refusals.
    struct Refusal {
        const char* code;
        const char* typed;
        QString message;
        // These refusals show a message but make no sound, so 0 beeps are expected in every row.
        int beeps;
    };
    const Refusal refusals[] = {
        {"T53", "0", u("错误！") + cap("T53") + u("不能为负值或零，请重新录入。"), 0},
        {"T99", "0", u("错误！") + cap("T99") + u("不能为零，请重新录入。"), 0},
        {"T73", "abc", u("错误！") + cap("T73") + u("不能为零，请重新录入。"), 0},
        {"T303", "-1", u("错误！") + cap("T303") + u("不能小于零，请重新录入。"), 0},
        {"T19", "-0.01", u("错误！税率不能为负值，请重新录入。"), 0},
    };
    for (const Refusal& r : refusals) {
        clean();
        // The value is read before the commit, so the table need not know what the earlier steps
        // left in each row.
        const QString before = atCode(r.code);
        EXPECT_EQ(commitCode(r.code, u(r.typed)).reject, -1) << r.code;
        EXPECT_EQ(message(), r.message) << r.code;
        EXPECT_EQ(atCode(r.code), before) << r.code;
        EXPECT_EQ(ui().beeps(), r.beeps) << r.code;
    }
    // Negative quantities and amounts stand.
    EXPECT_EQ(commitCode("T99", u("-2")).reject, 0);
    // -2 x 10 with the tax rate still at 0 gives -20.
    EXPECT_EQ(atCode("T73"), u("-20"));
    // An amount with no price to divide by is refused silently.
    put(cap("T53"), u("0"));
    // The price of 0 was put straight into the bar, since a commit would have refused it. Deriving
    // the quantity would now mean dividing 50 by 0.
    clean();
    EXPECT_EQ(commitCode("T73", u("50")).reject, -1);
    EXPECT_EQ(message(), QString());
}

TEST_F(OrderRegisterTest, SalesOrderPricesAUnitByItsPackingWhateverItsFormula) {
    // Rows without a formula (as written before formulas existed) and with one no factor reads.
    data(u("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll) Values('G001','螺丝钉','箱',12,0,'箱、')"));
    // The last value is a formula with an unclosed bracket. The price must come from the packing
    // count 5 and the addition 1 all the same.
    data(u("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G001','螺丝钉','袋',5,1,'袋、','(盒')"));
    startOrder();
    EXPECT_EQ(commit("商品编号", u("G001"), Editor::List).reject, 0);
    EXPECT_EQ(commitCode("T53", u("10")).reject, 0);
    struct Case {
        const char* unit;
        const char* price;
    };
    // Each price is the smallest unit's 10 taken on to the unit: 12 x 10, (10 + 1) x 5.
    for (const Case& c : {Case{"箱", "120"}, Case{"袋", "55"}, Case{"个", "10"}}) {
        clean();
        EXPECT_EQ(commitCode("T17", u(c.unit), Editor::List).reject, 0) << c.unit;
        EXPECT_EQ(atCode("T17"), u(c.unit));
        // The price is converted from the unit chosen before: 箱 gives 120, which goes back to 120
        // / 12 = 10 and on to (10 + 1) x 5 = 55, and 个 then gives 55 / 5 - 1 = 10.
        EXPECT_EQ(atCode("T53"), u(c.price)) << c.unit;
        EXPECT_EQ(message(), QString()) << c.unit;
        EXPECT_EQ(ui().beeps(), 0) << c.unit;
    }
}

TEST_F(OrderRegisterTest, SalesOrderContractAndTrader) {
    // Two contract numbers already in use, one with a quote in it. The new order has a number of
    // its own, so a match means another order holds the contract.
    data(u("Insert Into XiaoShouDingDan (T301,T196) Values('XDD00000009','HT-7')"));
    data(u("Insert Into XiaoShouDingDan (T301,T196) Values('XDD00000008','O''Hara-1')"));
    startOrder();
    struct Case {
        const char* typed;
        qint16 reject;
    };
    // Blanks around the typed number are ignored in the comparison, so " HT-7 " counts as taken.
    // D'Arcy has a quote but belongs to no order and is accepted.
    for (const Case& c : {Case{"HT-7", -1}, Case{" HT-7 ", -1}, Case{"O'Hara-1", -1}, Case{"HT-8", 0}, Case{"D'Arcy", 0}}) {
        clean();
        EXPECT_EQ(commitCode("T196", u(c.typed)).reject, c.reject) << c.typed;
        EXPECT_EQ(message(), c.reject ? u("在此合同号已经存在！") : QString()) << c.typed;
        EXPECT_EQ(ui().beeps(), c.reject ? 1 : 0) << c.typed;
    }
    // A refused trader pulls in no trader record.
    put(u("交易商名称"), u("旧名"));
    // Unlike the settlement search and the register, a sales order needs a listed customer. The
    // planted name 旧名 shows that the refusal stops before the partner row is touched.
    EXPECT_EQ(commit("交易商编号", u("K09"), Editor::List).reject, -1);
    EXPECT_EQ(message(), u("错误！交易商编号名称非法，请重新录入。"));
    EXPECT_EQ(at("交易商名称"), u("旧名"));
    EXPECT_EQ(commit("交易商编号", u("K02"), Editor::List).reject, 0);
    EXPECT_EQ(at("交易商名称"), u("O'Neil 贸易"));
}
