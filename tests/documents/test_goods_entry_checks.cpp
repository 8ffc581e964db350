// The checks of the kinds that enter goods (purchase voucher, opening stock, product intake):
// one table of the three kinds over the same chain, the line amounts and their figures, the rows
// a new goods item empties, and the smallest unit stored after the user's confirmation.

#include "dao/testing/statement_faults.h"
#include "documents/goods_entry_checks.h"
#include "documents/unit_factors.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"

using namespace biz;

namespace {

struct Kind {
    const char* name;
    const char* key;
    const char* quantity;  // the field code of the kind's quantity row
    bool amounts;          // the bar has line amounts
    const GoodsEntryKind& (*entry)();
};
const Kind kKinds[] = {
    {"购进制单", "JHD00000042", "T70", true, &purchaseVoucherEntry},
    {"商品初装", "SPCZ00000042", "T208", true, &openingStockEntry},
    {"产品进仓", "JCD00000042", "T261", false, &productIntakeEntry},
};

class GoodsEntryTest : public FieldCheckTest {
protected:
    void start(const Kind& k) {
        startTask(QString::fromUtf8(k.name), QString::fromUtf8(k.key));
        ui().clear();
    }
    QString quantityCaption(const Kind& k) { return FieldCaption(testsupport::session().data(), QString::fromLatin1(k.quantity)); }
    QStringList amounts() {
        QStringList a;
        for (const char* code : {"T71", "T73", "T74", "T72"}) a << atCode(code);
        return a;
    }
    QList<QStringList> dataRows(const QString& sql) { return queryRows(dataDb(), sql); }

    // The unit step of the kind alone, on the row 计量单位 holding `unit`: no other statement runs
    // before the step's own, so that a test can fail one of them by its place.
    qint16 unitStep(const Kind& k, const QString& unit) {
        goTo(rowOf(QStringLiteral("计量单位")));
        const QString old = rows().valueAt(rows().currentRow());
        editor.editor = unit;
        put(QStringLiteral("计量单位"), unit);
        const UnitConfirmationRule rule = k.entry().unit;
        const CheckChain chain = {{lit("计量单位"), [rule](FieldCheckCall& c) { confirmSmallestUnit(c, rule); }}};
        const CheckResult check = runFieldCheck(biz::taskKindNamed(QString::fromUtf8(k.name)), chain, testsupport::session().documents(), editor, CheckVerdict::Refused, old);
        try {
            check.passOnError();
        } catch (const dao::DaoError&) {
        }
        if (check.refused()) put(QStringLiteral("计量单位"), check.oldValue);
        return check.refused() ? -1 : 0;
    }
};

}  // namespace

