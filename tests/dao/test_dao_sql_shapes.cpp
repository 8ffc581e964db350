// More of the statement shapes the system writes: time literals against time columns, comma joins
// with qualified names and Table.*, Chinese names, words SQLite reserves as column names,
// case-blind grouping and sorting of text, arithmetic over text columns.
#include "dao_test_util.h"

#include "dao/query_defs.h"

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


// The shapes of the query statements: retail vouchers (headers by date), their lines, the goods,
// and a work table the queries fill. The data holds a line without voucher and a goods item
// without lines, so that each subquery has something to keep out.
class QueryShapes : public DaoTest {
protected:
    DatabasePtr db;
    void SetUp() override {
        db = create();
        addTable(*db, QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4"),
                 {field(QStringLiteral("T47"), dbText, 50), field(QStringLiteral("T49"), dbDate)});
        addTable(*db, QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4_All"),
                 {field(QStringLiteral("T47"), dbText, 50), field(QStringLiteral("T5"), dbText, 50),
                  field(QStringLiteral("T51"), dbDouble), field(QStringLiteral("T14"), dbDouble)});
        addTable(*db, QStringLiteral("Shang1Pin3"), {field(QStringLiteral("T5"), dbText, 50), field(QStringLiteral("T10"), dbText, 50)});
        addTable(*db, QStringLiteral("CX00000001"),
                 {field(QStringLiteral("T5"), dbText, 50), field(QStringLiteral("T10"), dbText, 50),
                  field(QStringLiteral("T49"), dbDate), field(QStringLiteral("T51"), dbDouble),
                  field(QStringLiteral("T14"), dbDouble), field(QStringLiteral("T95"), dbDouble)});
        const char* rows[] = {
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49) Values ('L1', #5-15-2024 9:00:00#)",
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49) Values ('L2', #5-15-2024 10:00:00#)",
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49) Values ('L3', #5-16-2024#)",
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49) Values ('L4', #1-10-2024#)",
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T51, T14) Values ('L1', 'G1', 2, 20)",
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T51, T14) Values ('L1', 'G2', 1, 5)",
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T51, T14) Values ('L2', 'g1', 3, 30)",
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T51, T14) Values ('L3', 'G2', 4, 20)",
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T51, T14) Values ('L4', 'G1', 1, 10)",
            "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T51, T14) Values ('L9', 'G3', 5, 50)",
            "Insert Into Shang1Pin3 (T5, T10) Values ('G1', '苹果')",
            "Insert Into Shang1Pin3 (T5, T10) Values ('G2', '梨')",
            "Insert Into Shang1Pin3 (T5, T10) Values ('G3', '桃')",
            "Insert Into Shang1Pin3 (T5, T10) Values ('G4', '枣')",
        };
        for (const char* r : rows) db->Execute(QString::fromUtf8(r));
    }
    QStringList rowsOf(const QString& sql) { return daotest::rowsOf(*db, sql); }
};

