// Property values and records: the completeness check with its placeholders, a line of the line
// grid loaded into the bar, the bar written into a record and into a trader's record.

#include "dao/testing/statement_faults.h"
#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "documents/doc_values.h"
#include "documents/ui/line_grid_pane.h"
#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/property_bar_fixture.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

using namespace proptest;

namespace {

// Each test builds a bar with rows(), sometimes creates its own table, calls one biz function and
// then compares three things: the stored record, the bar's values, and the messages or beeps. Most
// of the functions receive the bar's value table itself, so a test must look at the bar after the
// call as well as before it. The code T8888 stands for a field unknown to the dictionary, which
// holds only because SetUp removes it.
class DocValuesTest : public PropertyBarTest {
protected:
    void SetUp() override {
        PropertyBarTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the dictionary would be touched on a session that was not set up.
        if (HasFatalFailure()) return;
        // A field outside the dictionary for the tests that need one.
        sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = 'T8888' Or Name = '无此字段'"));
    }

    static QString caption(const char* code) { return biz::FieldCaption(testsupport::session().data(), QString::fromUtf8(code)); }
};

}  // namespace

// The rows are walked in order and the walk stops at the first one that is missing. With T5 and
// T96 both empty, T96 keeps its empty value because T5 already failed; with T220 before T96 in
// 投诉单, T220 has its placeholder by the time T96 fails, and keeps it. A false result can therefore
// still leave the bar changed.
TEST_F(DocValuesTest, CompletenessFillsThePlaceholdersOfTheKind) {
    const QString cr = QStringLiteral("\r");
    // Which empty rows get a placeholder depends on the kind: T16 is filled for 购进制单 and 报价方案 but
    // is missing for 结算. Blanks count as empty, so two spaces in T96 become a carriage return,
    // while a required T5 of three spaces is reported and left as typed.
    struct Case {
        const char* kind;
        std::vector<Prop> props;
        bool complete;
        QStringList after;
        const char* missing;  // code whose caption the message names; nullptr: no message
        int currentRow;
    } cases[] = {
        {"购进制单", {{"T5", "A1"}, {"T96", ""}}, true, {QStringLiteral("A1"), cr}, nullptr, -1},
        {"购进制单", {{"T5", "A1"}, {"T96", "  "}, {"T16", ""}}, true, {QStringLiteral("A1"), cr, cr}, nullptr, -1},
        {"购进制单", {{"T5", ""}, {"T96", ""}}, false, {QString(), QString()}, "T5", 0},
        {"购进制单", {{"T5", "   "}}, false, {QStringLiteral("   ")}, "T5", 0},
        {"购进制单", {{"T5", "\r"}}, true, {cr}, nullptr, -1},  // a carriage return is a value
        {"应收应付登记", {{"T5", ""}, {"T10", ""}}, true, {cr, cr}, nullptr, -1},
        {"结算", {{"T121", ""}, {"T125", ""}}, true, {QStringLiteral("否"), cr}, nullptr, -1},
        {"结算", {{"T16", ""}}, false, {QString()}, "T16", 0},
        {"报价方案", {{"T16", ""}, {"T92", ""}}, true, {cr, cr}, nullptr, -1},
        {"投诉单", {{"T220", ""}, {"T96", ""}}, false, {cr, QString()}, "T96", 1},
        // the row bearing the caption last becomes current
        {"购进制单", {{"T10", ""}, {"T5", "A1"}, {"T10", ""}}, false, {QString(), QStringLiteral("A1"), QString()}, "T10", 2},
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        // Only the kind changes between cases; the task key is carried over.
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(kind), testsupport::session().workspace().currentTaskKey()});
        rows(c.props);
        // Starting from row 0 shows that the check itself moved the cursor in the cases that
        // expect row 1 or 2.
        goTo(0);
        // The message outlives a case, so it is cleared here; otherwise a complete bar would seem
        // to report the previous case's missing field.
        testsupport::session().workspace().propertyBar().setMessage(QString());
        ui().clear();
        EXPECT_EQ(biz::CheckPropertiesComplete(testsupport::session().workspace()), c.complete) << c.kind;
        EXPECT_EQ(values(), c.after) << c.kind;
        if (c.missing) {
            EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("缺少常量：请添入“") + caption(c.missing) + QStringLiteral("”值")) << c.kind;
            EXPECT_EQ(ui().beeps(), 1) << c.kind;
            EXPECT_EQ(grid()->Row(), c.currentRow) << c.kind;
        } else {
            EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString()) << c.kind;
            EXPECT_EQ(ui().beeps(), 0) << c.kind;
        }
    }
}