TEST_F(GoodsEntryTest, AListedGoodsItemThenRatePriceAndQuantityGiveTheLineAmounts) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        start(k);
        fillBar({{"税票", "非增值税"}});
        // Picking a listed goods item refills the bar from its record.
        auto out = commit("商品编号", QStringLiteral("G001"), Editor::List);
        EXPECT_EQ(out.reject, 0);
        EXPECT_EQ(at("商品名称"), QStringLiteral("螺丝钉"));
        EXPECT_EQ(at("计量单位"), QStringLiteral("个"));
        EXPECT_EQ(at("计量规格"), QStringLiteral("个、"));
        EXPECT_EQ(atCode("T16"), QStringLiteral("6901"));
        EXPECT_EQ(atCode("T100"), QStringLiteral("不锈钢"));

        if (!k.amounts) {
            // The product intake: no prices, rates or amounts; the cost price comes from the goods.
            EXPECT_EQ(atCode("T54"), QStringLiteral("8"));
            EXPECT_EQ(rowOf(QStringLiteral("税率")), -1);
            out = commitCode(k.quantity, QStringLiteral("0"));
            EXPECT_EQ(out.reject, -1);
            EXPECT_EQ(message(), QStringLiteral("错误！入库数量不能为负值或零，请重新录入。"));
            EXPECT_EQ(commitCode(k.quantity, QStringLiteral("3件")).reject, 0);
            EXPECT_EQ(rows().valueAt(rows().currentRow()), QStringLiteral("3"));
            EXPECT_EQ(commitCode("T54", QStringLiteral("-5")).reject, 0);  // no sign test
            EXPECT_EQ(atCode("T54"), QStringLiteral("-5"));
            EXPECT_EQ(commitCode("T54", QStringLiteral("成本")).reject, 0);
            EXPECT_EQ(atCode("T54"), QStringLiteral("0"));
            continue;
        }
        EXPECT_EQ(at("税票"), QStringLiteral("增值税"));
        EXPECT_EQ(amounts(), QStringList(4, QString()));
        fillBar({{"零售价", "15"}});

        EXPECT_EQ(commit("税率", QStringLiteral("0.17")).reject, 0);
        EXPECT_EQ(commit("进价", QStringLiteral("10")).reject, 0);
        EXPECT_EQ(at("含税进价"), QStringLiteral("11.7"));
        EXPECT_EQ(commitRow(rowOf(quantityCaption(k)), QStringLiteral("3")).reject, 0);
        EXPECT_EQ(amounts(), (QStringList{QStringLiteral("30"), QStringLiteral("35.1"), QStringLiteral("45"), QStringLiteral("5.1")}));

        // Back from the price with tax.
        EXPECT_EQ(commit("含税进价", QStringLiteral("23.4")).reject, 0);
        EXPECT_EQ(at("进价"), QStringLiteral("20"));
        EXPECT_EQ(amounts(), (QStringList{QStringLiteral("60"), QStringLiteral("70.2"), QStringLiteral("45"), QStringLiteral("10.2")}));

        // A refused price: the message, no beep, the old value back, the amounts as they were.
        testsupport::session().workspace().propertyBar().setMessage(QString());
        out = commit("进价", QStringLiteral("-1"));
        EXPECT_EQ(out.reject, -1);
        EXPECT_EQ(message(), QStringLiteral("错误！进价不能为负值或零，请重新录入。"));
        EXPECT_EQ(at("进价"), QStringLiteral("20"));
        EXPECT_EQ(ui().beeps(), 0);
        EXPECT_EQ(amounts()[0], QStringLiteral("60"));

        // A rate written ".13": rewritten, both prices with tax and the amounts follow.
        fillBar({{"售价", "30"}});
        EXPECT_EQ(commit("税率", QStringLiteral(".13")).reject, 0);
        EXPECT_EQ(at("税率"), QStringLiteral("0.13"));
        EXPECT_EQ(at("含税进价"), QStringLiteral("22.6"));
        EXPECT_EQ(at("含税售价"), QStringLiteral("33.9"));
        EXPECT_EQ(amounts(), (QStringList{QStringLiteral("60"), QStringLiteral("67.8"), QStringLiteral("45"), QStringLiteral("7.8")}));
    }
}

TEST_F(GoodsEntryTest, QuantityRowOfEachKind) {
    struct Case {
        const char* kind;
        const char* caption;  // literal or field code
        const char* typed;
        qint16 reject;
        const char* shown;
        const char* message;
    };
    const Case cases[] = {
        {"购进制单", "购进数量", "-3", -1, "", "错误！购进数量不能为负值或零，请重新录入。"},
        {"购进制单", "购进数量", "3", 0, "3", ""},
        {"商品初装", "T208", "-5", 0, "-5", ""},  // any number stands
        {"商品初装", "T208", "0", 0, "0", ""},
        {"产品进仓", "T261", "-3", -1, "", "错误！入库数量不能为负值或零，请重新录入。"},
    };
    for (const Case& c : cases) {
        for (const Kind& k : kKinds)
            if (QString::fromUtf8(k.name) == QString::fromUtf8(c.kind)) start(k);
        fillBar({{"进价", "10"}, {"含税进价", "11.7"}, {"零售价", "15"}, {"税率", "0.17"}});
        const QString typed = QString::fromUtf8(c.typed);
        const auto out = c.caption[0] == 'T' ? commitCode(c.caption, typed) : commit(c.caption, typed);
        EXPECT_EQ(out.reject, c.reject) << c.kind << " " << c.typed;
        EXPECT_EQ(rows().valueAt(rows().currentRow()), QString::fromUtf8(c.shown)) << c.kind << " " << c.typed;
        EXPECT_EQ(message(), QString::fromUtf8(c.message)) << c.kind << " " << c.typed;
    }
    // Negative opening stock gives negative amounts.
    EXPECT_EQ(amounts(), QStringList(4, QString()));  // the intake has none
    start(kKinds[1]);
    fillBar({{"进价", "10"}, {"含税进价", "11.7"}, {"零售价", "15"}, {"税率", "0.17"}});
    commitCode("T208", QStringLiteral("-2"));
    EXPECT_EQ(amounts(), (QStringList{QStringLiteral("-20"), QStringLiteral("-23.4"), QStringLiteral("-30"), QStringLiteral("-3.4")}));
}

