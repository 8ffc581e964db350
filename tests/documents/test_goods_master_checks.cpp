// The check of the goods master: listed goods only, prices that follow each other through the
// rate, the stock limits and the cost price guarded by a confirmation, the goods item's own
// barcode counted as used, and the smallest unit compared as typed.

#include "tests/documents/field_check_fixture.h"

using namespace biz;

namespace {

class GoodsMasterTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        startTask(QStringLiteral("商品资料维护"), QStringLiteral("SPZ00000042"));
        ui().setWhenUnscripted(platform::ScriptedServices::WhenUnscripted::Refuse);
    }
    // The bar showing goods G001, as picking it from the list leaves it.
    void showGoods() { ASSERT_EQ(commit("商品编号", QStringLiteral("G001"), Editor::List).reject, 0); }
};

}  // namespace

TEST_F(GoodsMasterTest, OnlyListedGoodsAndTheirRecordFillsTheBar) {
    showGoods();
    EXPECT_EQ(at("商品名称"), QStringLiteral("螺丝钉"));
    EXPECT_EQ(at("成本价"), QStringLiteral("8"));
    EXPECT_EQ(at("库存上限"), QStringLiteral("100"));
    EXPECT_EQ(at("含税售价"), QStringLiteral("14.04"));

    auto out = commit("商品编号", QStringLiteral("G009"), Editor::List);
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！商品编号非法，请重新录入。"));
    EXPECT_EQ(at("商品编号"), QStringLiteral("G001"));
    EXPECT_EQ(at("商品名称"), QStringLiteral("螺丝钉"));
    EXPECT_EQ(ui().beeps(), 0);

    out = commit("商品名称", QStringLiteral("老王's 螺母"), Editor::List);
    EXPECT_EQ(out.reject, 0);
    EXPECT_EQ(at("商品编号"), QStringLiteral("G002"));
    EXPECT_EQ(at("商品名称"), QStringLiteral("老王's 螺母"));
}