TEST_F(QueryShapes, SubqueriesSelectTheRowsTheirListsWould) {
    const struct {
        const char* sql;
        QStringList rows;
    } cases[] = {
        // In (Select ...) over the headers' date, case-blind as every text comparison
        {"Select T47, T5 From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 In (Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4 "
         "Where T49 >= #5-15-2024# And T49 < #5-16-2024#) Order By T47, T5",
         {"L1|G1", "L1|G2", "L2|g1"}},
        {"Select Distinct T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 Not In (Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4)",
         {"L9"}},
        // Exists and Not Exists, correlated on the goods code
        {"Select T5 From Shang1Pin3 Where Exists (Select * From Gui4Tai2Ling2Shou4Dan1Ju4_All Where "
         "Gui4Tai2Ling2Shou4Dan1Ju4_All.T5 = Shang1Pin3.T5) Order By T5",
         {"G1", "G2", "G3"}},
        {"Select T5 From Shang1Pin3 Where Not Exists (Select * From Gui4Tai2Ling2Shou4Dan1Ju4_All Where "
         "Gui4Tai2Ling2Shou4Dan1Ju4_All.T5 = Shang1Pin3.T5)",
         {"G4"}},
        // A voucher Or-list and the subquery that stands in for it give the same sums
        {"Select T5, Sum(T51), Sum(T14) From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 = 'L1' Or T47 = 'L2' Or T47 = 'L3' "
         "Group By T5",
         {"G1|5|50", "G2|5|25"}},
        {"Select T5, Sum(T51), Sum(T14) From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 In (Select T47 From "
         "Gui4Tai2Ling2Shou4Dan1Ju4 Where T49 >= #5-15-2024# And T49 < #5-17-2024#) Group By T5",
         {"G1|5|50", "G2|5|25"}},
        // and so does a comma join with the headers
        {"Select Gui4Tai2Ling2Shou4Dan1Ju4_All.T5, Sum(T51), Sum(T14) From Gui4Tai2Ling2Shou4Dan1Ju4_All, "
         "Gui4Tai2Ling2Shou4Dan1Ju4 Where Gui4Tai2Ling2Shou4Dan1Ju4_All.T47 = Gui4Tai2Ling2Shou4Dan1Ju4.T47 And "
         "Gui4Tai2Ling2Shou4Dan1Ju4.T49 >= #5-15-2024# And Gui4Tai2Ling2Shou4Dan1Ju4.T49 < #5-17-2024# "
         "Group By Gui4Tai2Ling2Shou4Dan1Ju4_All.T5",
         {"G1|5|50", "G2|5|25"}},
    };
    for (const auto& c : cases) {
        QStringList got;
        try {
            got = rowsOf(QString::fromUtf8(c.sql));
        } catch (const DaoError& e) {
            ADD_FAILURE() << c.sql << " raised " << e.number() << " " << e.description().toStdString();
            continue;
        }
        EXPECT_EQ(got, c.rows) << c.sql;
    }
}

TEST_F(QueryShapes, ActionQueriesFillTheWorkTable) {
    // Each step runs on what the steps before it left; the work table is read after each.
    const struct {
        const char* sql;
        int options;
        QStringList rows;
    } steps[] = {
        // a comma join inserted, restricted to one day's vouchers by a subquery
        {"Insert Into CX00000001 (T5, T10, T51, T14) Select Gui4Tai2Ling2Shou4Dan1Ju4_All.T5, Shang1Pin3.T10, "
         "Sum(Gui4Tai2Ling2Shou4Dan1Ju4_All.T51), Sum(Gui4Tai2Ling2Shou4Dan1Ju4_All.T14) From "
         "Gui4Tai2Ling2Shou4Dan1Ju4_All, Shang1Pin3 Where Gui4Tai2Ling2Shou4Dan1Ju4_All.T5 = Shang1Pin3.T5 And "
         "Gui4Tai2Ling2Shou4Dan1Ju4_All.T47 In (Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4 Where T49 >= #5-15-2024# "
         "And T49 < #5-16-2024#) Group By Gui4Tai2Ling2Shou4Dan1Ju4_All.T5, Shang1Pin3.T10",
         dbFailOnError,
         {"G1|苹果|<null>|5|50|<null>", "G2|梨|<null>|1|5|<null>"}},
        // the table into itself: its total row, read from the rows before the insert
        {"Insert Into CX00000001 (T5, T10, T51, T14) Select ' ', '合计', Sum(T51), Sum(T14) From CX00000001",
         dbFailOnError,
         {"G1|苹果|<null>|5|50|<null>", "G2|梨|<null>|1|5|<null>", " |合计|<null>|6|55|<null>"}},
        // a date literal month first, and a blank text into a number column: Null, as the engine
        // stores a value that does not convert when the statement does not fail on errors
        {"Insert Into CX00000001 (T5, T49, T95) Values ('G9', #12-31-2024#, ' ')", 0,
         {"G1|苹果|<null>|5|50|<null>", "G2|梨|<null>|1|5|<null>", " |合计|<null>|6|55|<null>",
          "G9|<null>|2024-12-31|<null>|<null>|<null>"}},
    };
    for (const auto& s : steps) {
        try {
            db->Execute(QString::fromUtf8(s.sql), s.options);
        } catch (const DaoError& e) {
            ADD_FAILURE() << s.sql << " raised " << e.number() << " " << e.description().toStdString();
            continue;
        }
        EXPECT_EQ(rowsOf(QStringLiteral("Select T5, T10, Format(T49, 'yyyy-mm-dd'), T51, T14, T95 From CX00000001")), s.rows)
            << s.sql;
    }
    // Failing on errors, the blank is refused and nothing is written.
    EXPECT_EQ(errorOf([&] {
                  db->Execute(QStringLiteral("Insert Into CX00000001 (T5, T95) Values ('G8', ' ')"), dbFailOnError);
              }),
              3464);
    EXPECT_EQ(rowsOf(QStringLiteral("Select Count(*) From CX00000001 Where T5 = 'G8'")), QStringList{"0"});
}

