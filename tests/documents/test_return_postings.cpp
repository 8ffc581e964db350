// Returns against lines of posted vouchers: 购进退出 against a purchase line, 批发退回 against a
// wholesale line. What a return may take back is counted when it is posted, inside the posting's
// transaction: returns posted since its lines were filled in (by another task here, or by another
// station on the same business database file) count, and a return of more than the voucher line
// still holds is refused with the line named, nothing written, the document current and listed.
// A stock row whose quantity is empty counts as holding nothing in every posting that meets it.

#include "tests/support/fresh_session.h"
#include "tests/documents/closing_fixture.h"

#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "workspace/task_kinds.h"

namespace closingtest {
namespace {

using biz::TaskKindId;
using Fields = QList<std::pair<QString, QString>>;

// What differs between the two returns: the source voucher's tables and fields, and the
// return's.
struct ReturnKind {
    TaskKindId kind;
    const char* sourceLines;     // the posted voucher lines
    const char* numberField;     // the voucher number, in the voucher's and the return's lines
    const char* boughtField;     // the voucher line's quantity, and the open quantity of a return line
    const char* returnedField;   // the returned quantity of a return line
    const char* returnLines;     // the posted return lines
    const char* message;
    double stockSign;            // the returned quantity's effect on the place's stock
};

const ReturnKind kPurchaseReturn{TaskKindId::PurchaseReturn, "Go4Jin4Dan1Ju4_All", "T102", "T70", "T104",
                                 "Go4Jin4Tui4Chu1_All", "退出数量不能大于购进数量。", -1};
const ReturnKind kWholesaleReturn{TaskKindId::WholesaleReturn, "Pi1Fa2Dan1Ju4_All", "T111", "T51", "T207",
                                  "Pi1Fa1Tui4Hui2_All", "退回数量不能大于销售数量。", 1};

QString f(const char* text) { return QString::fromUtf8(text); }
QString n(double value) { return QString::number(value, 'g', 15); }

class ReturnPostings : public ClosingTest {
protected:
    // A posted voucher line of `bought` of the goods at 一号库, which holds 100 of it; its unit
    // 个 is 1.
    void voucherLine(const ReturnKind& r, const QString& voucher, int lineNumber, const QString& code, double bought) {
        data(QStringLiteral("Insert Into %1 (No_S,%2,T5,T10,T22,T17,%3) Values(%4,?,?,'货','一号库','个',%5)")
                 .arg(f(r.sourceLines), f(r.numberField), f(r.boughtField))
                 .arg(lineNumber)
                 .arg(n(bought)),
             {voucher, code});
        if (placeStock(QStringLiteral("ID1"), code) == QStringLiteral("<none>")) {
            stock(QStringLiteral("ID1"), code, 100);
            data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(?,'个','1')"), {code});
        }
    }
    // A return line as the field checks fill it from a voucher line (`voucher` empty: typed by
    // hand), with what was open then and the quantity returned.
    void returnLine(const ReturnKind& r, const QString& key, const QString& voucher, int lineNumber, const QString& code,
                    double open, double returned) {
        Fields fields = {{"T5", code}, {"T10", "货"}, {"T22", "一号库"}, {"T17", "个"},
                         {f(r.boughtField), n(open)}, {f(r.returnedField), n(returned)}};
        if (!voucher.isEmpty()) fields << std::pair{f(r.numberField), voucher} << std::pair{QStringLiteral("No_S"), n(lineNumber)};
        addLine(key, fields);
    }
    // The return `key`, confirmed with "确定" as the task current.
    void confirm(const ReturnKind& r, const QString& key) {
        setTask(biz::kindName(r.kind), key);
        submit(r.kind);
        ui().clear();
        closingtest::closeCurrentTask();
    }
    double returned(const ReturnKind& r, const QString& voucher, int lineNumber) {
        return value(QStringLiteral("Select Sum(%1) From %2 Where %3 = ? And No_S = %4")
                         .arg(f(r.returnedField), f(r.returnLines), f(r.numberField))
                         .arg(lineNumber),
                     {voucher})
            .toDouble();
    }
    // The document refused as "确定" left it: nothing written anywhere, one message that names
    // the line, the document still current and listed.
    void expectRefused(const ReturnKind& r, const QString& key, const QString& before, const QStringList& named) {
        EXPECT_EQ(everything(), before);
        ASSERT_EQ(ui().messageTexts().size(), 1);
        const QString message = ui().messageTexts().first();
        EXPECT_TRUE(message.contains(f(r.message))) << message.toStdString();
        for (const QString& part : named) EXPECT_TRUE(message.contains(part)) << part.toStdString() << ": " << message.toStdString();
        EXPECT_FALSE(ui().ended());
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), key);
        EXPECT_EQ(listed(key), 1);
        EXPECT_TRUE(dataDb().TableDefs().Exists(key));
    }
};

