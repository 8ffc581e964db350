// More of the statement shapes the system writes: time literals against time columns, comma joins
// with qualified names and Table.*, Chinese names, words SQLite reserves as column names,
// case-blind grouping and sorting of text, arithmetic over text columns.
#include "dao_test_util.h"

#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"

using namespace dao;
using namespace daotest;

namespace {

class SqlShapes : public DaoTest {
protected:
    DatabasePtr db;
    void SetUp() override { db = create(); }

    QStringList rowsOf(const QString& sql) { return daotest::rowsOf(*db, sql); }
};

TEST_F(SqlShapes, TimeLiteralAgainstATimeColumnNamedAtRunTime) {
    addTable(*db, QStringLiteral("KaoQinShiShu"),
             {field(QStringLiteral("NameS"), dbText, 20), field(QStringLiteral("Start1"), dbDate),
              field(QStringLiteral("End1"), dbDate)});
    db->Execute(QStringLiteral("Insert Into KaoQinShiShu (NameS, Start1, End1) Values ('早班', #8:30:00#, #12:00:00#)"));
    db->Execute(QStringLiteral("Insert Into KaoQinShiShu (NameS, Start1, End1) Values ('晚班', #18:00:00#, #22:00:00#)"));
    const QString check = QStringLiteral("Start1");
    const QString now = runtime::Format(runtime::TimeSerial(9, 5, 0), QStringLiteral("h:mm:ss"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select NameS From KaoQinShiShu Where NameS = '早班' And ") + check +
                     QStringLiteral(" <= #") + now + QStringLiteral("#")),
              QStringList{"早班"});
    EXPECT_EQ(rowsOf(QStringLiteral("Select NameS From KaoQinShiShu Where End1 >= #") + now + QStringLiteral("#")),
              (QStringList{"早班", "晚班"}));
    EXPECT_EQ(rowsOf(QStringLiteral("Select NameS From KaoQinShiShu Where Start1 = #8:30:00#")), QStringList{"早班"});
}

TEST_F(SqlShapes, CommaJoinsWithQualifiedNamesAndTableStar) {
    addTable(*db, QStringLiteral("Shang1Pin3"),
             {field(QStringLiteral("T5"), dbText, 20), field(QStringLiteral("T10"), dbText, 50),
              field(QStringLiteral("T54"), dbDouble)});
    addTable(*db, QStringLiteral("JHD00000001"),
             {field(QStringLiteral("T5"), dbText, 20), field(QStringLiteral("T55"), dbDouble)});
    db->Execute(QStringLiteral("Insert Into Shang1Pin3 (T5, T10, T54) Values ('G1', '苹果', 2)"));
    db->Execute(QStringLiteral("Insert Into Shang1Pin3 (T5, T10, T54) Values ('G2', '梨', 3)"));
    db->Execute(QStringLiteral("Insert Into JHD00000001 (T5, T55) Values ('g1', 4)"));
    const QString key = QStringLiteral("JHD00000001");
    EXPECT_EQ(rowsOf(QStringLiteral("Select Shang1Pin3.* From Shang1Pin3,") + key + QStringLiteral(" Where Shang1Pin3.T5=") +
                     key + QStringLiteral(".T5")),
              QStringList{"G1|苹果|2"});
    EXPECT_EQ(rowsOf(QStringLiteral("Select (") + key + QStringLiteral(".T55 * Shang1Pin3.T54) As [T56] From Shang1Pin3,") +
                     key + QStringLiteral(" Where Shang1Pin3.T5 = ") + key + QStringLiteral(".T5")),
              QStringList{"8"});
    // A join is read-only.
    auto rs = db->OpenRecordset(QStringLiteral("Select Shang1Pin3.* From Shang1Pin3,") + key +
                                QStringLiteral(" Where Shang1Pin3.T5=") + key + QStringLiteral(".T5"));
    EXPECT_NE(errorOf([&] { rs->Edit(); }), 0);
}

TEST_F(SqlShapes, ChineseNamesAndWordsSqliteReserves) {
    addTable(*db, QStringLiteral("字典"),
             {field(QStringLiteral("字段名"), dbText, 50), field(QStringLiteral("解释为"), dbText, 50),
              field(QStringLiteral("Text"), dbText, 20), field(QStringLiteral("Value"), dbLong),
              field(QStringLiteral("Name"), dbText, 20), field(QStringLiteral("Date"), dbDate),
              field(QStringLiteral("Time"), dbDate), field(QStringLiteral("Visible"), dbBoolean)});
    db->Execute(QStringLiteral("Insert Into 字典 (字段名,解释为,Text,Value,Name,Date,Time,Visible) "
                               "Values ('NoS','纪录索引','拆装',0,'a',#12-1-2004#,#10:00:00#, False )"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select 解释为 From 字典 Where 字段名 = 'nos'")), QStringList{"纪录索引"});
    EXPECT_EQ(rowsOf(QStringLiteral("Select Name From 字典 Where Text = '拆装' And Value = 0 And Visible = False "
                                    "And Date = #12-1-2004# And Time = #10:00:00#")),
              QStringList{"a"});
    db->Execute(QStringLiteral("Update 字典 Set Value = Value + 1, Text = 'x' Where Name = 'A'"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select Value, Text From 字典")), QStringList{"1|x"});
}

TEST_F(SqlShapes, TextGroupsDistinctAndSortIgnoreCase) {
    addTable(*db, QStringLiteral("T"), {field(QStringLiteral("T21"), dbText, 20), field(QStringLiteral("T118"), dbDouble)});
    for (const char* r : {"('Beta', 1)", "('alpha', 2)", "('BETA', 3)", "('Alpha', 4)", "('gamma', 5)"})
        db->Execute(QStringLiteral("Insert Into T (T21, T118) Values ") + QString::fromUtf8(r));
    QStringList distinct;
    for (const QString& r : rowsOf(QStringLiteral("Select Distinct T21 From T Order By T21"))) distinct << r.toLower();
    EXPECT_EQ(distinct, (QStringList{"alpha", "beta", "gamma"}));
    QStringList sums;
    for (const QString& r : rowsOf(QStringLiteral("Select Sum(T118), Count(T21), Avg(T118) From T Group By T21 Order By T21")))
        sums << r;
    EXPECT_EQ(sums, (QStringList{"6|2|3", "4|2|2", "5|1|5"}));
    QStringList order;
    for (const QString& r : rowsOf(QStringLiteral("Select T21 From T Order By T21, T118"))) order << r.toLower();
    EXPECT_EQ(order, (QStringList{"alpha", "alpha", "beta", "beta", "gamma"}));
}

TEST_F(SqlShapes, ArithmeticOverTextColumns) {
    addTable(*db, QStringLiteral("T"), {field(QStringLiteral("T183"), dbText, 20), field(QStringLiteral("T184"), dbText, 20)});
    db->Execute(QStringLiteral("Insert Into T (T183, T184) Values ('2', '1.5')"));
    db->Execute(QStringLiteral("Insert Into T (T183, T184) Values ('3', '2')"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select Sum(T183 * T184) As S From T")), QStringList{"9"});
}

}  // namespace
