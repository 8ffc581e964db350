// Key tests of the field checks and the smallest free document number.

#include "dao/dao.h"
#include "data/databases.h"
#include "documents/doc_keys.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"
#include "workspace/task_model.h"

#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Checks the search for the smallest free number against a scratch table Keys, then the existence
// tests against rows put into the real tables. The search is run in two ways, by table name
// through smallest() and by query through walked(), and both must agree after any of the writes
// tried here. Rows go in through keys() where stored order matters, because a Null takes its
// number from the row before it. The existence tests also need a current task whose key names a
// working table.
class KeyTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        data(QStringLiteral("Create Table Keys (K Char(50))"));
    }
    void TearDown() override {
        // Tests here point the current task at keys of their own, so it is cleared before the base
        // fixture takes the database down.
        testsupport::session().workspace().clearCurrentTask();
        DatabaseTest::TearDown();
    }

    // Rows of the scratch table, in this order; nullopt stores Null.
    void keys(const std::vector<std::optional<QString>>& values) {
        // One transaction covers the whole list, so a throw before the commit leaves none of its
        // rows behind; it also spares the 40000-row test a commit per row.
        dao::Transaction t(dataDb());
        auto rs = dataDb().OpenRecordset(QStringLiteral("Keys"), dao::dbOpenDynaset);
        for (const auto& v : values) {
            rs->AddNew();
            // Left unset, K stays Null in the new row.
            if (v) rs->SetValue(QStringLiteral("K"), *v);
            rs->Update();
        }
        rs->Close();
        t.commit();
    }
    // Passing the plain table name lets the search use the kept numbers; walked() passes a query
    // over the same rows.
    qint64 smallest() { return biz::SmallestFreeNumber(*testsupport::session().data().businessDatabase(), QStringLiteral("Keys"), QStringLiteral("K")); }
    // The number found by walking every row in stored order, as the search did before the
    // database kept the numbers (a query as the source still walks).
    qint64 walked() { return biz::SmallestFreeNumber(*testsupport::session().data().businessDatabase(), QStringLiteral("Select * From Keys"), QStringLiteral("K")); }
};

// Pads to eight digits, so key(4) is JHD00000004. A longer number is not cut.
QString key(qint64 n) { return QStringLiteral("JHD%1").arg(n, 8, 10, QLatin1Char('0')); }

// Keys in a header table, in stored order, and the number expected of them.
struct KeyCase {
    const char* what;
    std::vector<std::optional<QString>> rows;
    qint64 expected;
};

// Brings the barcode test to the two-argument form of the others so it fits the same case table.
// The task key is read at the call, so the current task must be set by then.
bool barcodeMissing(dao::Database& business, const QString& barcode) {
    return biz::IsBarcodeMissing(business, testsupport::session().workspace().currentTaskKey(), barcode);
}

}  // namespace

// The number comes from the last eight characters: "JHD 0000 001" gives "0000 001", which reads as
// 1 once the blank is skipped, so 2 is free. "0000002.5" gives 2.5, which rounds to the even 2;
// with 1 also busy the answer is 3, where rounding up would have left 2 free.
TEST_F(KeyTest, SmallestFreeNumberTakesTheFirstGap) {
    const std::optional<QString> null;
    const KeyCase cases[] = {
        {"empty source", {}, 1},
        {"gap at 3", {key(1), key(2), key(4)}, 3},
        {"1 free", {key(2), key(3)}, 1},
        {"same key twice counts once", {key(1), key(1), key(2)}, 3},
        {"order does not matter", {key(4), key(2), key(1)}, 3},
        {"eight-digit keys", {key(99999999), key(1), key(12345678)}, 2},
        {"prefix takes no part", {QStringLiteral("BJD00000001"), QStringLiteral("ZSGC00000002")}, 3},
        {"letters keep no number busy", {QStringLiteral("ABCDEFGHIJK"), key(1)}, 2},
        {"a short key is read whole", {QStringLiteral("12"), key(1)}, 2},
        {"blanks are skipped", {QStringLiteral("JHD 0000 001")}, 2},
        {"a half goes to the even neighbour", {QStringLiteral("0000002.5"), QStringLiteral("1")}, 3},
        {"Null repeats the row before", {key(2), null, key(3)}, 1},
        {"Null first counts as 1", {null, key(2)}, 3},
    };
    for (const KeyCase& c : cases) {
        data(QStringLiteral("Delete From Keys"));
        keys(c.rows);
        EXPECT_EQ(smallest(), c.expected) << c.what;
    }
}

