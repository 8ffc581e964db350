// The checks of the stock documents (loss and gain, stock-taking, assembly): the head they share,
// what follows an accepted goods item, and one table of the rows each edit derives with its
// figures, a cost or price of 0 emptying them.

#include "documents/check_numbers.h"
#include "documents/stock_document_checks.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/field_check_fixture.h"

using namespace biz;

namespace {

class StockDocumentTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        // 一号库 holds 12 of G001; 老李's 库 holds 3 of G001 and none of G002.
        data(QStringLiteral("Create Table Huo4Wei4_1 (T5 Char(50), T10 Char(50), T55 Double, T15 Double, T60 Double, T61 Double)"));
        data(QStringLiteral("Create Table Huo4Wei4_2 (T5 Char(50), T10 Char(50), T55 Double, T15 Double, T60 Double, T61 Double)"));
        data(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G001','螺丝钉',12)"));
        data(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G002','老王''s 螺母',0.5)"));
        data(QStringLiteral("Insert Into Huo4Wei4_2 (T5,T10,T55) Values('G001','螺丝钉',3)"));
        ui().clear();
    }
    void start(TaskKindId kind) {
        const QString name = kindName(kind);
        startTask(name, taskKind(kind).prefix + QStringLiteral("00000042"));
    }
    QString source(const char* caption) {
        QString s;
        readListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QString::fromUtf8(caption), s);
        return s;
    }
    // The values of rows by field code.
    QStringList codes(std::initializer_list<const char*> list) {
        QStringList values;
        for (const char* code : list) values << atCode(code);
        return values;
    }
    void putCode(const char* code, const char* value) { put(FieldCaption(testsupport::session().data(), QString::fromLatin1(code)), QString::fromUtf8(value)); }
};

QStringList texts(std::initializer_list<const char*> list) {
    QStringList values;
    for (const char* t : list) values << QString::fromUtf8(t);
    return values;
}

}  // namespace

TEST(CheckNumbers, TheTextWithoutTheZeroBeforeThePoint) {
    const std::pair<double, const char*> cases[] = {{0.5, ".5"}, {-0.25, "-.25"}, {0, "0"}, {12.5, "12.5"}, {-3, "-3"}, {1, "1"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(checks::NumberTextWithoutLeadingZero(value), QString::fromLatin1(text)) << value;
}

TEST_F(StockDocumentTest, TheSharedHeadOfTheThreeKinds) {
    for (TaskKindId kind : {TaskKindId::LossGain, TaskKindId::Stocktaking, TaskKindId::Disassembly}) {
        SCOPED_TRACE(kindName(kind).toStdString());
        start(kind);
        ui().clear();
        testsupport::session().workspace().propertyBar().setMessage(QString());

        // A place outside the list: refused without a message, both goods lists offer all goods.
        setListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("商品编号"), QStringLiteral("Huo4Wei4_2"));
        setListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("商品名称"), QStringLiteral("Huo4Wei4_2"));
        EXPECT_EQ(commit("货位", QStringLiteral("三号库"), Editor::List).reject, -1);
        EXPECT_EQ(message(), QString());
        EXPECT_EQ(source("商品编号"), QStringLiteral("Shang1Pin3"));
        EXPECT_EQ(source("商品名称"), QStringLiteral("Shang1Pin3"));

        // A listed place narrows both goods lists to its stock.
        EXPECT_EQ(commit("货位", QStringLiteral("一号库"), Editor::List).reject, 0);
        EXPECT_EQ(source("商品编号"), QStringLiteral("Huo4Wei4_1"));
        EXPECT_EQ(source("商品名称"), QStringLiteral("Huo4Wei4_1"));

        // Goods outside the place's list: refused without a beep.
        EXPECT_EQ(commit("商品编号", QStringLiteral("G009"), Editor::List).reject, -1);
        EXPECT_EQ(message(), QStringLiteral("错误！商品编号非法，请重新录入。"));
        EXPECT_EQ(commit("商品名称", QStringLiteral("无此商品"), Editor::List).reject, -1);
        EXPECT_EQ(message(), QStringLiteral("错误！商品名称非法，请重新录入。"));
        EXPECT_EQ(commit("职员名称", QStringLiteral("李四"), Editor::List).reject, -1);
        EXPECT_EQ(message(), QStringLiteral("错误！职员名称非法，请重新录入。"));
        EXPECT_EQ(ui().beeps(), 0);

        // A listed goods name refills the bar; the companion keeps its narrowed list.
        EXPECT_EQ(commit("商品名称", QStringLiteral("螺丝钉"), Editor::List).reject, 0);
        EXPECT_EQ(at("商品编号"), QStringLiteral("G001"));
        EXPECT_EQ(atCode("T54"), QStringLiteral("8"));
        EXPECT_EQ(source("商品编号"), QStringLiteral("Huo4Wei4_1"));

        // The department narrows the staff list; the remark is free.
        EXPECT_EQ(commit("部门名称", QStringLiteral("采购部"), Editor::List).reject, 0);
        EXPECT_EQ(source("职员名称"), QStringLiteral("Bu4Men2_3"));
        EXPECT_EQ(commitCode("T96", QStringLiteral("月底")).reject, 0);
        EXPECT_EQ(commit("开单日期", QStringLiteral("2026-12-14"), Editor::Date).reject, 0);
    }
}