// A query's field names as a first line, then its rows, as rowsOf gives them.
QStringList namesAndRows(Recordset& rs) {
    QStringList out{rs.FieldNames().join(QLatin1Char('|'))};
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const runtime::Variant v = rs.Fields(i).Value();
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString fieldsOf(const TableDef& def) {
    QStringList fields;
    for (const FieldDef& f : def.Fields()) fields << QStringLiteral("%1 %2(%3)").arg(f.Name, dataTypeName(f.Type)).arg(f.Size);
    return fields.join(QStringLiteral(", "));
}

TEST_F(QueryShapes, MakeTableQueriesMakeATableOfTheSelectedRows) {
    const struct {
        const char* sql;
        const char* table;
        long made;
        QString fields;  // as the table definitions give them
        QStringList rows;
    } cases[] = {
        // base columns keep their field's type and size; the Where clause picks the rows
        {"Select T47, T5, T51 Into CX00000002 From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T5 = 'g1'", "CX00000002", 3,
         "T47 dbText(50), T5 dbText(50), T51 dbDouble(8)", {"L1|G1|2", "L2|g1|3", "L4|G1|1"}},
        // aliases name the fields; an expression takes the type of its values, a count is a Long
        {"Select T47 As Voucher, Sum(T51) As Qty, Sum(T14) / Sum(T51) As Price, Count(*) As Lines, "
         "T47 & '/' & Count(*), Max(T5) Into [CX 3] From Gui4Tai2Ling2Shou4Dan1Ju4_All Group By T47",
         "CX 3", 5,
         "Voucher dbText(50), Qty dbDouble(8), Price dbDouble(8), Lines dbLong(4), Expr1000 dbText(255), "
         "Expr1001 dbText(50)",
         {"L1|3|8.33333333333333|2|L1/2|G2", "L2|3|10|1|L2/1|g1", "L3|4|5|1|L3/1|G2", "L4|1|10|1|L4/1|G1",
          "L9|5|10|1|L9/1|G3"}},
        // a join with a date, whole numbers alone make a Long, and Distinct rows in their order
        {"Select Distinct Gui4Tai2Ling2Shou4Dan1Ju4.T47, T49, Year(T49) As Y, Shang1Pin3.T10 Into CX00000004 From "
         "Gui4Tai2Ling2Shou4Dan1Ju4, Gui4Tai2Ling2Shou4Dan1Ju4_All, Shang1Pin3 Where Gui4Tai2Ling2Shou4Dan1Ju4.T47 = "
         "Gui4Tai2Ling2Shou4Dan1Ju4_All.T47 And Gui4Tai2Ling2Shou4Dan1Ju4_All.T5 = Shang1Pin3.T5 And T49 >= #5-15-2024#",
         "CX00000004", 4, "T47 dbText(50), T49 dbDate(8), Y dbLong(4), T10 dbText(50)",
         {"L1|2024-5-15 9:00:00|2024|梨", "L1|2024-5-15 9:00:00|2024|苹果", "L2|2024-5-15 10:00:00|2024|苹果",
          "L3|2024-5-16|2024|梨"}},
        // no rows: the table is made all the same
        {"Select T5, T10 Into Empty From Shang1Pin3 Where T5 = 'none'", "Empty", 0, "T5 dbText(50), T10 dbText(50)", {}},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        try {
            db->Execute(QString::fromUtf8(c.sql));
        } catch (const DaoError& e) {
            ADD_FAILURE() << c.sql << " raised " << e.number() << " " << e.description().toStdString();
            continue;
        }
        EXPECT_EQ(db->RecordsAffected(), c.made) << c.sql;
        ASSERT_TRUE(db->TableDefs().Exists(table)) << c.sql;
        EXPECT_EQ(fieldsOf(db->TableDefs().Item(table)), c.fields) << c.sql;
        EXPECT_EQ(rowsOf(QStringLiteral("Select * From ") + SqlName(table)), c.rows) << c.sql;
    }
    // The made table is a table like any other: written to through a recordset, its sizes kept.
    auto rs = db->OpenRecordset(QStringLiteral("CX00000002"));
    rs->AddNew();
    rs->SetValue(QStringLiteral("T5"), QStringLiteral("G9"));
    rs->Update();
    rs->AddNew();
    EXPECT_EQ(errorOf([&] { rs->SetValue(QStringLiteral("T5"), QString(51, QLatin1Char('x'))); }), 3163);
}

// An expression keeps Jet's type whichever statement reads it: a plain select, a make-table
// query, a select over a saved query and a make-table over that. A date literal and the date
// functions are Dates (not their serial), CCur a Currency, a comparison a Boolean whose True is
// -1 also inside arithmetic, a date plus a number a Date.
TEST_F(QueryShapes, ExpressionsKeepTheirTypeInEveryStatement) {
    addTable(*db, QStringLiteral("E"),
             {field(QStringLiteral("K"), dbText, 10), field(QStringLiteral("D"), dbDate), field(QStringLiteral("N"), dbDouble)});
    db->Execute(QStringLiteral("Insert Into E (K, D, N) Values ('a', #1/2/2024#, 2.5)"));
    db->Execute(QStringLiteral("Insert Into E (K, D, N) Values ('b', #3/4/2024 6:00:00#, 1)"));
    const struct {
        const char* expr;
        int type;
        const char* value;  // of row 'a', as the set reads it
    } cases[] = {
        {"#1/2/2024#", dbDate, "2024-1-2"},
        {"DateAdd('d', 1, D)", dbDate, "2024-1-3"},
        {"DateSerial(2024, 1, 2)", dbDate, "2024-1-2"},
        {"CDate(45293)", dbDate, "2024-1-2"},
        {"D + 1", dbDate, "2024-1-3"},
        {"-1 + D", dbDate, "2024-1-1"},
        {"D - D", dbDouble, "0"},
        {"Max(DateAdd('m', 1, D))", dbDate, "2024-2-2"},
        {"CCur(N * 1.23456)", dbCurrency, "3.0864"},
        {"N > 2", dbBoolean, "True"},
        {"Not (N > 2) Or K = 'b'", dbBoolean, "False"},
        {"(N > 2) * 5", dbLong, "-5"},
        {"IIf(N > 2, 'y', 'n')", dbText, "y"},
        {"CBool(N)", dbBoolean, "True"},
        {"Count(*)", dbLong, "1"},
        {"(Select Max(N) From E As F Where F.K = E.K)", dbDouble, "2.5"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString select = QStringLiteral("Select %1 As V From E Where K = 'a'").arg(QString::fromUtf8(c.expr));
        const QString what = QString::fromUtf8(c.expr);
        ++n;
        const QString query = QStringLiteral("Q%1").arg(n);
        QueryDefs(*db).Create(query, select);
        const QStringList statements = {select, QStringLiteral("Select V From ") + query};
        for (const QString& sql : statements) {
            const QString made = QStringLiteral("M%1_%2").arg(n).arg(statements.indexOf(sql));
            try {
                auto rs = db->OpenRecordset(sql, dbOpenSnapshot);
                EXPECT_EQ(dataTypeName(rs->Fields(0).Type()), dataTypeName(c.type)) << sql.toStdString();
                EXPECT_EQ(rs->Value(QStringLiteral("V")).toString(), QString::fromUtf8(c.value)) << sql.toStdString();
                QString into = sql;
                into.insert(into.lastIndexOf(QStringLiteral(" From ")), QStringLiteral(" Into ") + made);
                db->Execute(into);
                EXPECT_EQ(dataTypeName(db->TableDefs().Item(made).Field(QStringLiteral("V")).Type), dataTypeName(c.type))
                    << into.toStdString();
                EXPECT_EQ(rowsOf(QStringLiteral("Select V From ") + made), QStringList{QString::fromUtf8(c.value)})
                    << into.toStdString();
            } catch (const DaoError& e) {
                ADD_FAILURE() << sql.toStdString() << " raised " << e.number() << " " << e.description().toStdString();
            }
        }
        Q_UNUSED(what);
    }
    // A crosstab's cells keep the type of its value.
    auto crosstab = db->OpenRecordset(QStringLiteral("Transform Max(DateAdd('d', 1, D)) Select K From E Group By K Pivot N"));
    EXPECT_EQ(namesAndRows(*crosstab), (QStringList{"K|1|2.5", "a|<null>|2024-1-3", "b|2024-3-5 6:00:00|<null>"}));
    // A True written by a statement is Jet's -1 too.
    db->Execute(QStringLiteral("Update E Set N = (K = 'a') * 1 Where K = 'a'"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select N From E Where K = 'a'")), QStringList{"-1"});
}

// A statement reads a saved query as it reads a table: its rows, by name (as the set's source,
// in a join, qualified, as a make-table's or a crosstab's rows, through another saved query),
// and always as the query now reads. A query that reads itself is refused, and so is running
// one whose parameters the statement does not give.
TEST_F(QueryShapes, StatementsReadSavedQueriesAsTables) {
    QueryDefs defs(*db);
    defs.Create(QStringLiteral("Lines"),
                QStringLiteral("Select T47, T5, T51 * 2 As Twice, #1/2/2024# As Day From Gui4Tai2Ling2Shou4Dan1Ju4_All "
                               "Where T47 <> 'L9'"));
    defs.Create(QStringLiteral("Dear Lines"), QStringLiteral("Select T47, Twice From Lines Where Twice >= 6"));
    const struct {
        const char* sql;
        QStringList rows;
    } cases[] = {
        {"Lines", {"L1|G1|4|2024-1-2", "L1|G2|2|2024-1-2", "L2|g1|6|2024-1-2", "L3|G2|8|2024-1-2", "L4|G1|2|2024-1-2"}},
        {"Select Lines.T47, Sum(Twice) As Q From Lines Group By Lines.T47 Having Sum(Twice) > 2",
         {"L1|6", "L2|6", "L3|8"}},
        {"Select L.T5, T10 From Lines As L, Shang1Pin3 Where L.T5 = Shang1Pin3.T5 And L.T47 = 'L1' Order By L.T5",
         {"G1|苹果", "G2|梨"}},
        {"Select Shang1Pin3.T10, Lines.Twice From Shang1Pin3 Inner Join Lines On Shang1Pin3.T5 = Lines.T5 "
         "Where Lines.T47 = 'L3'",
         {"梨|8"}},
        {"Select * From [Dear Lines]", {"L2|6", "L3|8"}},
        {"Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4 Where T47 In (Select T47 From Lines Where Twice = 8)", {"L3"}},
        {"Transform Sum(Twice) Select T47 From Lines Where T47 < 'L3' Group By T47 Pivot T5", {"L1|4|2", "L2|6|<null>"}},
    };
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(rowsOf(QString::fromUtf8(c.sql)), c.rows) << c.sql;
        } catch (const DaoError& e) {
            ADD_FAILURE() << c.sql << " raised " << e.number() << " " << e.description().toStdString();
        }
    }
    auto lines = db->OpenRecordset(QStringLiteral("Lines"));
    EXPECT_FALSE(lines->Updatable());
    EXPECT_EQ(lines->Fields(QStringLiteral("Day")).Type(), int(dbDate));
    lines->Close();

    // Made into a table, with the types the query gives.
    db->Execute(QStringLiteral("Select * Into Copy From Lines Where T5 = 'G2'"));
    EXPECT_EQ(fieldsOf(db->TableDefs().Item(QStringLiteral("Copy"))),
              QStringLiteral("T47 dbText(50), T5 dbText(50), Twice dbDouble(8), Day dbDate(8)"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select * From Copy")), (QStringList{"L1|G2|2|2024-1-2", "L3|G2|8|2024-1-2"}));
    db->Execute(QStringLiteral("Insert Into Copy (T47, Twice) Select T47, Twice From [Dear Lines]"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select Count(*) From Copy")), QStringList{"4"});

    // Changed, the saved query is read as it now is by the same statement.
    const QString dear = QStringLiteral("Select Count(*) From [Dear Lines]");
    EXPECT_EQ(rowsOf(dear), QStringList{"2"});
    QueryDef changed = defs.Item(QStringLiteral("Lines"));
    changed.SQL = QStringLiteral("Select T47, T51 * 10 As Twice From Gui4Tai2Ling2Shou4Dan1Ju4_All");
    defs.Update(changed);
    EXPECT_EQ(rowsOf(dear), QStringList{"6"});

    // A query reading itself through another; a query with parameters read without them.
    defs.Create(QStringLiteral("Round1"), QStringLiteral("Select * From Round2"));
    defs.Create(QStringLiteral("Round2"), QStringLiteral("Select * From Round1"));
    EXPECT_EQ(errorOf([&] { rowsOf(QStringLiteral("Select * From Round1")); }), 3103);
    defs.Create(QStringLiteral("ByCode"), QStringLiteral("PARAMETERS Code Text; Select T47 From Lines Where T47 = Code"));
    EXPECT_EQ(errorOf([&] { rowsOf(QStringLiteral("Select * From ByCode")); }), 3061);
    // An action query is no source of rows, nor is a name that is neither a table nor a query.
    defs.Create(QStringLiteral("Wipe"), QStringLiteral("Delete From Copy"));
    EXPECT_EQ(errorOf([&] { rowsOf(QStringLiteral("Select * From Wipe")); }), 3078);
    EXPECT_EQ(errorOf([&] { rowsOf(QStringLiteral("Select * From Nowhere")); }), 3078);
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("Nowhere")); }), 3078);
}

TEST_F(QueryShapes, MakeTableQueriesMakeNothingWhenTheyFail) {
    db->Execute(QStringLiteral("Insert Into CX00000001 (T5) Values ('kept')"));
    const struct {
        const char* sql;
        int error;
    } cases[] = {
        // the table exists: the engine's number for it, and the table is left as it was
        {"Select T5, T10 Into CX00000001 From Shang1Pin3", 3010},
        {"Select T5 Into cx00000001 From Shang1Pin3", 3010},
        {"Select T5 Into CX00000009 From Nowhere", 3078},
        // two fields of one name
        {"Select T5, T5 Into CX00000009 From Shang1Pin3", 3191},
        // a row fails once the table is made: the table goes too
        {"Select T5 Into CX00000009 From Shang1Pin3 Where CLng(T10) > 0", 13},
        // a table in another file is not made here
        {"Select T5 Into CX00000009 In 'other.mdb' From Shang1Pin3", 3075},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { db->Execute(QString::fromUtf8(c.sql)); }), c.error) << c.sql;
    // An action query gives no rows to open.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("Select T5 Into CX00000009 From Shang1Pin3"), dbOpenSnapshot); }),
              3219);
    EXPECT_FALSE(db->TableDefs().Exists(QStringLiteral("CX00000009")));
    EXPECT_EQ(rowsOf(QStringLiteral("Select T5 From CX00000001")), QStringList{"kept"});

    // The table and its rows go together: undone with the caller's transaction, and made again after.
    const QString make = QStringLiteral("Select T5 Into CX00000009 From Shang1Pin3 Where T5 <> ?");
    {
        Transaction t(*db);
        db->Execute(make, 0, {QStringLiteral("G4")});
        EXPECT_EQ(db->RecordsAffected(), 3);
    }
    EXPECT_FALSE(db->TableDefs().Exists(QStringLiteral("CX00000009")));
    db->Execute(make, 0, {QStringLiteral("G4")});
    EXPECT_EQ(rowsOf(QStringLiteral("Select T5 From CX00000009")), (QStringList{"G1", "G2", "G3"}));
}

