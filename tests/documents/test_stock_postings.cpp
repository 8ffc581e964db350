// The postings that only move stock: 柜台零售 and 批发制单 take the sold quantity out of the
// line's place in base units, 购进退出 takes the returned quantity out, 批发退回 puts it back in
// base units. The goods master stays as it was; every line gets a snapshot; a unit whose factor
// cannot be worked out refuses the document before anything is written.

#include "tests/support/fresh_session.h"
#include "tests/documents/closing_fixture.h"

#include "dao/dao.h"
#include "documents/goods_stock.h"
#include "documents/unit_factors.h"
#include "platform/platform.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"

#include <algorithm>

namespace closingtest {
namespace {

using biz::TaskKindId;

class StockPostings : public ClosingTest {
protected:
    void SetUp() override {
        ClosingTest::SetUp();
        if (HasFatalFailure()) return;
        // 箱 holds 12 of every goods item here; 打 is worked out through 箱; 坏 cannot be.
        for (const char* code : {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "B1", "B2"}) {
            const QString c = QString::fromLatin1(code);
            goods(c, 5, 4);
            data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(?,'箱','12')"), {c});
            data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(?,'打','箱/12*2')"), {c});
            data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(?,'坏','2*-3')"), {c});
        }
    }

    QString goodsRow(const QString& code) {
        return value(QStringLiteral("Select T10 & '/' & T54 & '/' & T59 From Shang1Pin3 Where T5 = ?"), {code});
    }
    int snapshots(const QString& key, const QString& code) {
        return count(dataDb(), QStringLiteral("Select * From NowCommodity Where T47 = ? And T5 = ?"), QList<runtime::Variant>({key, code}));
    }
    int copied(TaskKindId kind, const QString& key) {
        const biz::TaskKind& k = biz::taskKind(kind);
        return count(dataDb(), QStringLiteral("Select * From %1 Where %2 = ?").arg(k.posting->lineTable, k.numberField), {key});
    }
};

// One line per document; the place stock before (none: no row) and after. A 拆装 also moves its
// product PR at the header's place.
TEST_F(StockPostings, StockTable) {
    using K = TaskKindId;
    using Fields = QList<std::pair<QString, QString>>;
    struct Case {
        const char* what;
        K kind;
        const char* code;
        Fields fields;  // besides code, name and place
        const char* before;                         // "" for no row at the place
        const char* after;
        int copied;
        Fields header = {};           // header values by code, besides the place and product
        const char* productAfter = "";  // the product's stock at the header's place
    } cases[] = {
        {"retail, factor 12 x 2", K::CounterRetail, "A1", {{"T17", "箱"}, {"T51", "2"}}, "10", "-14", 1},
        {"retail, no unit row", K::CounterRetail, "A2", {{"T17", "件"}, {"T51", "2"}}, "", "-2", 1},
        {"retail, unit trimmed", K::CounterRetail, "A3", {{"T17", " 箱 "}, {"T51", "2"}}, "", "-24", 1},
        {"retail, unit through another", K::CounterRetail, "B2", {{"T17", "打"}, {"T51", "3"}}, "", "-6", 1},
        {"retail, 0 adds a row of 0", K::CounterRetail, "B1", {{"T17", "箱"}, {"T51", "0"}}, "", "0", 1},
        {"wholesale, unit untrimmed", K::WholesaleDocument, "A4", {{"T17", " 箱 "}, {"T51", "2"}}, "", "-2", 1},
        {"wholesale, factor 12 x 5", K::WholesaleDocument, "A5", {{"T17", "箱"}, {"T51", "5"}}, "100", "40", 1},
        {"wholesale return, 12 x 2", K::WholesaleReturn, "A6", {{"T17", "箱"}, {"T207", "2"}}, "1", "25", 1},
        {"wholesale return, empty quantity", K::WholesaleReturn, "A9", {{"T17", "箱"}}, "", "0", 0},
        {"purchase return, 3 of 10", K::PurchaseReturn, "A7", {{"T17", "箱"}, {"T104", "3"}}, "10", "7", 1},
        {"purchase return, new place", K::PurchaseReturn, "A8", {{"T104", "3"}}, "", "-3", 1},
        {"purchase return, 0", K::PurchaseReturn, "A8", {{"T104", "0"}}, "", "0", 0},
        {"loss 2 of 5", K::LossGain, "A1", {{"T17", "箱"}, {"T159", "2"}, {"T160", "0"}}, "5", "3", 1},
        {"gain 4 on 5", K::LossGain, "A2", {{"T159", "0"}, {"T160", "4"}}, "5", "9", 1},
        {"loss and gain: the loss counts", K::LossGain, "A3", {{"T159", "1"}, {"T160", "3"}}, "5", "4", 1},
        {"loss at a new place", K::LossGain, "A4", {{"T159", "2"}}, "", "-2", 1},
        {"nothing lost or gained at a new place: no row", K::LossGain, "A5", {{"T159", "0"}, {"T160", "-1"}}, "", "<none>", 1},
        {"count 8 over 5", K::Stocktaking, "A1", {{"T17", "箱"}, {"T55", "5"}, {"T165", "8"}}, "5", "8", 1},
        {"count 0", K::Stocktaking, "A2", {{"T165", "0"}}, "5", "0", 1},
        {"count at a new place", K::Stocktaking, "A3", {{"T165", "8"}}, "", "8", 1},
        {"take apart 2 x 3", K::Disassembly, "A1", {{"T17", "箱"}, {"T99", "3"}}, "", "6", 1, {{"T185", "拆散"}, {"T183", "2"}}, "-2"},
        {"assemble 2 x 3", K::Disassembly, "A2", {{"T99", "3"}}, "10", "4", 1, {{"T185", "组装"}, {"T183", " 2"}}, "2"},
        {"count read as its leading number", K::Disassembly, "A3", {{"T99", "2"}}, "", "5", 1, {{"T185", "拆散"}, {"T183", "2.5x"}}, "-2.5"},
        {"count without a number", K::Disassembly, "A4", {{"T99", "2"}}, "", "0", 1, {{"T185", "组装"}, {"T183", "abc"}}, "0"},
    };
    goods(QStringLiteral("PR"), 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QString::fromLatin1(c.code);
        // Each case at a place of its own, so that the cases do not meet.
        const QString index = QStringLiteral("P") + QString::number(&c - cases);
        const QString place = QStringLiteral("库") + index;
        addPlace(index, place);
        if (*c.before) stock(index, code, QString::fromLatin1(c.before).toDouble());
        const QString goodsBefore = goodsRow(code);

        const QString key = start(c.kind);
        Fields fields = {{"T5", code}, {"T10", "货"}, {"T22", place + " "}};
        fields += c.fields;
        addLine(key, fields);
        submit(c.kind);
        biz::PropertyValues& bar = testsupport::session().workspace().propertyBar().values();
        if (c.kind == K::Disassembly) {
            for (const auto& [field, value] : Fields{{"T22", place}, {"T5", "PR"}, {"T10", "成品"}})
                bar.setValue(runtime::Variant(biz::FieldCaption(testsupport::session().data(), field)), runtime::Variant(value));
        }
        for (const auto& [field, value] : c.header) bar.setValue(runtime::Variant(biz::FieldCaption(testsupport::session().data(), field)), runtime::Variant(value));
        ui().clear();
        closingtest::closeCurrentTask();

        EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
        EXPECT_EQ(placeStock(index, code), QString::fromLatin1(c.after));
        EXPECT_EQ(copied(c.kind, key), c.copied);
        EXPECT_EQ(snapshots(key, code), 1);
        EXPECT_EQ(goodsRow(code), goodsBefore);
        if (*c.productAfter) {
            EXPECT_EQ(placeStock(index, QStringLiteral("PR")), QString::fromLatin1(c.productAfter));
            EXPECT_EQ(snapshots(key, QStringLiteral("PR")), 1);
        }
        EXPECT_FALSE(dataDb().TableDefs().Exists(key));
        EXPECT_NE(testsupport::session().workspace().currentTaskKey(), key);
        EXPECT_EQ(listed(key), 0);
        const biz::TaskKind& kind = biz::taskKind(c.kind);
        EXPECT_EQ(value(QStringLiteral("Select T37 From %1 Where %2 = ?").arg(kind.headerTable, kind.numberField), {key}),
                  QStringLiteral("vT37"));
    }
}

// Two lines of one goods at one place lower it twice; the second snapshot holds the total after
// both; the copied lines carry the number.
TEST_F(StockPostings, TwoLinesOfOneGoodsMoveItTwice) {
    stock(QStringLiteral("ID1"), QStringLiteral("A1"), 30);
    const QString key = start(TaskKindId::CounterRetail);
    addLine(key, {{"T5", "A1"}, {"T10", "货"}, {"T22", "一号库"}, {"T17", "箱"}, {"T51", "1"}});
    addLine(key, {{"T5", "A1"}, {"T10", "货"}, {"T22", "一号库"}, {"T17", "件"}, {"T51", "3"}});
    submit(TaskKindId::CounterRetail);
    closingtest::closeCurrentTask();
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("A1")), QStringLiteral("15"));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T265 From NowCommodity Where T47 = ? Order By NoS"), {key}),
              (QList<QStringList>{{"18"}, {"15"}}));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T47, T51 From Gui4Tai2Ling2Shou4Dan1Ju4_All Order By NoS")),
              (QList<QStringList>{{key, "1"}, {key, "3"}}));
}

