// Goods lookups, snapshots of posted lines, new goods codes under a class and the purge of
// goods records a workstation never completed.

#include "dao/testing/statement_faults.h"
#include "dao/dao.h"
#include "data/busy_retry.h"
#include "data/data_session.h"
#include "data/upgrade.h"
#include "documents/goods_lookup.h"
#include "platform/identity.h"
#include "platform/settings_store.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"
#include "workspace/task_model.h"

#include <gtest/gtest.h>

namespace {

// Runs the goods functions of biz against a business database and reads the tables back to see
// what they left there. The fixture makes a purchase document the current task, gives it a line
// table of its own and holds the clock still. Its helpers then write goods, unit and stock rows by
// plain SQL, so a test starts from rows it knows in full. Rows go in through data() and are read
// by the tested functions through business(), so both must reach the same database. Some of the
// functions delete rows as well as answer, which is why the tests also compare what remains.
dao::Database& business() { return *testsupport::session().data().businessDatabase(); }

class GoodsTest : public DatabaseTest {
protected:
    // The order matters: goods() writes the DeleteKey column, so the upgrade has to run before a
    // test inserts goods.
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the steps below would go on with a fixture that is only half set up.
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());  // DeleteKey and the unit formulas, as every start-up makes them
        // The snapshot test searches for this very day, so the clock must not move. The time of
        // day is deliberately not midnight: a stamp that kept it would not equal a plain date.
        testsupport::session().runtime().setClock([] { return QDateTime(QDate(2004, 2, 29), QTime(9, 30, 15)); });
        // The task key is also the name of the line table created next. NextGoodsCode is handed
        // this key and finds the codes already used on the document's lines there, so the two
        // spellings must agree.
        testsupport::session().workspace().setCurrentTask({biz::TaskKindId::PurchaseDocument, QStringLiteral("JHD00000007")});
        data(QStringLiteral("Create Table JHD00000007 (T5 Char(50), T10 Char(50))"));
    }
    void TearDown() override {
        testsupport::session().workspace().clearCurrentTask();
        DatabaseTest::TearDown();
    }

    // A null deleteKey is stored as Null, which means no station has marked the item. Code, name
    // and unit travel as parameters, so a name such as O'Brien needs no quoting; only the price is
    // written into the statement text.
    void goods(const QString& code, const QString& name = QStringLiteral("品"), const QString& unit = QStringLiteral("个"),
               double price = 1, const QString& deleteKey = QString()) {
        data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T17,T59,DeleteKey) Values(?,?,?,%1,?)").arg(dao::SqlNumber(price)),
             {code, name, unit, deleteKey.isNull() ? runtime::Variant::null() : runtime::Variant(deleteKey)});
    }
    void unitRow(const QString& code) {
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values(?,'箱','12')"), {code});
    }
    // Sorted by code and with duplicates kept, so a test can compare the whole table with one list
    // and notice a row too many as well as one missing.
    QStringList codes(const QString& table) {
        QStringList c;
        for (const QStringList& row : testsupport::queryRows(dataDb(), QStringLiteral("Select T5 From %1 Order By T5").arg(table)))
            c << row.first();
        return c;
    }
};

}  // namespace

// An unknown code gives an empty name, or exactly one blank from the OrSpace form. The apostrophe
// in O'Brien would end a quoted SQL text early if the lookup by name did not deal with it.
TEST_F(GoodsTest, LookupsBetweenCodeAndName) {
    goods(QStringLiteral("A1"), QStringLiteral("苹果"));
    goods(QStringLiteral("A2"), QStringLiteral("O'Brien"));
    EXPECT_EQ(biz::GoodsNameByCode(business(), QStringLiteral("A1")), QStringLiteral("苹果"));
    EXPECT_EQ(biz::GoodsNameByCode(business(), QStringLiteral("Z9")), QString());
    EXPECT_EQ(biz::GoodsNameByCodeOrSpace(business(), QStringLiteral("Z9")), QStringLiteral(" "));
    EXPECT_EQ(biz::GoodsNameByCodeOrSpace(business(), QStringLiteral("A1")), QStringLiteral("苹果"));
    EXPECT_EQ(biz::GoodsCodeByName(business(), QStringLiteral("O'Brien")), QStringLiteral("A2"));
    EXPECT_EQ(biz::GoodsCodeByName(business(), QStringLiteral("梨")), QString());
}