// The result is false here with no message and no beep, so a caller cannot count on the user
// having been told why.
TEST_F(DocValuesTest, ABarWithoutRowsIsNotComplete) {
    rows({});
    EXPECT_FALSE(biz::CheckPropertiesComplete(testsupport::session().workspace()));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());
    EXPECT_EQ(ui().beeps(), 0);
}

// Three loads run against the same bar: with no record, with a record but button 1 reading "确定",
// and with button 1 reading "提交". Only the last may change anything.
TEST_F(DocValuesTest, TheSelectedLineIsLoadedIntoTheBar) {
    data(QStringLiteral("Create Table Lines (T5 Char(50), T10 Char(50), T96 Char(50), T8888 Char(50))"));
    data(QStringLiteral("Insert Into Lines (T5,T10,T96,T8888) Values('A1','苹果','第一行','x')"));
    // The Null and the padded text are both on this line: T10 must come out empty, and T96 must
    // lose its surrounding blanks.
    data(QStringLiteral("Insert Into Lines (T5,T10,T96,T8888) Values('A2',Null,' 第二行 ','y')"));
    // T15 has no column in Lines, and T8888 has a column but no dictionary entry, so each covers a
    // different reason for a row to stay as it is.
    rows({{"T5", "旧"}, {"T10", "旧"}, {"T96", "旧"}, {"T15", "9.5"}, {"T8888", "旧"}});
    showBar();
    biz::LineGridPane lines(testsupport::session().documents());
    const QString connection = testsupport::session().data().businessConnectionString();

    // The line grid with no records: nothing happens.
    lines.BindLineGrid(connection, QStringLiteral("Select * From Lines Where T5 = 'Z'"));
    biz::LoadLineIntoProperties(testsupport::session().workspace(), testsupport::session().documents().editedLine());
    EXPECT_EQ(values(), (QStringList{"旧", "旧", "旧", "9.5", "旧"}));

    lines.BindLineGrid(connection, QStringLiteral("Select * From Lines"));
    // Going to the last record makes the expected A2 prove that the grid's current record is read,
    // not the first one.
    lines.Data1()->Recordset()->MoveLast();
    testsupport::session().workspace().propertyBar().setButtonCaption(1, QStringLiteral("确定"));  // after submitting, lines are not edited
    biz::LoadLineIntoProperties(testsupport::session().workspace(), testsupport::session().documents().editedLine());
    EXPECT_EQ(values(), (QStringList{"旧", "旧", "旧", "9.5", "旧"}));

    // The cursor and the data are the same as in the previous call, so the button's caption alone
    // decides whether the line is loaded.
    testsupport::session().workspace().propertyBar().setButtonCaption(1, QStringLiteral("提交"));
    biz::LoadLineIntoProperties(testsupport::session().workspace(), testsupport::session().documents().editedLine());
    // A Null empties its row; a row whose field the line lacks, and a field the dictionary does
    // not know, leave the bar as it was.
    EXPECT_EQ(values(), (QStringList{"A2", "", "第二行", "9.5", "旧"}));
}