// "1E+30000" is exactly eight characters, so it is read whole and overflows. Like Null it then
// repeats the number before it, or counts as 1 when nothing came before: Null, overflow, 2 keeps 1
// and 2 busy and gives 3.
TEST_F(KeyTest, KeptNumbersGiveWhatTheWalkGivesForEveryShapeOfKey) {
    const std::optional<QString> null;
    const KeyCase cases[] = {
        {"gap at the start", {key(2), key(3), key(4)}, 1},
        {"gap in the middle", {key(1), key(2), key(5), key(3)}, 4},
        {"no gap", {key(3), key(1), key(2)}, 4},
        {"other prefixes count by their number", {QStringLiteral("BJD00000001"), QStringLiteral("ZSGC00000002"), key(4)}, 3},
        {"beyond eight digits the last eight count", {QStringLiteral("JHD100000001"), QStringLiteral("2")}, 3},
        {"the highest eight-digit number", {key(99999999), key(1)}, 2},
        {"a key of zeros keeps nothing busy", {QStringLiteral("JHD00000000"), key(1)}, 2},
        {"short, spaced and fractional keys", {QStringLiteral("1"), QStringLiteral("JHD 0000 002"), QStringLiteral("0000003.4")}, 4},
        {"a number read from a malformed key fills a gap", {key(1), QStringLiteral("X2"), QStringLiteral("2Y"), key(3)}, 4},
        {"letters and wide digits give no number", {QStringLiteral("ABCDEFGHIJK"), QStringLiteral("JHD\uFF10\uFF10\uFF11"), key(1)}, 2},
        {"Null and an overflow first keep 1 busy", {null, QStringLiteral("1E+30000"), key(2)}, 3},
        {"Null after a number repeats it", {key(2), null, QStringLiteral("1E+30000"), key(3)}, 1},
        {"only Null", {null, null}, 2},
        {"duplicates", {key(1), key(1), key(2), key(2)}, 3},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A table made again has no kept numbers: they are made from its rows at the next search.
        data(QStringLiteral("Drop Table Keys"));
        data(QStringLiteral("Create Table Keys (K Char(50))"));
        keys(c.rows);
        EXPECT_EQ(smallest(), c.expected);
        EXPECT_EQ(walked(), c.expected);
        // Kept from here on by the writes themselves: the number found is reserved, then the
        // first row goes.
        keys({key(c.expected)});
        EXPECT_EQ(smallest(), walked());
        // Removing the first row can change what a later Null counts as. With 2, Null, overflow, 3
        // and the reserved 1, dropping the 2 makes the Null lead and count as 1, so the answer
        // becomes 2.
        data(QStringLiteral("Delete From Keys Where MSysRowId = (Select Min(MSysRowId) From Keys)"));
        EXPECT_EQ(smallest(), walked());
    }
}