// Two returns filled in from the same voucher line before either is posted, each taking back the
// whole quantity. The first posts; the second, posted after it by this program or after another
// station's return was posted on the same file, is refused.
TEST_F(ReturnPostings, TwoReturnsOfOneVoucherLineNeverTakeBackMoreThanItHeld) {
    const struct {
        const char* what;
        const ReturnKind& r;
        bool otherStation;
    } cases[] = {
        {"purchase returns, two tasks", kPurchaseReturn, false},
        {"purchase returns, another station", kPurchaseReturn, true},
        {"wholesale returns, two tasks", kWholesaleReturn, false},
        {"wholesale returns, another station", kWholesaleReturn, true},
    };
    auto other = dao::DBEngine::OpenDatabase(testsupport::session().data().dataFilePath(), false, false, QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("R") + QString::number(&c - cases);
        const QString voucher = QStringLiteral("V000000") + QString::number(&c - cases);
        voucherLine(c.r, voucher, 1, code, 10);

        const QString first = start(c.r.kind);
        returnLine(c.r, first, voucher, 1, code, 10, 10);
        const QString second = start(c.r.kind);
        returnLine(c.r, second, voucher, 1, code, 10, 10);
        if (c.otherStation) {
            // What the other station's posting of a return of all 10 left in the file.
            other->Execute(QStringLiteral("Insert Into %1 (%2,No_S,%3) Values(?,1,10)")
                               .arg(f(c.r.returnLines), f(c.r.numberField), f(c.r.returnedField)),
                           dao::dbFailOnError, {voucher});
            other->Execute(QStringLiteral("Update Huo4Wei4_ID1 Set T55 = T55 + %1 Where T5 = ?").arg(n(10 * c.r.stockSign)),
                           dao::dbFailOnError, {code});
        } else {
            confirm(c.r, first);
            EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
            EXPECT_FALSE(dataDb().TableDefs().Exists(first));
        }
        EXPECT_EQ(returned(c.r, voucher, 1), 10);
        EXPECT_EQ(placeStock(QStringLiteral("ID1"), code), n(100 + 10 * c.r.stockSign));

        setTask(biz::kindName(c.r.kind), second);
        submit(c.r.kind);
        const QString before = everything();
        confirm(c.r, second);
        expectRefused(c.r, second, before, {QStringLiteral("第1行"), code, voucher, QStringLiteral("还可退 0")});
        EXPECT_EQ(returned(c.r, voucher, 1), 10);
        EXPECT_EQ(placeStock(QStringLiteral("ID1"), code), n(100 + 10 * c.r.stockSign));
    }
}