TEST_F(DocValuesTest, TheBarIsWrittenIntoTheFirstMatchingRecord) {
    data(QStringLiteral("Create Table Hdr (T102 Char(50), T21 Char(50), T37 Char(50), T96 Char(50))"));
    data(QStringLiteral("Insert Into Hdr (T102) Values('JHD00000042')"));
    // A duplicate key: this second record must stay Null, since only the first match is written.
    data(QStringLiteral("Insert Into Hdr (T102) Values('JHD00000042')"));
    data(QStringLiteral("Insert Into Hdr (T102) Values('JHD00000043')"));
    const QString department30 = QStringLiteral("部门").repeated(15);
    rows({{"T102", "JHD00000042"}, {"T21", ""}, {"T37", ""}, {"T96", "备注 'x'"}, {"T8888", "不写"}});
    // Row 1 is T21. The text has 30 characters, of which the record receives the first 25.
    setValue(1, department30);

    biz::WritePropertiesToRecord(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), QString(), QStringLiteral("Hdr"));
    // A condition that matches nothing must not append a record; the count of three below checks
    // that.
    biz::WritePropertiesToRecord(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), QStringLiteral("T102 = 'JHD00000099'"), QStringLiteral("Hdr"));
    // The empty T37 is stored as a single space, and the same space is put back into the bar's
    // values, so this call changes its input too.
    biz::WritePropertiesToRecord(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), QStringLiteral("T102 = 'JHD00000042'"), QStringLiteral("Hdr"));

    // queryRows shows a Null as "<Null>", which keeps it distinct from a stored space.
    const auto stored = testsupport::queryRows(dataDb(), QStringLiteral("Select T102,T21,T37,T96 From Hdr"));
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0], (QStringList{"JHD00000042", department30.left(25), " ", "备注 'x'"}));
    EXPECT_EQ(stored[1], (QStringList{"JHD00000042", "<Null>", "<Null>", "<Null>"}));
    EXPECT_EQ(stored[2], (QStringList{"JHD00000043", "<Null>", "<Null>", "<Null>"}));
    // The bar keeps the long department and shows the blank it stored.
    EXPECT_EQ(values(), (QStringList{"JHD00000042", department30, " ", "备注 'x'", "不写"}));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(DocValuesTest, AWriteThatFailsStoresNothingAndEndsTheProgram) {
    data(QStringLiteral("Create Table Hdr (T102 Char(50), T37 Char(50))"));
    data(QStringLiteral("Insert Into Hdr (T102) Values('JHD00000042')"));
    // T37 comes before T96, which has no column in Hdr. The failure thus strikes after a valid
    // field has been handled, and T37 must still be Null afterwards.
    rows({{"T102", "JHD00000042"}, {"T37", "张三"}, {"T96", "表中没有此字段"}});
    // Under test the end of the program arrives as an exception, so the assertions after it can
    // still inspect the database.
    EXPECT_THROW(biz::WritePropertiesToRecord(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), QStringLiteral("T102 = 'JHD00000042'"), QStringLiteral("Hdr")),
                 platform::ProgramEnded);
    // 3265 is DAO's error for an item not found in a collection. Only the first line of the
    // message is compared.
    EXPECT_EQ(testsupport::firstLines(ui().messageTexts()), QStringList{QStringLiteral("Menu.bjfadel   3265")});
    EXPECT_EQ(testsupport::queryRows(dataDb(), QStringLiteral("Select T37 From Hdr")).first().first(), QStringLiteral("<Null>"));
}