// The steps build on each other, so their order matters. Emptying the key 9 leaves a Null right
// after key 1; it repeats the 1, and 2 stays free until ODD is changed to '2'.
TEST_F(KeyTest, KeptNumbersFollowEveryWriteWhoeverWrites) {
    keys({key(1), key(2), key(3), key(4), key(5), key(6), QStringLiteral("ODD")});
    EXPECT_EQ(smallest(), 7);
    // A second connection to the same file, opened after the first search has run, to make writes
    // that do not pass through dataDb().
    auto other = dao::DBEngine::OpenDatabase(testsupport::session().data().dataFilePath(), false, false,
                                             QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    const struct {
        const char* what;
        std::function<void()> write;
        qint64 expected;
    } steps[] = {
        {"a deleted key", [&] { data(QStringLiteral("Delete From Keys Where K = 'JHD00000003'")); }, 3},
        {"added through a recordset", [&] { keys({key(3)}); }, 7},
        {"a key changed", [&] { data(QStringLiteral("Update Keys Set K = 'JHD00000009' Where K = 'JHD00000002'")); }, 2},
        {"a key emptied", [&] { data(QStringLiteral("Update Keys Set K = Null Where K = 'JHD00000009'")); }, 2},
        {"a key given a number by hand", [&] { data(QStringLiteral("Update Keys Set K = '2' Where K = 'ODD'")); }, 7},
        {"a rolled-back reservation",
         [&] {
             // Never committed, so the insert is undone when the lambda ends and 7 is free again.
             dao::Transaction t(dataDb());
             data(QStringLiteral("Insert Into Keys (K) Values('JHD00000007')"));
         },
         7},
        {"another connection's reservation",
         [&] { other->Execute(QStringLiteral("Insert Into Keys (K) Values('LSD00000007')")); }, 8},
        {"one of two equal keys deleted",
         [&] {
             // The second copy of key 4 is stored last, so the Max(MSysRowId) condition below
             // removes that copy alone. The number must stay busy while the first copy remains.
             keys({key(4)});
             other->Execute(QStringLiteral("Delete From Keys Where K = 'JHD00000004' And MSysRowId = "
                                           "(Select Max(MSysRowId) From Keys)"));
         },
         8},
        {"the last of them deleted", [&] { data(QStringLiteral("Delete From Keys Where K = 'JHD00000004'")); }, 4},
        {"every row deleted", [&] { data(QStringLiteral("Delete From Keys")); }, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        EXPECT_EQ(smallest(), step.expected);
        EXPECT_EQ(walked(), step.expected);
    }
    other->Close();
}

// After the column is added again, the row holds only the number 2, so 1 must be free. Had the old
// 1 survived the drop, the answer would be 3.
TEST_F(KeyTest, AKeyFieldWithKeptNumbersCanStillBeDropped) {
    data(QStringLiteral("Alter Table Keys Add Column Other Char(10)"));
    keys({key(1)});
    EXPECT_EQ(smallest(), 2);
    data(QStringLiteral("Alter Table Keys Drop Column K"));
    EXPECT_FALSE(dataDb().TableDefs().Item(QStringLiteral("Keys")).HasField(QStringLiteral("K")));
    data(QStringLiteral("Alter Table Keys Add Column K Char(50)"));
    data(QStringLiteral("Update Keys Set K = 'JHD00000002'"));
    EXPECT_EQ(smallest(), 1);
}

TEST_F(KeyTest, NumbersOfDeletedDocumentsAreHandedOutAgain) {
    keys({key(1), key(2), key(3)});
    data(QStringLiteral("Delete From Keys Where K = 'JHD00000002'"));
    EXPECT_EQ(smallest(), 2);
}

// Both answers, 33000 and then 40001, lie above the largest signed 16-bit value, so neither the
// row count nor the number may be held in one.
TEST_F(KeyTest, SmallestFreeNumberSearchesBeyond32767Rows) {
    std::vector<std::optional<QString>> rows;
    for (qint64 n = 1; n <= 40000; ++n)
        if (n != 33000) rows.push_back(key(n));
    keys(rows);
    EXPECT_EQ(smallest(), 33000);
    keys({key(33000)});
    EXPECT_EQ(smallest(), 40001);
}

TEST_F(KeyTest, KeyTestsTellMissingFromKnown) {
    data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T16) Values('A1','苹果','690123')"));
    // This item really carries the barcode '0', yet the " 0 " case expects it to be reported
    // missing: 0 does not count as a barcode in use. The doubled apostrophe stores O'Brien.
    data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T16) Values('A2','O''Brien','0')"));
    data(QStringLiteral("Insert Into Go4Jin4Dan1Ju4 (T102) Values('JHD00000001')"));
    data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111) Values('PFD00000001')"));
    data(QStringLiteral("Insert Into Biao4Jia4Dan1 (T90) Values('春季方案')"));
    // A stored blank number must be found by ComplaintExists, whereas a blank goods code, voucher
    // or barcode is reported missing.
    data(QStringLiteral("Insert Into TouShuDan_All (T217) Values(' ')"));
    data(QStringLiteral("Insert Into TouShuDan_All (T217) Values('TSD00000001')"));
    // The key names the working table created next, where barcode 777 is found although no goods
    // item has it.
    testsupport::session().workspace().setCurrentTask({testsupport::session().workspace().currentTask().kind, QStringLiteral("LSD00000009")});
    data(QStringLiteral("Create Table LSD00000009 (T5 Char(50), T16 Char(50))"));
    data(QStringLiteral("Insert Into LSD00000009 (T5,T16) Values('B1','777')"));

    using Test = bool (*)(dao::Database&, const QString&);
    // Expected values have two senses: the Missing and Absent tests answer true when nothing is
    // found, ComplaintExists when something is. Trimming differs too: " A1" is not the code A1,
    // while a quotation name matches with blanks around it.
    struct Case {
        const char* name;
        Test test;
        const char* argument;
        bool expected;
    } cases[] = {
        {"goods code known", biz::IsGoodsCodeMissing, "A1", false},
        {"goods code unknown", biz::IsGoodsCodeMissing, "A9", true},
        {"goods code blank", biz::IsGoodsCodeMissing, "   ", true},
        {"goods code untrimmed", biz::IsGoodsCodeMissing, " A1", true},
        {"goods name known", biz::IsGoodsNameMissing, "苹果", false},
        {"goods name with apostrophe", biz::IsGoodsNameMissing, "O'Brien", false},
        {"goods name unknown", biz::IsGoodsNameMissing, "梨", true},
        {"purchase voucher known", biz::IsPurchaseVoucherMissing, "JHD00000001", false},
        {"purchase voucher unknown", biz::IsPurchaseVoucherMissing, "JHD00000002", true},
        {"wholesale voucher known", biz::IsWholesaleVoucherMissing, "PFD00000001", false},
        {"wholesale voucher blank", biz::IsWholesaleVoucherMissing, "", true},
        {"wholesale voucher, second name", biz::IsWholesaleVoucherAbsent, "PFD00000001", false},
        {"quotation trimmed first", biz::IsQuotationMissing, "  春季方案 ", false},
        {"quotation unknown", biz::IsQuotationMissing, "秋季方案", true},
        {"barcode of a goods item", barcodeMissing, "690123", false},
        {"barcode on a line of the document", barcodeMissing, "777", false},
        {"barcode nowhere", barcodeMissing, "555", true},
        {"barcode 0 is always free", barcodeMissing, " 0 ", true},
        {"barcode blank", barcodeMissing, "  ", true},
        {"complaint known", biz::ComplaintExists, "TSD00000001", true},
        {"complaint unknown", biz::ComplaintExists, "TSD00000002", false},
        {"complaint with the blank number", biz::ComplaintExists, " ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.test(*testsupport::session().data().businessDatabase(), QString::fromUtf8(c.argument)), c.expected) << c.name;
}

// No table LSD00000010 is created, so the test throws rather than answering that the barcode is
// missing. A caller must have the document's working table in place first.
TEST_F(KeyTest, BarcodeTestWithoutAWorkingTableIsTheCallersError) {
    testsupport::session().workspace().setCurrentTask({testsupport::session().workspace().currentTask().kind, QStringLiteral("LSD00000010")});
    EXPECT_THROW(biz::IsBarcodeMissing(*testsupport::session().data().businessDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("555")), dao::DaoError);
}