TEST_F(QueryShapes, CrosstabsHaveAColumnPerPivotValue) {
    // A line without goods code, for the column of Null.
    db->Execute(QStringLiteral("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T51, T14) Values ('L2', Null, 1, 1)"));
    const struct {
        const char* sql;
        QStringList rows;  // the field names, then the rows
    } cases[] = {
        // headings sorted; "G1" and "g1" are one column, Null is "<>" and comes first; an empty
        // cell is Null, counted or summed
        {"Transform Sum(T51) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Group By T47 Pivot T5",
         {"T47|<>|G1|G2|G3", "L1|<null>|2|1|<null>", "L2|1|3|<null>|<null>", "L3|<null>|<null>|4|<null>",
          "L4|<null>|1|<null>|<null>", "L9|<null>|<null>|<null>|5"}},
        {"TRANSFORM Count(*) AS N SELECT T47, Count(*) AS Lines FROM Gui4Tai2Ling2Shou4Dan1Ju4_All WHERE T47 < 'L3' "
         "GROUP BY T47 PIVOT T5;",
         {"T47|Lines|<>|G1|G2", "L1|2|<null>|1|1", "L2|2|1|1|<null>"}},
        // an In list: its columns in its order, even without rows, and no others
        {"Transform Sum(T14) Select T47, Sum(T14) As Total From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 <> 'L9' "
         "Group By T47 Pivot T5 In ('g2', 'G1', 'G4')",
         {"T47|Total|g2|G1|G4", "L1|25|5|20|<null>", "L2|31|<null>|30|<null>", "L3|20|20|<null>|<null>",
          "L4|10|<null>|10|<null>"}},
        // numbers sort as numbers; an expression's text heading meets its values as text
        {"Transform Sum(T14) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Group By T47 Pivot T51 * 5",
         {"T47|5|10|15|20|25", "L1|5|20|<null>|<null>|<null>", "L2|1|<null>|30|<null>|<null>",
          "L3|<null>|<null>|<null>|20|<null>", "L4|10|<null>|<null>|<null>|<null>", "L9|<null>|<null>|<null>|<null>|50"}},
        {"Transform Sum(T14) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 = 'L1' Group By T47 "
         "Pivot T51 * 5 In (10, '5', 'x')",
         {"T47|10|5|x", "L1|20|5|<null>"}},
        // negative headings, their values as the pivot gives them
        {"Transform Sum(T14) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 = 'L1' Group By T47 "
         "Pivot T51 * -5 In (-10, -5)",
         {"T47|-10|-5", "L1|20|5"}},
        // dates as the runtime writes them, in time order; Where, Having and Order By as in a select
        {"Transform Sum(Gui4Tai2Ling2Shou4Dan1Ju4_All.T51) Select UCase(Gui4Tai2Ling2Shou4Dan1Ju4_All.T5) As Code From "
         "Gui4Tai2Ling2Shou4Dan1Ju4_All, Gui4Tai2Ling2Shou4Dan1Ju4 Where Gui4Tai2Ling2Shou4Dan1Ju4_All.T47 = "
         "Gui4Tai2Ling2Shou4Dan1Ju4.T47 And T49 >= #5-15-2024# Group By UCase(Gui4Tai2Ling2Shou4Dan1Ju4_All.T5) "
         "Having Sum(Gui4Tai2Ling2Shou4Dan1Ju4_All.T51) > 1 Order By UCase(Gui4Tai2Ling2Shou4Dan1Ju4_All.T5) Desc "
         "Pivot Gui4Tai2Ling2Shou4Dan1Ju4.T49",
         {"Code|2024-5-15 9:00:00|2024-5-15 10:00:00|2024-5-16", "G2|1|<null>|4", "G1|2|3|<null>"}},
        {"Transform First(T5) Select Gui4Tai2Ling2Shou4Dan1Ju4_All.T47 From Gui4Tai2Ling2Shou4Dan1Ju4, "
         "Gui4Tai2Ling2Shou4Dan1Ju4_All Where "
         "Gui4Tai2Ling2Shou4Dan1Ju4_All.T47 = Gui4Tai2Ling2Shou4Dan1Ju4.T47 And T5 = 'G2' Group By "
         "Gui4Tai2Ling2Shou4Dan1Ju4_All.T47 Pivot Gui4Tai2Ling2Shou4Dan1Ju4.T49 In (#5-16-2024#, #1-10-2024#)",
         {"T47|2024-5-16|2024-1-10", "L1|<null>|<null>", "L3|G2|<null>"}},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        QStringList got;
        try {
            auto rs = db->OpenRecordset(sql);
            got = namesAndRows(*rs);
            // Read-only, as every grouped set.
            EXPECT_FALSE(rs->Updatable()) << c.sql;
            rs->MoveFirst();
            EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3027) << c.sql;
        } catch (const DaoError& e) {
            ADD_FAILURE() << c.sql << " raised " << e.number() << " " << e.description().toStdString();
            continue;
        }
        // "G1" or "g1" names the column of both: compared as the engine compares names.
        EXPECT_EQ(got.value(0).compare(c.rows.value(0), Qt::CaseInsensitive), 0) << c.sql << " " << got.value(0).toStdString();
        EXPECT_EQ(got.mid(1), c.rows.mid(1)) << c.sql;
        // It returns rows: not an action.
        EXPECT_EQ(errorOf([&] { db->Execute(sql); }), 3065) << c.sql;
    }
}