// A unit whose factor is a message, a place that is not in the places' table, a 拆装 direction
// that is neither 组装 nor 拆散: nothing written, the reason shown with what it concerns, the
// document still current and listed with its lines.
TEST_F(StockPostings, RefusalsComeBeforeAnyWrite) {
    using Fields = QList<std::pair<QString, QString>>;
    struct Case {
        const char* what;
        TaskKindId kind;
        Fields fields;
        QStringList shown;  // parts of the message
        Fields header = {};
    } cases[] = {
        {"retail, formula", TaskKindId::CounterRetail, {{"T17", "坏"}, {"T51", "2"}}, {biz::unitmsg::kAdjacentOperators, "B2"}},
        {"wholesale, formula", TaskKindId::WholesaleDocument, {{"T17", "坏"}, {"T51", "2"}}, {biz::unitmsg::kAdjacentOperators, "B2"}},
        {"wholesale return, no unit row", TaskKindId::WholesaleReturn, {{"T17", "件"}, {"T207", "2"}}, {biz::unitmsg::kUnknownUnit, "B2"}},
        {"loss at an unknown place", TaskKindId::LossGain, {{"T22", "三号库"}, {"T159", "2"}}, {"三号库", "B2"}},
        {"count at an unknown place", TaskKindId::Stocktaking, {{"T22", "三号库"}, {"T165", "2"}}, {"三号库", "B2"}},
        {"product at an unknown place", TaskKindId::Disassembly, {{"T99", "2"}}, {"三号库", "PR"},
         {{"T185", "拆散"}, {"T183", "1"}, {"T22", "三号库"}}},
        {"unknown direction", TaskKindId::Disassembly, {{"T99", "2"}}, {biz::FieldCaption(testsupport::session().data(), "T185"), "混装"},
         {{"T185", "混装"}, {"T183", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = start(c.kind);
        const biz::PostingKind& posting = *biz::taskKind(c.kind).posting;
        // A good line first: the refusal comes before it is posted.
        Fields good = {{"T5", "A1"}, {"T10", "货"}, {"T22", "一号库"}, {"T17", "箱"}};
        if (!posting.quantityField.isEmpty()) good << std::pair<QString, QString>{posting.quantityField, "1"};
        addLine(key, good);
        Fields fields = {{"T5", "B2"}, {"T10", "货"}, {"T22", "二号库"}};
        for (const auto& f : c.fields) {
            auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& g) { return g.first == f.first; });
            if (it != fields.end()) it->second = f.second;
            else fields.append(f);
        }
        addLine(key, fields);
        submit(c.kind);
        biz::PropertyValues& bar = testsupport::session().workspace().propertyBar().values();
        if (c.kind == TaskKindId::Disassembly) {
            for (const auto& [field, value] : Fields{{"T22", "一号库"}, {"T5", "PR"}, {"T10", "成品"}})
                bar.setValue(runtime::Variant(biz::FieldCaption(testsupport::session().data(), field)), runtime::Variant(value));
        }
        for (const auto& [field, value] : c.header) bar.setValue(runtime::Variant(biz::FieldCaption(testsupport::session().data(), field)), runtime::Variant(value));
        ui().clear();
        const QString before = everything();
        closingtest::closeCurrentTask();
        EXPECT_EQ(everything(), before);
        ASSERT_EQ(ui().messageTexts().size(), 1);
        for (const QString& part : c.shown)
            EXPECT_TRUE(ui().messageTexts().first().contains(part)) << ui().messageTexts().first().toStdString();
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), key);
        EXPECT_EQ(listed(key), 1);
        EXPECT_TRUE(view.calls.isEmpty());
    }
}