TEST_F(StockDocumentTest, WhatFollowsAnAcceptedGoodsItem) {
    // Loss and gain: the stock row shows the total over every place, not the chosen place's.
    start(TaskKindId::LossGain);
    commit("货位", QStringLiteral("一号库"), Editor::List);
    EXPECT_EQ(commit("商品编号", QStringLiteral("G001"), Editor::List).reject, 0);
    EXPECT_EQ(atCode("T55"), QStringLiteral("15"));

    // Stock-taking: the place's own book stock, the counted rows emptied.
    start(TaskKindId::Stocktaking);
    commit("货位", QStringLiteral("一号库"), Editor::List);
    putCode("T165", "1");
    putCode("T166", "1");
    putCode("T169", "1");
    putCode("T170", "1");
    EXPECT_EQ(commit("商品编号", QStringLiteral("G001"), Editor::List).reject, 0);
    putCode("T54", "2.5");  // the cost of the example
    commit("货位", QStringLiteral("一号库"), Editor::List);
    EXPECT_EQ(codes({"T55", "T56", "T165", "T166", "T169", "T170"}), texts({"12", "30", "", "", "", ""}));
    // Another place recomputes the book rows for it.
    putCode("T165", "1");
    EXPECT_EQ(commit("货位", QStringLiteral("老李's 库"), Editor::List).reject, 0);
    EXPECT_EQ(codes({"T55", "T56", "T165"}), texts({"3", "7.5", ""}));
    // Goods the place does not stock show "0"; a refused place leaves the book rows alone.
    EXPECT_EQ(commit("商品名称", QStringLiteral("老王's 螺母"), Editor::List).reject, -1);  // not in 老李's 库
    setListSource(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("商品名称"), QStringLiteral("Shang1Pin3"));
    EXPECT_EQ(commit("商品名称", QStringLiteral("老王's 螺母"), Editor::List).reject, 0);
    EXPECT_EQ(codes({"T55", "T56"}), texts({"0", "0"}));
    EXPECT_EQ(commit("货位", QStringLiteral("一号库"), Editor::List).reject, 0);
    EXPECT_EQ(codes({"T55", "T56"}), texts({".5", ".75"}));  // cost 1.5, no 0 before the point
    EXPECT_EQ(commit("货位", QStringLiteral("三号库"), Editor::List).reject, -1);
    EXPECT_EQ(codes({"T55", "T56"}), texts({".5", ".75"}));

    // Assembly: amount and quantity emptied.
    start(TaskKindId::Disassembly);
    putCode("T71", "10");
    putCode("T99", "4");
    EXPECT_EQ(commit("商品编号", QStringLiteral("G002"), Editor::List).reject, 0);
    EXPECT_EQ(codes({"T54", "T71", "T99"}), texts({"1.5", "", ""}));
}