TEST_F(GoodsEntryTest, AnAmountWhosePriceIsMissingIsEmptiedAndTheOthersAreFormed) {
    for (const Kind& k : kKinds) {
        if (!k.amounts) continue;
        SCOPED_TRACE(k.name);
        start(k);
        fillBar({{"金额", "99"}, {"税额", "9"}, {"价税合计", "99"}, {"零售金额", "99"}});
        fillBar({{"进价", ""}, {"含税进价", "11.7"}, {"零售价", "15"}, {"税率", "0.17"}});
        EXPECT_EQ(commitRow(rowOf(quantityCaption(k)), QStringLiteral("3")).reject, 0);
        // Adding the line then asks for the amount rather than store one of an earlier price.
        EXPECT_EQ(amounts(), (QStringList{QString(), QStringLiteral("35.1"), QStringLiteral("45"), QString()}));
        EXPECT_TRUE(checkErrors().isEmpty());
    }
    // Opening stock reads the rate strictly: without a rate, the tax alone is emptied.
    start(kKinds[1]);
    fillBar({{"进价", "10"}, {"含税进价", "11.7"}, {"零售价", "15"}, {"税率", ""}, {"税额", "9"}});
    commitCode("T208", QStringLiteral("3"));
    EXPECT_EQ(amounts(), (QStringList{QStringLiteral("30"), QStringLiteral("35.1"), QStringLiteral("45"), QString()}));
}

TEST_F(GoodsEntryTest, AnAmountBeyondTheRangeOfANumberIsEmptiedAsForAMissingPrice) {
    struct Case {
        const char* quantity;
        const char* price;  // 进价; 含税进价 11.7 and 零售价 0.5 stand beside it
        const char* rate;
        QStringList amounts;  // 金额, 价税合计, 零售金额, 税额
    };
    const Case cases[] = {
        // Every product overflows but the retail amount's.
        {"1e308", "10", "0.17", {QString(), QString(), QStringLiteral("5E+307"), QString()}},
        // The amount stands and its tax overflows: the tax alone is emptied.
        {"1e300", "1e7", "1e10", {QStringLiteral("1E+307"), QStringLiteral("1.17E+301"), QStringLiteral("5E+299"), QString()}},
        // A figure in range again replaces the emptied ones.
        {"3", "10", "0.17", {QStringLiteral("30"), QStringLiteral("35.1"), QStringLiteral("1.5"), QStringLiteral("5.1")}},
    };
    for (const Kind& k : kKinds) {
        if (!k.amounts) continue;
        SCOPED_TRACE(k.name);
        start(k);
        for (const Case& c : cases) {
            fillBar({{"金额", "99"}, {"税额", "9"}, {"价税合计", "99"}, {"零售金额", "99"}});
            fillBar({{"进价", c.price}, {"含税进价", "11.7"}, {"零售价", "0.5"}, {"税率", c.rate}});
            EXPECT_EQ(commitRow(rowOf(quantityCaption(k)), QString::fromLatin1(c.quantity)).reject, 0) << c.quantity;
            EXPECT_EQ(amounts(), c.amounts) << c.quantity;
        }
        // Nothing ended the check: no error was logged.
        EXPECT_TRUE(checkErrors().isEmpty());
    }
}

TEST_F(GoodsEntryTest, WhichEditsRecomputeTheAmounts) {
    // 售价 enters no amount: the purchase voucher leaves them, the opening stock recomputes them
    // from the current prices. 进价 recomputes all four in both.
    struct Case {
        const Kind& kind;
        const char* caption;
        const char* typed;
        bool recomputed;
    };
    const Case cases[] = {
        {kKinds[0], "售价", "30", false}, {kKinds[1], "售价", "30", true},     {kKinds[0], "含税售价", "35.1", false},
        {kKinds[1], "含税售价", "35.1", true}, {kKinds[0], "进价", "10", true}, {kKinds[1], "进价", "10", true},
        {kKinds[1], "含税进价", "11.7", true}, {kKinds[0], "零售价", "15", true},
    };
    for (const Case& c : cases) {
        start(c.kind);
        fillBar({{"进价", "10"}, {"含税进价", "11.7"}, {"零售价", "15"}, {"税率", "0.17"}});
        put(quantityCaption(c.kind), QStringLiteral("3"));
        fillBar({{"金额", "1"}, {"税额", "1"}, {"价税合计", "1"}, {"零售金额", "1"}});
        EXPECT_EQ(commit(c.caption, QString::fromUtf8(c.typed)).reject, 0);
        const QStringList expected = c.recomputed ? QStringList{QStringLiteral("30"), QStringLiteral("35.1"),
                                                                QStringLiteral("45"), QStringLiteral("5.1")}
                                                  : QStringList(4, QStringLiteral("1"));
        EXPECT_EQ(amounts(), expected) << c.kind.name << " " << c.caption;
    }
}