// What a voucher line still holds may be returned, all of it at once or in parts, however the
// document's lines divide it; one more is refused. Lines typed by hand, and lines of a voucher
// line no longer recorded, have nothing to be measured by.
TEST_F(ReturnPostings, WhatIsStillOpenOnAVoucherLineMayBeReturned) {
    struct Line {
        int voucherLine;  // 0: typed by hand
        double quantity;
    };
    const struct {
        const char* what;
        const ReturnKind& r;
        double bought;          // on voucher line 1
        double returnedBefore;  // posted against it earlier
        QList<Line> lines;
        bool posts;
        const char* named = "";  // the refused line's position
    } cases[] = {
        {"the rest exactly", kPurchaseReturn, 10, 4, {{1, 6}}, true},
        {"one more than the rest", kPurchaseReturn, 10, 4, {{1, 7}}, false, "第1行"},
        {"two lines on one voucher line", kPurchaseReturn, 10, 0, {{0, 3}, {1, 6}, {1, 5}}, false, "第2行"},
        {"parts of a third", kPurchaseReturn, 0.3, 0.1, {{1, 0.2}}, true},
        {"typed by hand", kPurchaseReturn, 10, 10, {{0, 50}}, true},
        {"a voucher line not recorded", kPurchaseReturn, 10, 10, {{2, 5}}, true},
        {"wholesale, the rest", kWholesaleReturn, 10, 3, {{1, 7}}, true},
        {"wholesale, more", kWholesaleReturn, 10, 3, {{1, 8}}, false, "第1行"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("W") + QString::number(&c - cases);
        const QString voucher = QStringLiteral("U000000") + QString::number(&c - cases);
        voucherLine(c.r, voucher, 1, code, c.bought);
        if (c.returnedBefore > 0)
            data(QStringLiteral("Insert Into %1 (%2,No_S,%3) Values(?,1,%4)").arg(f(c.r.returnLines), f(c.r.numberField), f(c.r.returnedField), n(c.returnedBefore)), {voucher});
        const QString key = start(c.r.kind);
        double total = 0;
        for (const Line& line : c.lines) {
            returnLine(c.r, key, line.voucherLine ? voucher : QString(), line.voucherLine, code, c.bought - c.returnedBefore, line.quantity);
            total += line.quantity;
        }
        setTask(biz::kindName(c.r.kind), key);
        submit(c.r.kind);
        const QString before = everything();
        confirm(c.r, key);
        if (c.posts) {
            EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
            EXPECT_FALSE(dataDb().TableDefs().Exists(key));
            EXPECT_DOUBLE_EQ(value(QStringLiteral("Select T55 From Huo4Wei4_ID1 Where T5 = ?"), {code}).toDouble(),
                             100 + total * c.r.stockSign);
        } else {
            expectRefused(c.r, key, before, {f(c.named), code, voucher, biz::kindName(c.r.kind == TaskKindId::PurchaseReturn
                                                                                           ? TaskKindId::PurchaseDocument
                                                                                           : TaskKindId::WholesaleDocument)});
        }
    }
}

// A stock row whose quantity is empty, at the line's place and at another place: the posting
// counts it as nothing, for the stock moved, the average cost and the snapshot's total, and the
// rows hold numbers afterwards. The document posts without a message.
TEST_F(ReturnPostings, AnEmptyStockQuantityCountsAsNothing) {
    const struct {
        const char* what;
        TaskKindId kind;
        Fields fields;
        const char* after;  // the line's place
        const char* cost;   // the goods' cost after the posting
    } cases[] = {
        {"purchase of 5 at 7", TaskKindId::PurchaseDocument, {{"T70", "5"}, {"T59", "6"}, {"T58", "7"}}, "5", "7"},
        {"sale of 2", TaskKindId::CounterRetail, {{"T51", "2"}}, "-2", "3"},
        {"purchase return of 3", TaskKindId::PurchaseReturn, {{"T104", "3"}}, "-3", "3"},
        {"wholesale return of 4", TaskKindId::WholesaleReturn, {{"T207", "4"}}, "4", "3"},
        {"loss of 1", TaskKindId::LossGain, {{"T159", "1"}}, "-1", "3"},
        {"count of 6", TaskKindId::Stocktaking, {{"T165", "6"}}, "6", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("E") + QString::number(&c - cases);
        goods(code, 3);
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(?,'个','1')"), {code});
        for (const char* index : {"ID1", "ID2"})
            data(QStringLiteral("Insert Into Huo4Wei4_%1 (T5,T10,T55) Values(?,'旧名',Null)").arg(f(index)), {code});

        const QString key = start(c.kind);
        Fields fields = {{"T5", code}, {"T10", "货"}, {"T22", "一号库"}, {"T17", "个"}};
        addLine(key, fields + c.fields);
        submit(c.kind);
        ui().clear();
        closingtest::closeCurrentTask();

        EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
        EXPECT_FALSE(ui().ended());
        EXPECT_FALSE(dataDb().TableDefs().Exists(key));
        EXPECT_EQ(placeStock(QStringLiteral("ID1"), code), f(c.after));
        EXPECT_EQ(placeStock(QStringLiteral("ID2"), code), QStringLiteral("0"));
        EXPECT_EQ(value(QStringLiteral("Select T265 From NowCommodity Where T47 = ? And T5 = ?"), QList<runtime::Variant>({key, code})),
                  f(c.after));
        EXPECT_EQ(value(QStringLiteral("Select T54 From Shang1Pin3 Where T5 = ?"), {code}), f(c.cost));
    }
}

}  // namespace
}  // namespace closingtest