TEST_F(QueryShapes, CrosstabsBindTheirValuesAndRefuseWhatJetRefuses) {
    // A value of the statement bound, and a heading that would close its quotes stays data.
    db->Execute(QStringLiteral("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T51, T14) Values ('L5', 'a\"b'']', 1, 1)"));
    auto rs = db->OpenRecordset(QStringLiteral("Transform Sum(T51) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Where "
                                               "T47 >= ? Group By T47 Pivot T5"),
                                dbOpenSnapshot, 0, {QStringLiteral("L4")});
    EXPECT_EQ(namesAndRows(*rs), (QStringList{"T47|a\"b']|G1|G3", "L4|<null>|1|<null>", "L5|1|<null>|<null>",
                                              "L9|<null>|<null>|5"}));
    rs->Requery();
    EXPECT_EQ(rs->Value(QStringLiteral("G1")).toString(), QStringLiteral("1"));
    const struct {
        const char* sql;
        int error;
    } refused[] = {
        {"Transform T51 Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Group By T47 Pivot T5", 3122},
        {"Transform Sum(T51) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Group By T47", 3143},
        {"Transform Sum(T51) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Group By T47 Pivot T5 In ()", 3143},
        {"Transform Sum(T51) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All Group By T47 Pivot T5 In (T47)", 3143},
        {"Transform Sum(T51) Select T47 From Nowhere Group By T47 Pivot T5", 3078},
    };
    for (const auto& r : refused)
        EXPECT_EQ(errorOf([&] { db->OpenRecordset(QString::fromUtf8(r.sql), dbOpenSnapshot); }), r.error) << r.sql;

    // More headings than a set has fields.
    QList<QList<Variant>> many;
    for (int k = 0; k < 255; ++k) many.append({QStringLiteral("L6"), QStringLiteral("X%1").arg(k)});
    db->ExecuteForRows(QStringLiteral("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5) Values %1"), many);
    EXPECT_EQ(errorOf([&] {
                  db->OpenRecordset(QStringLiteral("Transform Count(*) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All "
                                                   "Where T5 Like 'X*' Group By T47 Pivot T5"));
              }),
              3190);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("Transform Count(*) Select T47 From Gui4Tai2Ling2Shou4Dan1Ju4_All "
                                               "Where T5 Like 'X*' And T5 <> 'X7' Group By T47 Pivot T5"))
                  ->FieldCount(),
              255);
}

}  // namespace
