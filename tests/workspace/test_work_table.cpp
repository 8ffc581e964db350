// Working tables: columns from the field dictionary in list order, the line-number columns of
// the current kind, a table of the same name replaced, busy databases waited for.

#include "dao/testing/statement_faults.h"
#include "tests/support/fresh_session.h"
#include "tests/workspace/workspace_fixture.h"
#include "workspace/work_table.h"

using biz::CreateWorkTable;

namespace {

// Creates working tables with CreateWorkTable and reads their definitions and rows back from the
// data database. The caller gives a list of field codes, the field dictionary supplies type, size
// and default for each, and the current kind decides which line-number columns follow. Each test
// therefore sets the task before it creates the table. The tests also cover a table that already
// exists, a database that is busy at first, and codes or types that cannot be used.
class WorkTableTest : public WorkspaceTest {
protected:
    // "name type size default attributes" per column.
    QStringList columns(const QString& table) {
        // Each column becomes one text, for example "T52 dbDouble 8 100", or "No_S dbLong 4 -
        // auto" for a counter without a default. Whole tables can then be compared as lists, order
        // included.
        QStringList out;
        const dao::TableDef def = dataDb().TableDefs().Item(table);
        for (const dao::FieldDef& f : def.Fields()) {
            // The last two places touch because " auto" brings its own blank; a column that does
            // not count gets nothing there.
            out << QStringLiteral("%1 %2 %3 %4%5")
                       .arg(f.Name, dao::dataTypeName(f.Type))
                       .arg(f.Size)
                       .arg(f.DefaultValue.isEmpty() ? QStringLiteral("-") : f.DefaultValue)
                       .arg((f.Attributes & dao::dbAutoIncrField) ? QStringLiteral(" auto") : QString());
        }
        return out;
    }
};

TEST_F(WorkTableTest, ColumnsFollowTheDictionaryAndTheKindsLineNumbers) {
    // Eight codes with a blank and an empty one among them, which are passed over, so six columns
    // are expected.
    const QStringList codes{QStringLiteral("T5"), QStringLiteral(" "), QStringLiteral("T102"), QStringLiteral(""),
                            QStringLiteral("T22"), QStringLiteral("T52"), QStringLiteral("T49"), QStringLiteral("T96")};
    const QStringList codeColumns{QStringLiteral("T5 dbText 50 -"),   QStringLiteral("T102 dbText 11 -"),
                                  QStringLiteral("T22 dbText 50 -"),  QStringLiteral("T52 dbDouble 8 100"),
                                  QStringLiteral("T49 dbDate 8 -"),   QStringLiteral("T96 dbMemo 0 -")};
    // A kind has one of three forms: No_S as the counter, No_S as a plain number with default 0
    // beside a counter No_S1, or no line number at all. The empty kind belongs to the last.
    const struct {
        const char* kind;
        QStringList lineColumns;
    } cases[] = {
        {"购进制单", {QStringLiteral("No_S dbLong 4 - auto")}},
        {"产品进仓", {QStringLiteral("No_S dbLong 4 - auto")}},
        {"购进退出", {QStringLiteral("No_S dbLong 4 0"), QStringLiteral("No_S1 dbLong 4 - auto")}},
        {"批发退补价", {QStringLiteral("No_S dbLong 4 0"), QStringLiteral("No_S1 dbLong 4 - auto")}},
        {"柜台零售", {}},
        {"查询", {}},
        {"", {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own table, Work1 to Work7, so no result depends on a table being
        // replaced.
        setTask(QString::fromUtf8(c.kind), QStringLiteral("Work%1").arg(++n));
        CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), testsupport::session().workspace().currentTaskKey(), codes, int(codes.size()));
        EXPECT_EQ(columns(testsupport::session().workspace().currentTaskKey()).join(QLatin1Char('|')), (codeColumns + c.lineColumns).join(QLatin1Char('|')))
            << c.kind;
    }
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(WorkTableTest, OnlyTheFirstCountCodesAreUsed) {
    setTask(QStringLiteral("柜台零售"), QStringLiteral("LSD00000001"));
    // Three codes with a count of 2, so T22 is left out. The kind 柜台零售 adds no line-number column,
    // which makes the expected number of fields exactly 2.
    CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), QStringLiteral("LSD00000001"), {QStringLiteral("T5"), QStringLiteral("T10"), QStringLiteral("T22")}, 2);
    EXPECT_EQ(dataDb().TableDefs().Item(QStringLiteral("LSD00000001")).Fields().size(), 2u);
}