TEST_F(GoodsTest, SnapshotStampsOnlyTheRowItWrites) {
    data(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(1,'ID1','仓1')"));
    data(QStringLiteral("Create Table Huo4Wei4_ID1 (T5 Char(50), T55 Double)"));
    data(QStringLiteral("Insert Into Huo4Wei4_ID1 (T5,T55) Values('A1',40)"));
    // The goods record says 7 in stock while the storage place holds 40. The snapshot is expected
    // to show 40 in both T55 and T265, so the quantity has to come from the places and not from
    // this record.
    data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T17,T55,T59,T23) Values('A1','苹果','个',7,2.5,100)"));
    // Another station's row not stamped yet.
    data(QStringLiteral("Insert Into NowCommodity (T5,T10) Values('B1','梨')"));

    // A code of blanks alone adds no row, just like the unknown code after it. Of the three calls
    // only the last writes, which together with B1 makes the two rows expected below.
    biz::SnapshotGoods(testsupport::session().documents().placeLookupCache(), business(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("   "));
    biz::SnapshotGoods(testsupport::session().documents().placeLookupCache(), business(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Z9"));  // no goods item: nothing inserted
    biz::SnapshotGoods(testsupport::session().documents().placeLookupCache(), business(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("A1"));

    const auto rows = testsupport::queryRows(dataDb(), QStringLiteral("Select T47,T5,T10,T17,T55,T265,T59,T23,T49 From NowCommodity Order By NoS"));
    ASSERT_EQ(rows.size(), 2);
    // B1 was inserted without a document key and still reads as one blank here, so the snapshot of
    // A1 did not put its own key on a row that was waiting for another station.
    EXPECT_EQ(rows[0].mid(0, 2), (QStringList{QStringLiteral(" "), QStringLiteral("B1")}));
    EXPECT_EQ(rows[1].mid(0, 8), (QStringList{QStringLiteral("JHD00000007"), QStringLiteral("A1"), QStringLiteral("苹果"),
                                              QStringLiteral("个"), QStringLiteral("40"), QStringLiteral("40"),
                                              QStringLiteral("2.5"), QStringLiteral("100")}));
    // The literal has no time part, so the row is found only if T49 holds the bare date without
    // the 9:30:15 of the clock. One hit also shows that B1 was not dated.
    const QList<QStringList> day = testsupport::queryRows(
        dataDb(), QStringLiteral("Select T5 From NowCommodity Where T49 = #2-29-2004#"));
    EXPECT_EQ(day.size(), 1);

    EXPECT_EQ(biz::GoodsSnapshotField(business(), QStringLiteral("JHD00000007"), QStringLiteral("T265")).toDouble(), 40);
    // A document without a snapshot gives a text of three characters, quote, blank, quote, and not
    // an empty value. Code that calls this must expect the quotes.
    EXPECT_EQ(biz::GoodsSnapshotField(business(), QStringLiteral("JHD00000099"), QStringLiteral("T265")).toString(), QStringLiteral("' '"));
}

TEST_F(GoodsTest, SnapshotFieldComesFromTheLastRowOfTheDocument) {
    data(QStringLiteral("Insert Into NowCommodity (T47,T5,T59) Values('JHD00000007','A1',1)"));
    data(QStringLiteral("Insert Into NowCommodity (T47,T5,T59) Values('JHD00000007','A2',2)"));
    EXPECT_EQ(biz::GoodsSnapshotField(business(), QStringLiteral("JHD00000007"), QStringLiteral("T5")).toString(), QStringLiteral("A2"));
}

// The next code is the prefix followed by the lowest free serial, padded to five digits. Goods and
// the lines of the current document both take serials: with 1 and 2 in the goods table and 3 on a
// line, the answer is 4.
TEST_F(GoodsTest, NextGoodsCodeUnderAClass) {
    struct Case {
        const char* what;
        QStringList goodsCodes, lineCodes;
        const char* prefix;
        const char* expected;
    } cases[] = {
        {"nothing under the prefix", {}, {}, "0102", "010200001"},
        {"serials 1 and 2 taken, 3 on a line", {QStringLiteral("010200001"), QStringLiteral("010200002")},
         {QStringLiteral("010200003")}, "0102", "010200004"},
        {"a gap is filled", {QStringLiteral("010200001"), QStringLiteral("010200003")}, {}, "0102", "010200002"},
        {"lines count without goods under the prefix", {QStringLiteral("099900001")}, {QStringLiteral("010200001")}, "0102",
         "010200002"},
        {"other classes do not count", {QStringLiteral("010300001")}, {}, "0102", "010200001"},
        // A prefix typed with pattern characters is matched as it stands.
        {"a bracket in the prefix", {QStringLiteral("A[100001")}, {}, "A[1", "A[100002"},
        {"a star matches itself only", {QStringLiteral("AB00001"), QStringLiteral("A*00001")}, {}, "A*", "A*00002"},
        {"so do ? and #", {QStringLiteral("AB00001"), QStringLiteral("A7?00001")}, {}, "A#?", "A#?00001"},
        // The codes under the prefix are bounded as the database compares codes: without regard
        // to case, in or outside ASCII, and a code of the other case takes its serial.
        {"a lower-case code under an upper-case prefix", {QStringLiteral("ab00001")}, {}, "AB", "AB00002"},
        {"an upper-case code under a lower-case prefix", {QStringLiteral("AB00001"), QStringLiteral("Ab00002")}, {}, "ab", "ab00003"},
        {"a code of the other case outside ASCII", {QStringLiteral("\u00e900001")}, {}, "\xC3\x89", "\xC3\x89" "00002"},
    };
    for (const Case& c : cases) {
        // Both tables are emptied for each case, because a serial left from the case before would
        // count as taken and shift the answer.
        data(QStringLiteral("Delete From Shang1Pin3"));
        data(QStringLiteral("Delete From JHD00000007"));
        for (const QString& code : c.goodsCodes) goods(code);
        for (const QString& code : c.lineCodes) data(QStringLiteral("Insert Into JHD00000007 (T5) Values(?)"), {code});
        // Prefix and expected code are UTF-8 bytes. The last case splits its literal after the
        // escape, as the digits that follow would otherwise be read as part of the hex number.
        EXPECT_EQ(biz::NextGoodsCode(business(), testsupport::session().workspace().currentTaskKey(), QString::fromUtf8(c.prefix)), QString::fromUtf8(c.expected)) << c.what;
    }
}

// Asking for a code has a side effect. Unit rows take no serial, so 770000001 is still free, but
// its old unit row is deleted so that the new item does not inherit it. The row of 770000002
// stays, since that code was not given out.
TEST_F(GoodsTest, NextGoodsCodeDeletesUnitRowsLeftOverUnderIt) {
    unitRow(QStringLiteral("770000001"));
    unitRow(QStringLiteral("770000002"));
    EXPECT_EQ(biz::NextGoodsCode(business(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("7700")), QStringLiteral("770000001"));
    EXPECT_EQ(codes(QStringLiteral("Ji4Liang2Gui1Ge2")), QStringList{QStringLiteral("770000002")});
}

TEST_F(GoodsTest, NextGoodsCodeCountsWithoutACap) {
    // Serials taken by lines of the document, from `from` to `to`.
    const auto take = [this](int from, int to) {
        // One transaction spans the whole loop, which spares a commit for each row; the second
        // call alone adds 67232 of them.
        dao::Transaction t(dataDb());
        auto rs = dataDb().OpenRecordset(QStringLiteral("JHD00000007"), dao::dbOpenDynaset);
        for (int n = from; n <= to; ++n) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("T5"), QStringLiteral("P%1").arg(n, 5, 10, QLatin1Char('0')));
            rs->Update();
        }
        rs->Close();
        t.commit();
    };
    // 32767 is the largest signed 16-bit number, so the next serial shows that the count is kept
    // in something wider.
    take(1, 32767);
    EXPECT_EQ(biz::NextGoodsCode(business(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("P")), QStringLiteral("P32768"));
    take(32768, 99999);
    EXPECT_EQ(biz::NextGoodsCode(business(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("P")), QStringLiteral("P100000"));  // a sixth digit
}

// The purge recognises a station's goods by this key in DeleteKey. A key that changed between
// calls would leave earlier goods without an owner, so it is kept in the settings and read back.
TEST_F(GoodsTest, StationKeyIsMadeOnceAndKept) {
    const QString key = biz::StationKey();
    EXPECT_GE(key.size(), 16);
    EXPECT_LE(key.size(), 50);  // fits DeleteKey
    EXPECT_EQ(biz::StationKey(), key);
    EXPECT_EQ(platform::GetSetting(platform::identity::title(), QStringLiteral("工作站"), QStringLiteral("StationKey")), key);
}

// An item goes only if it carries this station's key, is unfinished (unit blank or Null, or price
// 0) and is used nowhere. F1 fails the second condition, O1 and N1 the first, and S1, D1 and W1
// the third.
TEST_F(GoodsTest, PurgeDeletesOnlyThisStationsUnfinishedUnusedGoods) {
    const QString mine = biz::StationKey();
    goods(QStringLiteral("U1"), QStringLiteral("未完1"), QStringLiteral(" "), 1, mine);   // unit still blank
    goods(QStringLiteral("U2"), QStringLiteral("未完2"), QStringLiteral("个"), 0, mine);  // purchase price 0
    goods(QStringLiteral("U3"), QStringLiteral("未完3"), QString(), 1, mine);           // smallest unit deleted
    // Makes the unit a true Null, however the insert above stored the empty text, so that Null is
    // tested apart from the blank unit of U1.
    data(QStringLiteral("Update Shang1Pin3 Set T17 = Null Where T5 = 'U3'"));
    goods(QStringLiteral("F1"), QStringLiteral("完成"), QStringLiteral("个"), 3, mine);   // finished
    goods(QStringLiteral("O1"), QStringLiteral("他站"), QStringLiteral(" "), 0, QStringLiteral("other-station"));
    goods(QStringLiteral("N1"), QStringLiteral("无标"), QStringLiteral(" "), 0);          // no marker at all
    goods(QStringLiteral("S1"), QStringLiteral("有库存"), QStringLiteral(" "), 0, mine);  // in a stock table
    goods(QStringLiteral("D1"), QStringLiteral("有单据"), QStringLiteral(" "), 0, mine);  // on a posted line
    goods(QStringLiteral("W1"), QStringLiteral("在单上"), QStringLiteral(" "), 0, mine);  // on an open document
    for (const char* code : {"U1", "U2", "U3", "F1", "O1", "S1", "D1", "W1"}) unitRow(QString::fromLatin1(code));
    data(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(1,'ID1','仓1')"));
    data(QStringLiteral("Create Table Huo4Wei4_ID1 (T5 Char(50), T55 Double)"));
    // The quantity is 0 on purpose: a row in a stock table protects the item whatever amount it
    // holds.
    data(QStringLiteral("Insert Into Huo4Wei4_ID1 (T5,T55) Values('S1',0)"));
    data(QStringLiteral("Insert Into Go4Jin4Dan1Ju4_All (T5,T102) Values('D1','JHD00000001')"));
    data(QStringLiteral("Insert Into JHD00000007 (T5) Values('W1')"));

    biz::PurgeUnfinishedGoods(testsupport::session().data());
    EXPECT_EQ(codes(QStringLiteral("Shang1Pin3")),
              (QStringList{QStringLiteral("D1"), QStringLiteral("F1"), QStringLiteral("N1"), QStringLiteral("O1"),
                           QStringLiteral("S1"), QStringLiteral("W1")}));
    // The unit rows of U1 to U3 went with their goods. N1 is absent only because it was never
    // given one.
    EXPECT_EQ(codes(QStringLiteral("Ji4Liang2Gui1Ge2")),
              (QStringList{QStringLiteral("D1"), QStringLiteral("F1"), QStringLiteral("O1"), QStringLiteral("S1"),
                           QStringLiteral("W1")}));
    EXPECT_TRUE(ui().messages().isEmpty());
}

// A WorkStatus row of either kind in the loop makes the purge leave everything alone without a
// message. The last call proves that U1 was due for deletion all along: with only a retail sale
// open, it goes.
TEST_F(GoodsTest, PurgeWaitsWhileGoodsAreBeingEntered) {
    goods(QStringLiteral("U1"), QStringLiteral("未完"), QStringLiteral(" "), 0, biz::StationKey());
    for (const char* kind : {"购进制单", "商品初装"}) {
        sys(QStringLiteral("Delete From WorkStatus"));
        sys(QStringLiteral("Insert Into WorkStatus (TagS,KeyS,TextS) Values(?,'K','T')"), {QString::fromUtf8(kind)});
        biz::PurgeUnfinishedGoods(testsupport::session().data());
        EXPECT_EQ(codes(QStringLiteral("Shang1Pin3")), QStringList{QStringLiteral("U1")}) << kind;
    }
    sys(QStringLiteral("Delete From WorkStatus"));
    sys(QStringLiteral("Insert Into WorkStatus (TagS,KeyS,TextS) Values('柜台零售','K','T')"));
    biz::PurgeUnfinishedGoods(testsupport::session().data());
    EXPECT_TRUE(codes(QStringLiteral("Shang1Pin3")).isEmpty());
}

TEST_F(GoodsTest, PurgeWaitsForABusyDatabaseAndEndsTheProgramOnOtherErrors) {
    goods(QStringLiteral("U1"), QStringLiteral("未完"), QStringLiteral(" "), 0, biz::StationKey());
    // The fault hits one statement, so one busy message appears and the same call then tries again
    // and finishes the deletion.
    dao::testing::failNextStatement(testsupport::session().dao(), 3008);
    biz::PurgeUnfinishedGoods(testsupport::session().data());
    EXPECT_EQ(ui().messageTexts(), QStringList{biz::kBusyMessage});
    EXPECT_FALSE(ui().ended());
    EXPECT_TRUE(codes(QStringLiteral("Shang1Pin3")).isEmpty());
    ui().clear();

    // U1 is already gone, yet the purge still runs a statement that can fail. An error that is not
    // a busy one is reported and then ends the program through the exception.
    dao::testing::failNextStatement(testsupport::session().dao(), 3044);
    EXPECT_THROW(biz::PurgeUnfinishedGoods(testsupport::session().data()), platform::ProgramEnded);
    EXPECT_EQ(testsupport::firstLines(ui().messageTexts()), QStringList{QStringLiteral("Menu.bjfadel   3044")});
}