TEST_F(GoodsMasterTest, PricesFollowTheRateAndNoAmountsAreFormed) {
    showGoods();
    fillBar({{"进价", "10"}, {"售价", "20"}});
    EXPECT_EQ(commit("税率", QStringLiteral(".13")).reject, 0);
    EXPECT_EQ(at("税率"), QStringLiteral("0.13"));
    EXPECT_EQ(at("含税进价"), QStringLiteral("11.3"));
    EXPECT_EQ(at("含税售价"), QStringLiteral("22.6"));

    EXPECT_EQ(commit("含税售价", QStringLiteral("33.9")).reject, 0);
    EXPECT_EQ(at("售价"), QStringLiteral("30"));
    EXPECT_EQ(commit("零售价", QStringLiteral("0")).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！零售价不能为负值或零，请重新录入。"));

    // A rate of -1 stored with the goods: the division ends the check, logged; 进价 stays.
    fillBar({{"税率", "-1"}});
    EXPECT_EQ(commit("含税进价", QStringLiteral("12")).reject, 0);
    EXPECT_EQ(at("进价"), QStringLiteral("10"));
    EXPECT_EQ(checkErrors(), QStringList{QStringLiteral("字段检查中止：商品资料维护 “含税进价” 错误 11")});
}

TEST_F(GoodsMasterTest, StockLimits) {
    struct Case {
        const char* row;    // the limit edited
        const char* other;  // the other limit's row before
        const char* typed;
        const char* question;  // "" for none
        int answer;
        qint16 reject;
        const char* shown;
    };
    const Case cases[] = {
        {"库存下限", "", "5", "错误！库存下限不能大于库存上限，确认修改吗？", platform::vbOK, 0, "5"},
        {"库存上限", "3", "3", "", 0, 0, "3"},
        {"库存上限", "3", "2", "错误！库存上限不能小于库存下限，确认修改吗？", platform::vbCancel, -1, "9"},
        {"库存下限", "", "-1", "", 0, 0, "-1"},
        {"库存上限", "", "-1", "错误！库存上限不能小于库存下限，确认修改吗？", platform::vbOK, 0, "-1"},
        {"库存上限", "1", "12件", "", 0, 0, "12"},
    };
    for (const Case& c : cases) {
        const QString row = QString::fromUtf8(c.row);
        const QString other = row == QStringLiteral("库存上限") ? QStringLiteral("库存下限") : QStringLiteral("库存上限");
        put(row, QStringLiteral("9"));
        put(other, QString::fromUtf8(c.other));
        ui().clear();
        if (*c.question) ui().answer(c.answer);
        const auto out = commit(c.row, QString::fromUtf8(c.typed));
        EXPECT_EQ(out.reject, c.reject) << c.row << " " << c.typed;
        EXPECT_EQ(get(row), QString::fromUtf8(c.shown)) << c.row << " " << c.typed;
        if (*c.question) {
            ASSERT_EQ(ui().messages().size(), 1) << c.row << " " << c.typed;
            EXPECT_EQ(ui().messages()[0].text, QString::fromUtf8(c.question));
            EXPECT_EQ(ui().messages()[0].title, QStringLiteral("数据安全提示"));
            EXPECT_EQ(ui().messages()[0].buttons, platform::vbOKCancel + platform::vbExclamation);
        } else {
            EXPECT_TRUE(ui().messages().isEmpty()) << c.row << " " << c.typed;
        }
    }
}

TEST_F(GoodsMasterTest, CostPriceChangesNeedAConfirmation) {
    showGoods();
    const QString question = QStringLiteral("对起订数量进行错误的修改会导致数据统计不准确。您确定要修改吗？");
    // Unchanged: no question, the value stays.
    auto out = commit("成本价", QStringLiteral("8"));
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(at("成本价"), QStringLiteral("8"));
    EXPECT_EQ(editor.focused, 0);

    struct Case {
        const char* typed;
        int answer;
        qint16 reject;
        const char* shown;
    };
    const Case cases[] = {{"9.50", platform::vbOK, 0, "9.5"}, {"7", platform::vbCancel, -1, "9.5"}, {"成本", platform::vbOK, 0, "0"}};
    int focused = 0;
    for (const Case& c : cases) {
        ui().clear();
        ui().answer(c.answer);
        out = commit("成本价", QString::fromUtf8(c.typed));
        EXPECT_EQ(out.reject, c.reject) << c.typed;
        EXPECT_EQ(at("成本价"), QString::fromUtf8(c.shown)) << c.typed;
        ASSERT_EQ(ui().messages().size(), 1);
        EXPECT_EQ(ui().messages()[0].text, question);
        EXPECT_EQ(ui().messages()[0].title, QStringLiteral("数据安全提示"));
        EXPECT_EQ(ui().messages()[0].buttons, platform::vbOKCancel + platform::vbExclamation);
        EXPECT_EQ(editor.focused, ++focused);
    }
}

TEST_F(GoodsMasterTest, BarcodeFreeRowsAndRowsTakenBack) {
    showGoods();
    // The goods item's own barcode counts as used.
    auto out = commit("条形码", QStringLiteral("6901"));
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！此条码已被使用。"));
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(at("条形码"), QStringLiteral("6901"));
    EXPECT_EQ(commit("条形码", QStringLiteral("6903")).reject, 0);

    EXPECT_EQ(commit("商品说明", QStringLiteral(" 镀锌 ")).reject, 0);
    EXPECT_EQ(at("商品说明"), QStringLiteral("镀锌"));
    EXPECT_EQ(commit("备注", QStringLiteral("随便")).reject, 0);
    EXPECT_EQ(commit("计量规格", QStringLiteral("手写")).reject, -1);
    EXPECT_EQ(at("计量规格"), QStringLiteral("个、"));
    EXPECT_EQ(commit("开单日期", QStringLiteral("2004-02-29"), Editor::Date).reject, 0);
    EXPECT_EQ(at("开单日期"), QStringLiteral("2004-02-29"));
}

TEST_F(GoodsMasterTest, SmallestUnitComparedAsTypedAndStoredTrimmed) {
    showGoods();
    // The editor's text with a blank in front differs from the unit the row held: the user is
    // asked with the text as it stands, and the goods master takes it trimmed.
    goTo(rowOf(QStringLiteral("计量单位")));
    editor.editor = QStringLiteral(" 个");
    ui().answer(platform::vbYes);
    EXPECT_EQ(checked(-1, QStringLiteral("个")).reject, 0);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().messages()[0].text, QStringLiteral("确定将‘ 个’作为此商品的最小计量单位吗？"));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T17 From Shang1Pin3 Where T5 = 'G001'")),
              (QList<QStringList>{{QStringLiteral("个")}}));

    // A new unit, stored at once.
    ui().answer(platform::vbYes);
    EXPECT_EQ(commit("计量单位", QStringLiteral("箱")).reject, 0);
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T17 From Shang1Pin3 Where T5 = 'G001'")),
              (QList<QStringList>{{QStringLiteral("箱")}}));
    EXPECT_EQ(at("计量规格"), QStringLiteral("个、"));

    // Incomplete without a goods name.
    fillBar({{"商品名称", ""}});
    EXPECT_EQ(commit("计量单位", QStringLiteral("件")).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("商品编号，商品名称或计量规格不完全，不能编辑计量单位。"));
    EXPECT_EQ(at("计量单位"), QStringLiteral("箱"));
}