TEST_F(WorkTableTest, NewLinesTakeTheDefaultsAndNumbers) {
    setTask(QStringLiteral("购进退出"), QStringLiteral("JHT00000001"));
    // Without a count all the codes given are used.
    CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T5"), QStringLiteral("T52"), QStringLiteral("T22")});
    // Only T5 is given a value. T52 then takes its default 100, T22 stays null, No_S is 0 in both
    // lines and No_S1 counts 1, 2.
    data(QStringLiteral("Insert Into JHT00000001(T5) Values('a')"));
    data(QStringLiteral("Insert Into JHT00000001(T5) Values('b')"));
    EXPECT_EQ(testsupport::queryRows(dataDb(), QStringLiteral("Select T5,T52,T22,No_S,No_S1 From JHT00000001")),
              (QList<QStringList>{{QStringLiteral("a"), QStringLiteral("100"), QStringLiteral("<Null>"), QStringLiteral("0"), QStringLiteral("1")},
                                  {QStringLiteral("b"), QStringLiteral("100"), QStringLiteral("<Null>"), QStringLiteral("0"), QStringLiteral("2")}}));
}

TEST_F(WorkTableTest, ATableOfTheSameNameIsReplacedByAnEmptyOne) {
    setTask(QStringLiteral("损益单"), QStringLiteral("SYD00000001"));
    CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T5"), QStringLiteral("T10")});
    data(QStringLiteral("Insert Into SYD00000001(T5,T10) Values('a','b')"));
    // The second list drops T10, adds T22 and puts T5 last, so a table that was kept or merely
    // extended would show in the columns.
    CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T22"), QStringLiteral("T5")});
    EXPECT_EQ(columns(QStringLiteral("SYD00000001")),
              (QStringList{QStringLiteral("T22 dbText 50 -"), QStringLiteral("T5 dbText 50 -")}));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From SYD00000001")), 0);
    // The old table and its line go without a question to the user.
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(WorkTableTest, ABusyDatabaseIsWaitedForAfterTheMessage) {
    for (int error : {3008, 3262}) {
        // Messages of the first pass are dropped, so each error number is checked for exactly one
        // message of its own.
        ui().clear();
        setTask(QStringLiteral("盘点"), QStringLiteral("PDD0000000%1").arg(error));
        // Only the next statement fails. The attempt after the message therefore succeeds, and the
        // table exists after a single message.
        dao::testing::failNextStatement(testsupport::session().dao(), error);
        CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T5")});
        EXPECT_TRUE(tableExists(dataDb(), testsupport::session().workspace().currentTaskKey())) << error;
        EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("数据库被占用，稍候请按确定重新尝试。")}) << error;
    }
}

TEST_F(WorkTableTest, AnUnknownCodeOrTypeLeavesNoTable) {
    // A dictionary row with the type written "dbtext". Type names must match in case, as in
    // "dbText", so this code is found but its type is not.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,Lei4Xeng2,Dia4Xiao3) Values('T9901','坏类型','dbtext','0')"));
    const struct {
        const char* code;
        int error;
    } cases[] = {{"T99999", 3265}, {"T9901", 3259}};
    for (const auto& c : cases) {
        setTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000009"));
        try {
            // The good code T5 stands first, so the error comes with the second column, and the
            // check after the call shows that no half-made table is left.
            CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T5"), QString::fromUtf8(c.code)});
            // Records the failure without leaving the test, so the other case still runs.
            ADD_FAILURE() << c.code << ": no error";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), c.error) << c.code;
        }
        EXPECT_FALSE(tableExists(dataDb(), QStringLiteral("JHD00000009"))) << c.code;
    }
}

}  // namespace