// Each statement of a two-line sale's posting fails in turn: nothing is kept and the sale stays
// current and listed, until the failure comes after the commit.
TEST_F(StockPostings, EveryStatementOfARetailPostingFailingLeavesAllAsItWas) {
    stock(QStringLiteral("ID1"), QStringLiteral("A1"), 30);
    const QString key = start(TaskKindId::CounterRetail);
    addLine(key, {{"T5", "A1"}, {"T10", "货"}, {"T22", "一号库"}, {"T17", "箱"}, {"T51", "1"}});
    addLine(key, {{"T5", "A2"}, {"T10", "货"}, {"T22", "二号库"}, {"T17", "件"}, {"T51", "3"}});
    EXPECT_GT(expectEveryFailureLeavesAllAsItWas(TaskKindId::CounterRetail, key, [&] { submit(TaskKindId::CounterRetail); }), 10);
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("A1")), QStringLiteral("18"));
    EXPECT_EQ(placeStock(QStringLiteral("ID2"), QStringLiteral("A2")), QStringLiteral("-3"));
    EXPECT_EQ(copied(TaskKindId::CounterRetail, key), 2);
}

// Two counts of one goods at one place: the place holds the second.
TEST_F(StockPostings, TheLastCountOfAGoodsHolds) {
    stock(QStringLiteral("ID1"), QStringLiteral("A1"), 5);
    const QString key = start(TaskKindId::Stocktaking);
    addLine(key, {{"T5", "A1"}, {"T10", "货"}, {"T22", " 一号库"}, {"T165", "8"}});
    addLine(key, {{"T5", "A1"}, {"T10", "货"}, {"T22", "一号库"}, {"T165", "6"}});
    submit(TaskKindId::Stocktaking);
    closingtest::closeCurrentTask();
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("A1")), QStringLiteral("6"));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T265 From NowCommodity Where T47 = ? Order By NoS"), {key}),
              (QList<QStringList>{{"8"}, {"6"}}));
}