TEST_F(StockDocumentTest, TheRowsEachEditDerives) {
    struct Case {
        TaskKindId kind;
        std::initializer_list<std::pair<const char*, const char*>> before;  // by field code
        const char* edited;
        const char* typed;
        qint16 reject;
        std::initializer_list<std::pair<const char*, const char*>> after;
    };
    using K = TaskKindId;
    const Case cases[] = {
        // Loss and gain at cost 2.
        {K::LossGain, {{"T54", "2"}}, "T159", "5", 0, {{"T159", "5"}, {"T161", "-10"}, {"T160", "0"}}},
        {K::LossGain, {{"T54", "2"}}, "T160", "3", 0, {{"T160", "3"}, {"T161", "6"}, {"T159", "0"}}},
        {K::LossGain, {{"T54", "2"}}, "T161", "-10", 0, {{"T161", "-10"}, {"T159", "5"}, {"T160", "0"}}},
        {K::LossGain, {{"T54", "2"}}, "T161", "6", 0, {{"T161", "6"}, {"T160", "3"}, {"T159", "0"}}},
        {K::LossGain, {{"T54", "2"}}, "T161", "0", 0, {{"T160", "0"}, {"T159", "0"}}},
        {K::LossGain, {{"T54", "2"}, {"T161", "7"}}, "T159", "abc", 0, {{"T159", "0"}, {"T161", "0"}, {"T160", "0"}}},
        {K::LossGain, {{"T54", "2"}, {"T161", "7"}, {"T160", "1"}}, "T159", "-1", -1, {{"T159", ""}, {"T161", "7"}, {"T160", "1"}}},
        // A cost of 0 or none: the edit stands, the rows it derives are emptied.
        {K::LossGain, {{"T54", ""}, {"T159", "4"}, {"T160", "0"}}, "T161", "-10", 0, {{"T161", "-10"}, {"T159", ""}, {"T160", ""}}},
        {K::LossGain, {{"T54", "0"}, {"T159", "4"}}, "T161", "6", 0, {{"T161", "6"}, {"T159", ""}, {"T160", ""}}},
        // Stock-taking: place A holds 12 at cost 2.5.
        {K::Stocktaking, {{"T54", "2.5"}, {"T55", "12"}}, "T165", "10", 0, {{"T166", "25"}, {"T169", "2"}, {"T170", "5"}}},
        {K::Stocktaking, {{"T54", "2.5"}, {"T55", "12"}}, "T166", "20", 0, {{"T165", "8"}, {"T169", "4"}, {"T170", "10"}}},
        {K::Stocktaking, {{"T54", "2.5"}, {"T55", "12"}}, "T169", "-3", 0, {{"T165", "15"}, {"T166", "37.5"}, {"T170", "-7.5"}}},
        {K::Stocktaking, {{"T54", "2.5"}, {"T55", "12"}}, "T170", "5", 0, {{"T165", "10"}, {"T166", "25"}, {"T169", "2"}}},
        // Below 1: the computed rows without the 0 before the point, but the difference amount
        // of a counted quantity keeps it; the edited row is rewritten as its number.
        {K::Stocktaking, {{"T54", "1"}, {"T55", "1"}}, "T165", ".5", 0, {{"T165", "0.5"}, {"T166", ".5"}, {"T169", ".5"}, {"T170", "0.5"}}},
        {K::Stocktaking, {{"T54", "1"}, {"T55", "0"}}, "T169", "-.25", 0, {{"T165", ".25"}, {"T166", ".25"}, {"T170", "-.25"}}},
        {K::Stocktaking, {{"T54", "2"}, {"T55", "1"}}, "T170", "1", 0, {{"T165", ".5"}, {"T166", "1"}, {"T169", ".5"}}},
        // Cost 0: a counted quantity still works, a counted or difference amount empties the rest.
        {K::Stocktaking, {{"T54", "0"}, {"T55", "12"}}, "T165", "10", 0, {{"T166", "0"}, {"T169", "2"}, {"T170", "0"}}},
        {K::Stocktaking, {{"T54", "0"}, {"T55", "12"}, {"T165", "1"}, {"T169", "1"}, {"T170", "1"}}, "T166", "20", 0,
         {{"T166", "20"}, {"T165", ""}, {"T169", ""}, {"T170", ""}}},
        {K::Stocktaking, {{"T54", ""}, {"T55", "12"}, {"T165", "1"}, {"T166", "1"}, {"T169", "1"}}, "T170", "5", 0,
         {{"T170", "5"}, {"T165", ""}, {"T166", ""}, {"T169", ""}}},
        // Assembly: price 2.5 x quantity 4, then the amount 15 gives the quantity 6.
        {K::Disassembly, {{"T99", "4"}}, "T54", "2.5", 0, {{"T71", "10"}}},
        {K::Disassembly, {{"T54", "2.5"}, {"T99", "4"}}, "T71", "15", 0, {{"T99", "6"}}},
        {K::Disassembly, {{"T54", "2.5"}}, "T99", "-3", 0, {{"T99", "-3"}, {"T71", "-7.5"}}},
        {K::Disassembly, {{"T54", "2.5"}, {"T99", "2"}}, "T99", "0", -1, {{"T99", "2"}}},
        {K::Disassembly, {{"T99", "4"}, {"T71", "1"}}, "T54", "-1", -1, {{"T54", ""}, {"T71", "1"}}},
        // Without a price the amount stands and the quantity it would give is emptied.
        {K::Disassembly, {{"T54", ""}, {"T99", "4"}}, "T71", "15", 0, {{"T71", "15"}, {"T99", ""}}},
        {K::Disassembly, {}, "T183", "-1", 0, {{"T183", "-1"}}},
        {K::Disassembly, {{"T183", "2"}}, "T183", "0", -1, {{"T183", "2"}}},
        {K::Disassembly, {}, "T184", "加工费", 0, {{"T184", "0"}}},
    };
    for (const Case& c : cases) {
        start(c.kind);
        for (const auto& [code, value] : c.before) putCode(code, value);
        const checktest::Outcome out = commitCode(c.edited, QString::fromUtf8(c.typed));
        const std::string trace = kindName(c.kind).toStdString() + " " + c.edited + "=" + c.typed;
        EXPECT_EQ(out.reject, c.reject) << trace;
        for (const auto& [code, value] : c.after) EXPECT_EQ(atCode(code), QString::fromUtf8(value)) << trace << " " << code;
        EXPECT_TRUE(checkErrors().isEmpty()) << trace;
    }
}