TEST_F(GoodsEntryTest, ANewGoodsCodeEmptiesTheRowsOfTheGoodsTheBarShowed) {
    struct Case {
        const Kind& kind;
        QStringList emptied;
        QStringList kept;
    };
    const QStringList purchaseRows = {QStringLiteral("商品名称"), QStringLiteral("计量单位"), QStringLiteral("计量规格"),
                                      QStringLiteral("税率"),     QStringLiteral("进价"),     QStringLiteral("含税进价"),
                                      QStringLiteral("售价"),     QStringLiteral("含税售价"), QStringLiteral("零售价"),
                                      QStringLiteral("条形码"),   QStringLiteral("商品说明")};
    const Case cases[] = {
        {kKinds[0], purchaseRows + QStringList{QStringLiteral("购进数量")}, {QStringLiteral("税票"), QStringLiteral("货位")}},
        {kKinds[1], purchaseRows, {QStringLiteral("初装数量"), QStringLiteral("税票")}},
        {kKinds[2],
         {QStringLiteral("商品名称"), QStringLiteral("计量单位"), QStringLiteral("计量规格"), QStringLiteral("条形码"),
          QStringLiteral("商品说明")},
         {QStringLiteral("入库数量"), QStringLiteral("成本价"), QStringLiteral("货位")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        start(c.kind);
        commit("商品编号", QStringLiteral("G001"), Editor::List);
        for (int r = 0; r < rows().rowCount(); ++r)
            if (rows().valueAt(r).isEmpty() && rows().captionAt(r) != QStringLiteral("商品编号")) rows().setValueAt(r, QStringLiteral("7"));
        const auto out = commit("商品编号", QStringLiteral("N100"), Editor::List);
        EXPECT_EQ(out.reject, 0);
        EXPECT_EQ(at("商品编号"), QStringLiteral("N100"));
        for (const QString& caption : c.emptied) EXPECT_EQ(get(caption), QString()) << caption.toStdString();
        for (const QString& caption : c.kept) EXPECT_FALSE(get(caption).isEmpty()) << caption.toStdString();
        if (c.kind.amounts) { EXPECT_EQ(amounts(), QStringList(4, QString())); }

        // A new code while the name row names no goods item: only the amounts are emptied.
        fillBar({{"商品名称", "没有这种商品"}, {"计量单位", "件"}});
        EXPECT_EQ(commit("商品编号", QStringLiteral("N101"), Editor::List).reject, 0);
        EXPECT_EQ(at("商品名称"), QStringLiteral("没有这种商品"));
        EXPECT_EQ(at("计量单位"), QStringLiteral("件"));
    }
    // The other way round, with an apostrophe in the name that the goods master holds.
    start(kKinds[0]);
    EXPECT_EQ(commit("商品名称", QStringLiteral("老王's 螺母"), Editor::List).reject, 0);
    EXPECT_EQ(at("商品编号"), QStringLiteral("G002"));
    EXPECT_EQ(commit("商品名称", QStringLiteral("新螺栓"), Editor::List).reject, 0);
    EXPECT_EQ(at("商品编号"), QString());
    EXPECT_EQ(at("进价"), QString());
}

TEST_F(GoodsEntryTest, SmallestUnitPaths) {
    const auto unitRows = [this](const char* code) {
        return dataRows(QStringLiteral("Select T17, T99, T98, TextAll, T318 From Ji4Liang2Gui1Ge2 Where T5 = '%1' Order By T17")
                        .arg(QString::fromLatin1(code)));
    };
    const auto goodsUnit = [this] { return dataRows(QStringLiteral("Select T17 From Shang1Pin3 Where T5 = 'G001'")); };
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        start(k);
        ui().setWhenUnscripted(platform::ScriptedServices::WhenUnscripted::Refuse);
        const auto before = snapshot(dataDb());

        // Incomplete: no goods name.
        fillBar({{"商品编号", "G001"}, {"计量单位", "个"}});
        auto out = commit("计量单位", QStringLiteral("件"));
        EXPECT_EQ(out.reject, -1);
        EXPECT_EQ(at("计量单位"), QStringLiteral("个"));
        EXPECT_EQ(message(), QStringLiteral("商品编号，商品名称或计量规格不完全，不能编辑计量单位。"));
        EXPECT_EQ(ui().beeps(), 1);

        // Unchanged: accepted without a question.
        fillBar({{"商品名称", "螺丝钉"}});
        EXPECT_EQ(commit("计量单位", QStringLiteral(" 个 ")).reject, 0);
        EXPECT_TRUE(ui().messages().isEmpty());

        // No: the old unit back at once, nothing written.
        ui().answer(platform::vbNo);
        out = commit("计量单位", QStringLiteral("件"));
        EXPECT_EQ(out.reject, -1);
        EXPECT_EQ(at("计量单位"), QStringLiteral("个"));
        ASSERT_EQ(ui().messages().size(), 1);
        EXPECT_EQ(ui().messages()[0].text, QStringLiteral("确定将‘件’作为此商品的最小计量单位吗？"));
        EXPECT_EQ(ui().messages()[0].buttons, platform::vbYesNo + platform::vbQuestion);
        EXPECT_EQ(snapshot(dataDb()), before);

        // A busy goods table: nothing written, the old unit back, the error logged.
        ui().answer(platform::vbYes);
        const qsizetype logged = checkErrors().size();
        dao::testing::failNextStatements(testsupport::session().dao(), {0, 3262});  // the goods record is read, its write fails
        EXPECT_EQ(unitStep(k, QStringLiteral("件")), -1);
        EXPECT_EQ(at("计量单位"), QStringLiteral("个"));
        EXPECT_EQ(snapshot(dataDb()), before);
        const QStringList errors = checkErrors();
        ASSERT_EQ(errors.size(), logged + 1);
        EXPECT_EQ(errors.last(), QStringLiteral("字段检查中止：%1 “计量单位” 错误 3262").arg(QString::fromUtf8(k.name)));

        // Yes for a known goods item: its smallest unit, and the bar shows its packing (计量规格).
        ui().answer(platform::vbYes);
        fillBar({{"计量规格", ""}});
        EXPECT_EQ(commit("计量单位", QStringLiteral("件")).reject, 0);
        EXPECT_EQ(at("计量单位"), QStringLiteral("件"));
        EXPECT_EQ(at("计量规格"), QStringLiteral("个、"));
        EXPECT_EQ(goodsUnit(), (QList<QStringList>{{QStringLiteral("件")}}));
        data(QStringLiteral("Update Shang1Pin3 Set T17 = '个' Where T5 = 'G001'"));

        // Yes for a new goods item, twice: a unit row per unit with the smallest unit's formula
        // (an earlier row of the unit without one gets it too), nothing in the goods master. The
        // sales kinds take the unit at once, as its factor is 1.
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll) Values('N200','新品','盒',6,1,'盒、')"));
        fillBar({{"商品编号", "N200"}, {"商品名称", "新品"}, {"计量单位", ""}});
        ui().answers({platform::vbYes, platform::vbYes});
        EXPECT_EQ(commit("计量单位", QStringLiteral("箱")).reject, 0);
        EXPECT_EQ(at("计量规格"), QStringLiteral("箱、"));
        EXPECT_EQ(commit("计量单位", QStringLiteral("盒")).reject, 0);
        EXPECT_EQ(unitRows("N200"),
                  (QList<QStringList>{{QStringLiteral("盒"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("盒、"), QStringLiteral("1")},
                                      {QStringLiteral("箱"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("箱、"), QStringLiteral("1")}}));
        for (const char* unit : {"箱", "盒"}) {
            const runtime::Variant factor = GetUnitFactor(*testsupport::session().data().businessDatabase(), QStringLiteral("N200"), QString::fromUtf8(unit));
            EXPECT_EQ(factor.isString() ? factor.rawString() : QString::number(factor.rawNumber()), QStringLiteral("1")) << unit;
        }
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3 Where T5 = 'N200'")), 0);

        // A failure after the unit row was added: the row is gone again.
        ui().answer(platform::vbYes);
        dao::testing::failNextStatements(testsupport::session().dao(), {0, 0, 0, 0, 3262});  // goods, unit row, its add, the second read; the edit fails
        EXPECT_EQ(unitStep(k, QStringLiteral("件")), -1);
        EXPECT_EQ(at("计量单位"), QStringLiteral("盒"));
        EXPECT_EQ(unitRows("N200").size(), 2);
        data(QStringLiteral("Delete From Ji4Liang2Gui1Ge2 Where T5 = 'N200'"));
        EXPECT_EQ(ui().pendingAnswers(), 0);
    }
}