// The dictionary failing on the second caption, after the first field is written: an error ends
// the program with nothing stored; a busy dictionary is waited for like a busy table.
TEST_F(DocValuesTest, TheDictionaryFailingIsNoFieldLeftOut) {
    data(QStringLiteral("Create Table Hdr (T102 Char(50), T37 Char(50), T96 Char(50))"));
    data(QStringLiteral("Insert Into Hdr (T102) Values('JHD00000042')"));
    const struct {
        int error;
        bool ends;
        QStringList messages;
        QStringList stored;
    } cases[] = {
        {3043, true, {"Menu.bjfadel   3043\r\n\r\nDisk or network error."}, {"<Null>", "<Null>"}},
        {3008, false, {"数据库被占用，稍候请按确定重新尝试。"}, {"张三", "备注"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Both cases share one record, so it is reset to keep one case's values out of the next.
        data(QStringLiteral("Update Hdr Set T37 = Null, T96 = Null"));
        // Two rows in this order make the second dictionary statement the caption of T96, once T37
        // is done.
        rows({{"T37", "张三"}, {"T96", "备注"}});
        ui().clear();
        // The dictionary read beforehand: each caption then looks at it once.
        biz::FieldCaption(testsupport::session().data(), QStringLiteral("T37"));
        const int error = c.error;
        // The fault is limited to statements on the dictionary's database, so the work on Hdr does
        // not advance the count.
        dao::testing::atStatement(testsupport::session().dao(), 2, [error] { dao::raiseDao(error); }, QStringLiteral("SysNC.mdb"));
        bool ended = false;
        try {
            biz::WritePropertiesToRecord(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), QStringLiteral("T102 = 'JHD00000042'"), QStringLiteral("Hdr"));
        } catch (const platform::ProgramEnded&) {
            ended = true;
        }
        // Confirms that the second statement was reached, so the fault really fired.
        EXPECT_GE(dao::testing::statementsCounted(testsupport::session().dao()), 2);
        // Disarmed before the result is read back, so that no later statement can meet the fault.
        dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
        EXPECT_EQ(ended, c.ends);
        EXPECT_EQ(ui().messageTexts(), c.messages);
        EXPECT_EQ(testsupport::queryRows(dataDb(), QStringLiteral("Select T37,T96 From Hdr")).first(), c.stored);
    }
}

TEST_F(DocValuesTest, ABusyDatabaseIsWaitedFor) {
    data(QStringLiteral("Create Table Hdr (T102 Char(50), T37 Char(50))"));
    data(QStringLiteral("Insert Into Hdr (T102) Values('JHD00000042')"));
    rows({{"T102", "JHD00000042"}, {"T37", "张三"}});
    // Armed only after the table and its record exist, as the setup statements would otherwise use
    // up the fault. The write meets it once, shows one message and succeeds on the retry.
    dao::testing::failNextStatement(testsupport::session().dao(), 3008);
    biz::WritePropertiesToRecord(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), QStringLiteral("T102 = 'JHD00000042'"), QStringLiteral("Hdr"));
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("数据库被占用，稍候请按确定重新尝试。")});
    EXPECT_EQ(testsupport::queryRows(dataDb(), QStringLiteral("Select T37 From Hdr")).first().first(), QStringLiteral("张三"));
}

TEST_F(DocValuesTest, TraderPropertiesGoIntoTheTradersRecord) {
    biz::UpgradeDatabases(testsupport::session().data());  // the trader's remark column, as every start-up makes it
    // Every property starts with an old value, so one that the update skipped would show up in the
    // comparison.
    data(QStringLiteral("Insert Into Ke4Shang1 (Index,T24,T31,T96,T304,T316) Values('K1','旧','旧','旧','旧','旧')"));
    data(QStringLiteral("Insert Into Ke4Shang1 (Index,T24) Values('K2','别动')"));
    // T316 is left out on purpose: its old value must end up empty. The apostrophe in T31 must
    // reach the record intact.
    rows({{"T24", "K001"}, {"T31", "O'Brien 商行"}, {"T96", "备注"}, {"T304", "电话"}});

    biz::UpdateTraderFromProperties(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), QStringLiteral("K9"));  // no such trader
    biz::UpdateTraderFromProperties(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), QStringLiteral("K1"));
    const auto stored = testsupport::queryRows(dataDb(), QStringLiteral("Select Index,T24,T31,T96,T304,T316 From Ke4Shang1 Order By Index"));
    // Still two records: the update for the unknown K9 added none.
    ASSERT_EQ(stored.size(), 2);
    // Properties the bar does not show are written empty, as the bar reads them.
    EXPECT_EQ(stored[0], (QStringList{"K1", "K001", "O'Brien 商行", "备注", "电话", ""}));
    EXPECT_EQ(stored[1].mid(0, 2), (QStringList{"K2", "别动"}));
    EXPECT_TRUE(ui().messages().isEmpty());
}