TEST_F(StockDocumentTest, LossAndGainWarnWhenBothAreFilled) {
    start(TaskKindId::LossGain);
    const QString warning = QStringLiteral("注意！") + FieldCaption(testsupport::session().data(), QStringLiteral("T159")) + QStringLiteral("与") +
                            FieldCaption(testsupport::session().data(), QStringLiteral("T160")) + QStringLiteral("不能同时填写。");
    putCode("T54", "2");
    putCode("T160", "4");
    EXPECT_EQ(commitCode("T159", QStringLiteral("5")).reject, 0);
    EXPECT_EQ(message(), warning);
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(codes({"T159", "T160", "T161"}), texts({"5", "0", "-10"}));
    // The mirror names the loss first too.
    testsupport::session().workspace().propertyBar().setMessage(QString());
    EXPECT_EQ(commitCode("T160", QStringLiteral("3")).reject, 0);
    EXPECT_EQ(message(), warning);
    EXPECT_EQ(ui().beeps(), 2);
    // An empty, 0 or negative other quantity gives no warning.
    testsupport::session().workspace().propertyBar().setMessage(QString());
    putCode("T160", "-2");
    EXPECT_EQ(commitCode("T159", QStringLiteral("1")).reject, 0);
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(atCode("T160"), QStringLiteral("0"));
    // A negative quantity: a beep and the message.
    EXPECT_EQ(commitCode("T160", QStringLiteral("-1")).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！") + FieldCaption(testsupport::session().data(), QStringLiteral("T160")) + QStringLiteral("不能为负值，请重新录入。"));
    EXPECT_EQ(ui().beeps(), 3);
}

TEST_F(StockDocumentTest, AssemblyDirectionAndRowsFilledFromTheGoods) {
    start(TaskKindId::Disassembly);
    editor = ScriptedEditor();
    // The direction: only an item of its list.
    goTo(rowOf(FieldCaption(testsupport::session().data(), QStringLiteral("T185"))));
    editor.items = texts({"组装", "拆散"});
    editor.editor = QStringLiteral("拆开");
    put(FieldCaption(testsupport::session().data(), QStringLiteral("T185")), QStringLiteral("拆开"));
    EXPECT_EQ(checked(-1, QString()).reject, -1);
    EXPECT_EQ(message(), QStringLiteral("错误！") + FieldCaption(testsupport::session().data(), QStringLiteral("T185")) + QStringLiteral("非法，请重新录入。"));
    editor.editor = QStringLiteral("组装");
    put(FieldCaption(testsupport::session().data(), QStringLiteral("T185")), QStringLiteral("组装"));
    EXPECT_EQ(checked(-1, QString()).reject, 0);
    // Rows filled from the goods take a typed value back.
    putCode("T15", "15");
    EXPECT_EQ(commit("零售价", QStringLiteral("99")).reject, -1);
    EXPECT_EQ(at("零售价"), QStringLiteral("15"));
    EXPECT_EQ(ui().beeps(), 0);
}
