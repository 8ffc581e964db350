// The postings that only move stock: 柜台零售 and 批发制单 take the sold quantity out of the
// line's place in base units, 购进退出 takes the returned quantity out, 批发退回 puts it back in
// base units. The goods master stays as it was; every line gets a snapshot; a unit whose factor
// cannot be worked out refuses the document before anything is written.

#include "tests/documents/closing_fixture.h"

#include "dao/dao.h"
#include "documents/goods_stock.h"
#include "documents/unit_factors.h"
#include "platform/platform.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"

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
            data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(%1,'箱','12')").arg(dao::SqlQuote(c)));
            data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(%1,'打','箱/12*2')").arg(dao::SqlQuote(c)));
            data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(%1,'坏','2*-3')").arg(dao::SqlQuote(c)));
        }
    }

    QString goodsRow(const QString& code) {
        return value(QStringLiteral("Select T10 & '/' & T54 & '/' & T59 From Shang1Pin3 Where T5 = %1").arg(dao::SqlQuote(code)));
    }
    int snapshots(const QString& key, const QString& code) {
        return count(dataDb(), QStringLiteral("Select * From NowCommodity Where T47 = %1 And T5 = %2").arg(dao::SqlQuote(key), dao::SqlQuote(code)));
    }
    int copied(TaskKindId kind, const QString& key) {
        const biz::TaskKind& k = biz::taskKind(kind);
        return count(dataDb(), QStringLiteral("Select * From %1 Where %2 = %3").arg(k.posting->lineTable, k.numberField, dao::SqlQuote(key)));
    }
};

// One line per document; the place stock before (none: no row) and after.
TEST_F(StockPostings, StockTable) {
    using K = TaskKindId;
    struct Case {
        const char* what;
        K kind;
        const char* code;
        QList<std::pair<QString, QString>> fields;  // besides code, name and place
        const char* before;                         // "" for no row at the place
        const char* after;
        int copied;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QString::fromLatin1(c.code);
        // Each case at a place of its own, so that the cases do not meet.
        const QString index = QStringLiteral("P") + QString::number(&c - cases);
        addPlace(index, QStringLiteral("库") + index);
        if (*c.before) stock(index, code, QString::fromLatin1(c.before).toDouble());
        const QString goodsBefore = goodsRow(code);

        const QString key = start(c.kind);
        QList<std::pair<QString, QString>> fields = {{"T5", code}, {"T10", "货"}, {"T22", QStringLiteral("库") + index + " "}};
        fields += c.fields;
        addLine(key, fields);
        submit(c.kind);
        ui().clear();
        biz::CloseCurrentTask();

        EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
        EXPECT_EQ(placeStock(index, code), QString::fromLatin1(c.after));
        EXPECT_EQ(copied(c.kind, key), c.copied);
        EXPECT_EQ(snapshots(key, code), 1);
        EXPECT_EQ(goodsRow(code), goodsBefore);
        EXPECT_FALSE(dataDb().TableDefs().Exists(key));
        EXPECT_NE(biz::CurrentTaskKey(), key);
        EXPECT_EQ(listed(key), 0);
        const biz::TaskKind& kind = biz::taskKind(c.kind);
        EXPECT_EQ(value(QStringLiteral("Select T37 From %1 Where %2 = %3").arg(kind.headerTable, kind.numberField, dao::SqlQuote(key))),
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
    biz::CloseCurrentTask();
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("A1")), QStringLiteral("15"));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T265 From NowCommodity Where T47 = %1 Order By NoS").arg(dao::SqlQuote(key))),
              (QList<QStringList>{{"18"}, {"15"}}));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T47, T51 From Gui4Tai2Ling2Shou4Dan1Ju4_All Order By NoS")),
              (QList<QStringList>{{key, "1"}, {key, "3"}}));
}

// A unit whose factor is a message: nothing written, the message and the goods code shown, the
// document still current and listed with its lines.
TEST_F(StockPostings, AFactorThatIsAMessageRefusesBeforeAnyWrite) {
    struct Case {
        const char* what;
        TaskKindId kind;
        QList<std::pair<QString, QString>> fields;
        QString message;
    } cases[] = {
        {"retail, formula", TaskKindId::CounterRetail, {{"T17", "坏"}, {"T51", "2"}}, biz::unitmsg::kAdjacentOperators},
        {"wholesale, formula", TaskKindId::WholesaleDocument, {{"T17", "坏"}, {"T51", "2"}}, biz::unitmsg::kAdjacentOperators},
        {"wholesale return, no unit row", TaskKindId::WholesaleReturn, {{"T17", "件"}, {"T207", "2"}}, biz::unitmsg::kUnknownUnit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = start(c.kind);
        // A good line first: the refusal comes before it is posted.
        addLine(key, {{"T5", "A1"}, {"T10", "货"}, {"T22", "一号库"}, {"T17", "箱"}, {biz::taskKind(c.kind).posting->quantityField, "1"}});
        QList<std::pair<QString, QString>> fields = {{"T5", "B2"}, {"T10", "货"}, {"T22", "二号库"}};
        fields += c.fields;
        addLine(key, fields);
        submit(c.kind);
        ui().clear();
        const QString before = everything();
        biz::CloseCurrentTask();
        EXPECT_EQ(everything(), before);
        ASSERT_EQ(ui().messageTexts().size(), 1);
        EXPECT_TRUE(ui().messageTexts().first().contains(c.message)) << ui().messageTexts().first().toStdString();
        EXPECT_TRUE(ui().messageTexts().first().contains(QStringLiteral("B2")));
        EXPECT_EQ(biz::CurrentTaskKey(), key);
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
    // The place tables' lookup indexes, whose failures only cost speed, made before.
    biz::SumGoodsStock(QStringLiteral("A1"));
    submit(TaskKindId::CounterRetail);
    const QString before = everything();
    bool posted = false;
    int n = 1;
    for (; n < 300 && !posted; ++n) {
        SCOPED_TRACE(n);
        submit(TaskKindId::CounterRetail);
        biz::CurrentTaskKind() = biz::kindName(TaskKindId::CounterRetail);
        biz::CurrentTaskKey() = key;
        ui().clear();
        dao::testing::atStatement(n, [] { dao::raiseDao(3043); }, QStringLiteral("DataVOV.mdb"));
        bool ended = false;
        try {
            biz::CloseCurrentTask();
        } catch (const platform::ProgramEnded&) {
            ended = true;
        }
        dao::testing::atStatement(0, nullptr);
        if (!dataDb().TableDefs().Exists(key)) {
            posted = true;
            break;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(listed(key), 1);
    }
    ASSERT_TRUE(posted);
    EXPECT_GT(n, 10);
    EXPECT_EQ(placeStock(QStringLiteral("ID1"), QStringLiteral("A1")), QStringLiteral("18"));
    EXPECT_EQ(placeStock(QStringLiteral("ID2"), QStringLiteral("A2")), QStringLiteral("-3"));
    EXPECT_EQ(copied(TaskKindId::CounterRetail, key), 2);
}

}  // namespace
}  // namespace closingtest