// A 拆装 whose bar lists component rows before the header rows takes the header's (last) values;
// each statement of its posting, the product step included, failing in turn leaves all as it was.
TEST_F(StockPostings, EveryStatementOfAnAssemblyFailingLeavesAllAsItWas) {
    goods(QStringLiteral("PR"), 7);
    stock(QStringLiteral("ID2"), QStringLiteral("PR"), 1);
    const QString key = start(TaskKindId::Disassembly);
    addLine(key, {{"T5", "A1"}, {"T10", "货"}, {"T22", "一号库"}, {"T99", "2"}});
    addLine(key, {{"T5", "A2"}, {"T10", "货"}, {"T22", "二号库 "}, {"T99", "3"}});
    const auto submitted = [&] {
        QList<testsupport::BarLine> lines;
        for (const auto& [code, value] : QList<std::pair<const char*, QString>>{
                 {"T22", "一号库"}, {"T5", "A1"}, {"T10", "货"}, {"T22", "二号库"}, {"T5", "PR"}, {"T10", "成品"},
                 {"T183", "2"}, {"T185", "组装"}, {"T49", "2004-02-29"}, {"T37", "vT37"}})
            lines << testsupport::BarLine{biz::FieldCaption(testsupport::session().data(), QString::fromLatin1(code)), value};
        testsupport::setBarLines(lines);
    };
    expectEveryFailureLeavesAllAsItWas(TaskKindId::Disassembly, key, submitted);
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("A1")), QStringLiteral("-4"));
    EXPECT_EQ(placeStock(QStringLiteral("ID2"), QStringLiteral("A2")), QStringLiteral("-6"));
    EXPECT_EQ(placeStock(QStringLiteral("ID2"), QStringLiteral("PR")), QStringLiteral("3"));
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("PR")), QStringLiteral("<none>"));
    EXPECT_EQ(value(QStringLiteral("Select T5 & '/' & T22 & '/' & T183 & '/' & T185 From Jia1Gong1 Where T180 = ?"), {key}),
              QStringLiteral("PR/二号库/2/组装"));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T5 From NowCommodity Where T47 = ? Order By NoS"), {key}),
              (QList<QStringList>{{"A1"}, {"A2"}, {"PR"}}));
    EXPECT_EQ(copied(TaskKindId::Disassembly, key), 2);
}

}  // namespace
}  // namespace closingtest
