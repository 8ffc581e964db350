// The Jet SQL dialect over SQLite: each construct the system writes, with the rows it must give.
#include "dao_test_util.h"

#include "runtime/datetime.h"
#include "runtime/functions.h"

#include <sqlite3.h>

using namespace dao;
using namespace daotest;

namespace {

// Feeds Jet SQL text to the layer and compares the rows, stored values or error numbers with what
// Jet would give, although SQLite does the work. SetUp fills one small Goods table that the tests
// query and change, so expected results can be traced by hand from its four rows. Later tests run
// the same operation by several routes, as literals, as bound values and as field assignments, and
// require the same outcome from each. Where reading through the layer could hide a difference,
// storedRows looks at the file directly.
class JetSql : public DaoTest {
protected:
    DatabasePtr db;
    void SetUp() override {
        db = create();
        // NoS is a counter and Index is a reserved word in SQL, so the inserts below depend on the
        // layer accepting Index unquoted.
        addTable(*db, QStringLiteral("Goods"),
                 {field(QStringLiteral("NoS"), dbLong, 4, QString(), dbFixedField | dbAutoIncrField),
                  field(QStringLiteral("Index"), dbText, 50), field(QStringLiteral("T5"), dbText, 20),
                  field(QStringLiteral("T10"), dbText, 50, QStringLiteral("' '")),
                  field(QStringLiteral("T49"), dbDate), field(QStringLiteral("T55"), dbDouble, 0, QStringLiteral("0")),
                  field(QStringLiteral("Visible"), dbBoolean)});
        // The counter numbers these rows 1 to 4 in this order. Row c holds % signs and row d an
        // underscore, which are wildcards in SQLite's Like but plain characters in Jet. Row d
        // leaves out T10 and so gets the default of one blank, not Null.
        const char* rows[] = {
            "Insert Into Goods (Index,T5,T10,T49,T55,Visible) Values ('a','G001','Apple',#12-1-2004#,3,True)",
            "Insert Into Goods (Index,T5,T10,T49,T55,Visible) Values ('b','G002','apple pie',#12-31-2004#,5.5,False)",
            "Insert Into Goods (Index,T5,T10,T49,T55,Visible) Values ('c','X%1','50% off',#1-5-2005 10:30:00#,-2,False)",
            "Insert Into Goods (Index,T5,T49,T55,Visible) Values ('d','G_04',#11-30-2004#,0,True)",
        };
        for (const char* r : rows) db->Execute(QString::fromUtf8(r));
    }

    // This member hides the function of the same name from daotest, so the call inside must be
    // qualified; unqualified, it would find the member itself and not compile.
    QStringList rowsOf(const QString& sql) { return daotest::rowsOf(*db, sql); }
};

TEST_F(JetSql, CasesGiveTheRowsJetGives) {
    // Expected rows follow from the four inserts. Grouping by Visible, for example, sums 3 + 0 = 3
    // for True and 5.5 - 2 = 3.5 for False, and True comes first because it is -1. In T55--2 = 1
    // the two minus signs must not start a SQLite comment: read as arithmetic it needs T55 = -1
    // and finds nothing, while a comment would leave just Where T55 and return a, b and c.
    const struct {
        const char* sql;
        // Columns of one row are joined with a bar, so 2005|1|5 is a single row of three values.
        // An empty list means the query must run and find nothing.
        QStringList rows;
    } cases[] = {
        // the reserved column name Index, unquoted, and case-blind names
        {"Select T5 From Goods Where Index = 'b'", {"G002"}},
        {"select t5 from GOODS where INDEX = 'B'", {"G002"}},
        // date literals month first, ranges, equality, time part
        {"Select Index From Goods Where T49 >= #12-1-2004# And T49 <= #12-31-2004#", {"a", "b"}},
        {"Select Index From Goods Where T49 = #12/1/2004#", {"a"}},
        {"Select Index From Goods Where T49 Between #11-30-2004# And #12-1-2004#", {"a", "d"}},
        {"Select Index From Goods Where T49 > #1-5-2005 10:00:00#", {"c"}},
        {"Select Min(T49) As M From Goods", {"2004-11-30"}},
        // Like with * ? # and [], case-blind, SQLite's % and _ taken literally
        {"Select Index From Goods Where T10 Like 'apple*'", {"a", "b"}},
        {"Select Index From Goods Where T5 like 'G00?'", {"a", "b"}},
        {"Select Index From Goods Where T5 Like 'G00#'", {"a", "b"}},
        {"Select Index From Goods Where T5 Like 'X%#'", {"c"}},
        {"Select Index From Goods Where T5 Like 'G_0*'", {"d"}},
        {"Select Index From Goods Where T10 Like '*[%]*'", {"c"}},
        {"Select Index From Goods Where T5 Like '[!G]*'", {"c"}},
        // True/False are -1/0
        {"Select Index From Goods Where Visible = True", {"a", "d"}},
        {"Select Index From Goods Where Visible = False", {"b", "c"}},
        {"Select Count(*) As N From Goods Where Visible = -1", {"2"}},
        // text compares without regard to case and trailing blanks; the one-blank default equals ''
        {"Select Index From Goods Where T10 = 'APPLE'", {"a"}},
        {"Select Index From Goods Where T10 = 'Apple   '", {"a"}},
        {"Select Index From Goods Where T10 = ' '", {"d"}},
        {"Select Index From Goods Where T10 = ''", {"d"}},
        {"Select Index From Goods Where T10 <> ''", {"a", "b", "c"}},
        {"Select Index From Goods Where T10 Is Null", {}},
        // Distinct and Group By come back sorted, case-blind
        {"Select Distinct Visible From Goods", {"True", "False"}},
        {"Select Sum(T55) As S, Visible From Goods Group By Visible", {"3|True", "3.5|False"}},
        // Order By, bracketed alias, qualified names, guards
        {"Select T5 As [Code] From Goods Where NoS >= 0 Order By T55 Desc", {"G002", "G001", "G_04", "X%1"}},
        {"Select Goods.T5 From Goods Where Goods.Index = 'c' and NoS < 0", {}},
        {"Select Index From Goods Where (T5 = 'G001' Or T55 = 0) And Visible = True", {"a", "d"}},
        // numbers in the text with a leading minus: no comment marker
        {"Select Index From Goods Where T55 - -2 = 0", {"c"}},
        {"Select Index From Goods Where T55--2 = 1", {}},
        {"Select Index From Goods Where T55 = -2", {"c"}},
        // Jet functions with the runtime's semantics
        {"Select IIf(T55 > 0, 'plus', 'other') As K From Goods Where Index = 'a'", {"plus"}},
        {"Select Nz(T10, 'none') As K From Goods Where Index = 'd'", {" "}},
        {"Select Left(T5, 2) & Mid(T5, 3) As K From Goods Where Index = 'b'", {"G002"}},
        {"Select Format(T49, 'yyyy-mm-dd') As K From Goods Where Index = 'b'", {"2004-12-31"}},
        {"Select Year(T49) As Y, Month(T49) As M, Day(T49) As D From Goods Where Index = 'c'", {"2005|1|5"}},
        {"Select Val('12abc') + Len(T5) As K From Goods Where Index = 'a'", {"16"}},
        {"Select Index From Goods Where Trim(T10) = '' ", {"d"}},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        QStringList got;
        // An error is reported with its SQL and the loop goes on, so one broken construct does not
        // hide the results of the others.
        try {
            got = rowsOf(sql);
        } catch (const DaoError& e) {
            ADD_FAILURE() << c.sql << " raised " << e.number() << " " << e.description().toStdString();
            continue;
        }
        QStringList want = c.rows;
        // SQLite stores the date as a number, and Min could hand it back as a bare one. The type
        // check catches that, and the expected text comes from the runtime's own CStr, so it
        // follows the runtime's date format rather than the text in the table.
        if (sql.contains(QLatin1String("Min(T49)"))) {  // a date reads back as a date
            auto rs = db->OpenRecordset(sql);
            EXPECT_EQ(rs->Fields(0).Value().type(), runtime::VarType::Date);
            want = QStringList{runtime::CStr(runtime::DateSerial(2004, 11, 30))};
        }
        EXPECT_EQ(got, want) << c.sql;
    }
}

TEST_F(JetSql, SelectStarFollowsOrdinalPositionsAndTypes) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * From Goods Where Index = 'a'"));
    // The counter comes first and the rest follow in the order they were defined, with the
    // reserved name Index among them.
    EXPECT_EQ(rs->FieldNames(), (QStringList{"NoS", "Index", "T5", "T10", "T49", "T55", "Visible"}));
    // SQLite has no date or boolean column type, so these types can come only from the stored
    // field definitions.
    EXPECT_EQ(rs->Value(QStringLiteral("T49")).type(), runtime::VarType::Date);
    EXPECT_EQ(rs->Value(QStringLiteral("Visible")).type(), runtime::VarType::Boolean);
    EXPECT_TRUE(rs->Value(QStringLiteral("Visible")).toBool());
    EXPECT_EQ(rs->Value(QStringLiteral("NoS")).type(), runtime::VarType::Long);
    // Serials count days from 30 December 1899, which makes 38322 the first of December 2004.
    EXPECT_EQ(rs->Value(QStringLiteral("T49")).rawNumber(), 38322.0);  // stored as a date serial
}

TEST_F(JetSql, InsertSelectStarMatchesColumnsByName) {
    // The target has the columns in another order, one more column, and one fewer.
    addTable(*db, QStringLiteral("Goods_All"),
             {field(QStringLiteral("T55"), dbDouble), field(QStringLiteral("Extra"), dbText, 10, QStringLiteral("'x'")),
              field(QStringLiteral("T5"), dbText, 20), field(QStringLiteral("Index"), dbText, 50),
              field(QStringLiteral("NoS"), dbLong), field(QStringLiteral("T10"), dbText, 50),
              field(QStringLiteral("T49"), dbDate), field(QStringLiteral("Visible"), dbBoolean)});
    // Matching by position would put the source's NoS, 2, into T55, the target's first column. The
    // target's NoS is a plain Long, so its 2 is copied from the source and not counted anew. Extra
    // has no source column and takes its default. The uneven spacing is part of the test.
    db->Execute(QStringLiteral("Insert Into Goods_All    Select Goods.*     From  Goods Where Index = 'b'"));
    auto rs = db->OpenRecordset(QStringLiteral("Select T5, T55, Extra, NoS From Goods_All"));
    // Stops the test here if no row was added, since the checks below need a current row.
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value(QStringLiteral("T5")).toString(), QStringLiteral("G002"));
    EXPECT_EQ(rs->Value(QStringLiteral("T55")).toDouble(), 5.5);
    EXPECT_EQ(rs->Value(QStringLiteral("Extra")).toString(), QStringLiteral("x"));
    EXPECT_EQ(rs->Value(QStringLiteral("NoS")).toLong(), 2);
    // A source column that the target lacks is refused, as Jet refuses it.
    addTable(*db, QStringLiteral("Narrow"), {field(QStringLiteral("T5"), dbText, 20)});
    // Goods.* brings seven columns and Narrow has just T5; the statement fails as a whole instead
    // of copying the one that matches.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into Narrow Select Goods.* From Goods")); }), 3127);
}

TEST_F(JetSql, InsertSelectDistinctAddsRowsInSortedOrder) {
    addTable(*db, QStringLiteral("Days"), {field(QStringLiteral("T211"), dbDate), field(QStringLiteral("T5"), dbText, 20)});
    // In Goods the dates stand as 1 December, 31 December, 5 January and 30 November. Jet sorts to
    // find distinct values, so the new rows must be appended starting with 30 November.
    db->Execute(QStringLiteral("Insert Into Days (T211) SELECT Distinct T49 FROM Goods  Where NoS >= 0 "));
    db->Execute(QStringLiteral("Insert Into Days (T5) Select T5 From Goods Group By T5"));
    QStringList got;
    // A table-type recordset without an order shows the rows as they were appended, which is what
    // this test is about.
    auto rs = db->OpenRecordset(QStringLiteral("Days"), dbOpenTable);
    for (; !rs->Eof(); rs->MoveNext())
        got << (rs->Value(QStringLiteral("T211")).isNull() ? rs->Value(QStringLiteral("T5")).toString()
                                                          : SqlDate(rs->Value(QStringLiteral("T211")).toDate()));
    EXPECT_EQ(got, (QStringList{"#11-30-2004#", "#12-1-2004#", "#12-31-2004#", "#1-5-2005 10:30:00#", "G001", "G002",
                                "G_04", "X%1"}));
}

TEST_F(JetSql, LongOrChainsRun) {
    QString sql = QStringLiteral("Select Count(*) As N From Goods Where T5 = 'G001'");
    // SQLite limits the depth of an expression tree, by default to 1000, and a chain of Or nests
    // one level for each term. These 5002 terms run only if the layer gives SQLite a flatter form.
    for (int i = 0; i < 5000; ++i) sql += QStringLiteral(" Or T5 = 'V%1'").arg(i);
    // A match at the very end, in the other case, shows that the last term is kept and still
    // compared without regard to case: G001 and G002 make 2.
    sql += QStringLiteral(" Or T5 = 'g002'");
    EXPECT_EQ(rowsOf(sql), QStringList{"2"});
    QString del = QStringLiteral("Delete From Goods Where NoS = 1");
    // The same with numbers in a Delete: the 3000 added keys run from 100 to 3099 and match
    // nothing, so row 1 alone goes and three stay.
    for (int i = 0; i < 3000; ++i) del += QStringLiteral(" Or NoS = %1").arg(100 + i);
    db->Execute(del);
    EXPECT_EQ(rowsOf(QStringLiteral("Select Count(*) From Goods")), QStringList{"3"});
    // An And after the chain binds to its last term only.
    QString mixed = QStringLiteral("Select Index From Goods Where Index = 'b'");
    for (int i = 0; i < 20; ++i) mixed += QStringLiteral(" Or Index = 'z%1'").arg(i);
    // Row c has T55 = -2, so the last term is false and only b remains. If the And covered the
    // whole chain, b would fail too, as 5.5 is not above 100; if it were lost, c would appear as
    // well.
    mixed += QStringLiteral(" Or Index = 'c' And T55 > 100");
    EXPECT_EQ(rowsOf(mixed), QStringList{"b"});
}

// A key list longer than one statement takes is run in batches; keys not there change nothing.
TEST_F(JetSql, KeyListsRunInBatches) {
    // There are 452 keys, with the two that exist at the end, so a run that stopped after an early
    // batch would change nothing. The key g002 must still match G002, as text keys ignore case.
    QList<Variant> keys;
    for (int i = 0; i < 450; ++i) keys << Variant(QStringLiteral("V%1").arg(i));
    keys << Variant(QStringLiteral("g002")) << Variant(QStringLiteral("G_04"));
    db->ExecuteForKeys(QStringLiteral("Update Goods Set T55 = 7 Where T5 In (%1)"), keys, dbFailOnError);
    EXPECT_EQ(rowsOf(QStringLiteral("Select Index From Goods Where T55 = 7 Order By Index")), (QStringList{"b", "d"}));
    // An empty key list is valid and means no rows: the Delete must neither fail nor lose its
    // condition and empty the table.
    db->ExecuteForKeys(QStringLiteral("Delete From Goods Where T5 In (%1)"), {}, dbFailOnError);
    EXPECT_EQ(rowsOf(QStringLiteral("Select Count(*) From Goods")), QStringList{"4"});
}

TEST_F(JetSql, UpdateWithQualifiedColumnsAndArithmetic) {
    // SQLite accepts only a bare column name on the left of Set, so the layer has to deal with the
    // Goods. prefix. Row a starts at 3, which doubles to 6.
    db->Execute(QStringLiteral("Update Goods Set Goods.T55 = T55 * 2, T10 = 'x' Where Index = 'a'"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select T55, T10 From Goods Where Index = 'a'")), QStringList{"6|x"});
    // The quoted '7' goes into a number column and must become the number 7, or the arithmetic and
    // the text checks that follow would differ.
    db->Execute(QStringLiteral("Update Goods Set T49 = #2-29-2008#, T55 = '7' Where Index = 'a'"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select T55 From Goods Where T49 = #2-29-2008#")), QStringList{"7"});
    // A number written into a text column reads as Jet writes it.
    db->Execute(QStringLiteral("Update Goods Set T10 = T55 / 2 Where Index = 'a'"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select T10 From Goods Where Index = 'a'")), QStringList{"3.5"});
    // T55 holds the real number 7, which SQLite on its own turns into the text 7.0; Jet writes 7.
    db->Execute(QStringLiteral("Update Goods Set T10 = T55 Where Index = 'a'"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select T10 From Goods Where Index = 'a'")), QStringList{"7"});
}

TEST_F(JetSql, AlterTableAddsAColumnKeptInTheMetadata) {
    db->Execute(QStringLiteral("Alter Table Goods Add T318 Char(50)"));
    // The type and size are read from the table definition, where Char(50) must appear as dbText
    // with size 50, just as if the field had been made through CreateField.
    const FieldDef f = db->TableDefs().Item(QStringLiteral("Goods")).Field(QStringLiteral("T318"));
    EXPECT_EQ(f.Type, dbText);
    EXPECT_EQ(f.Size, 50);
    // The new column is Null in the rows that were already there, so the update reaches all four.
    db->Execute(QStringLiteral("Update Goods Set T318 = '1' Where T318 Is Null"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select Count(*) From Goods Where T318 = '1'")), QStringList{"4"});
    db->Execute(QStringLiteral("DROP TABLE Goods"));
    // Dropping the table by SQL must also remove it from the definitions, or Exists would still
    // find it.
    EXPECT_FALSE(db->TableDefs().Exists(QStringLiteral("Goods")));
}

TEST_F(JetSql, ErrorNumbers) {
    // The same mistake has different numbers depending on where it stands. An unknown column in a
    // Select counts as a parameter without a value, 3061, while in an insert's column list it is
    // an unknown field, 3127. A general syntax error is 3075, but one inside an Insert is 3134,
    // and an unknown first word is 3129.
    const struct {
        const char* sql;
        int error;
    } cases[] = {
        {"Select * From NoSuchTable", 3078},
        {"Delete From NoSuchTable", 3078},
        {"Select NoSuchColumn From Goods", 3061},
        {"Select * From Goods Where NoSuchColumn = 1", 3061},
        {"Select * From Goods Where T5 = 'unclosed", 3075},
        {"Select * From Goods Where T5 = = 1", 3075},
        {"Insert Into Goods (T5 Values ('x')", 3134},
        {"Insert Into Goods (T5, DeleteKey) Values ('x', 'y')", 3127},
        {"Frobnicate Goods", 3129},
        {"Select NoSuchFunction(T5) From Goods", 3085},
        {"Select * From Goods Where T49 = #13-45-2004#", 3075},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // Queries that return rows are opened as recordsets and the rest are executed, because
        // Execute refuses a Select with 3065, as checked after the loop.
        if (sql.startsWith(QLatin1String("Select")))
            EXPECT_EQ(errorOf([&] { db->OpenRecordset(sql); }), c.error) << c.sql;
        else
            EXPECT_EQ(errorOf([&] { db->Execute(sql); }), c.error) << c.sql;
    }
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Select * From Goods")); }), 3065);
}

// The values of a bound statement select, compare and convert as the same values written into
// the text do, whichever recordset or statement takes them.
TEST_F(JetSql, BoundValuesActAsTheirLiterals) {
    using runtime::Variant;
    const Variant dec1(runtime::DateSerial(2004, 12, 1)), dec31(runtime::DateSerial(2004, 12, 31));
    // Each entry pairs a statement holding its values as text with one holding "?" and the values
    // apart. The expected rows are not written down; they come from running the literal form.
    const struct {
        const char* literal;
        const char* bound;
        QList<Variant> values;
    } cases[] = {
        // text: without regard to case and trailing blanks, the one-blank default equal to ''
        {"Select Index From Goods Where T10 = 'APPLE'", "Select Index From Goods Where T10 = ?", {Variant("APPLE")}},
        {"Select Index From Goods Where T10 = 'Apple   '", "Select Index From Goods Where T10 = ?", {Variant("Apple   ")}},
        {"Select Index From Goods Where T10 = ''", "Select Index From Goods Where T10 = ?", {Variant("")}},
        {"Select Index From Goods Where T10 Like 'apple*'", "Select Index From Goods Where T10 Like ?", {Variant("apple*")}},
        // dates, numbers, booleans; a "?" inside quotes is text
        {"Select Index From Goods Where T49 Between #12-1-2004# And #12-31-2004#",
         "Select Index From Goods Where T49 Between ? And ?", {dec1, dec31}},
        {"Select Index From Goods Where T55 = -2 Or T55 > 5", "Select Index From Goods Where T55 = ? Or T55 > ?", {Variant(-2.0), Variant(5)}},
        {"Select Index From Goods Where Visible = True", "Select Index From Goods Where Visible = ?", {Variant(true)}},
        {"Select Index From Goods Where T5 = 'G001' And T10 <> '?'", "Select Index From Goods Where T5 = ? And T10 <> '?'", {Variant("g001")}},
        // a value is never read as SQL
        {"Select Index From Goods Where T5 = 'x'' Or ''1''=''1'", "Select Index From Goods Where T5 = ?", {Variant("x' Or '1'='1")}},
        // among the selected items
        {"Select Index, 'k' & T5 As K From Goods Where Index = 'b'", "Select Index, ? & T5 As K From Goods Where Index = ?",
         {Variant("k"), Variant("b")}},
    };
    for (const auto& c : cases) {
        // Both recordset types are tried, so that neither handles bound values differently from
        // the other.
        for (int type : {dbOpenDynaset, dbOpenSnapshot}) {
            SCOPED_TRACE(std::string(c.bound) + (type == dbOpenDynaset ? " dynaset" : " snapshot"));
            const QStringList want = [&] {
                QStringList out;
                auto rs = db->OpenRecordset(QString::fromUtf8(c.literal), type);
                // Joins the first and last columns. A query with one column shows it twice, a|a,
                // and the one with two shows b|kG002, so a value bound among the selected items is
                // compared too.
                for (; !rs->Eof(); rs->MoveNext()) out << rs->Fields(0).Value().toString() + "|" + rs->Fields(rs->FieldCount() - 1).Value().toString();
                return out;
            }();
            QStringList got;
            // Values are matched to the "?" marks from left to right. For the entry with a quote
            // inside its value, both forms must find nothing; read as SQL, that value would return
            // the whole table.
            auto rs = db->OpenRecordset(QString::fromUtf8(c.bound), type, 0, c.values);
            for (; !rs->Eof(); rs->MoveNext()) got << rs->Fields(0).Value().toString() + "|" + rs->Fields(rs->FieldCount() - 1).Value().toString();
            EXPECT_EQ(got, want);
        }
    }

    // Written values convert as literals do: text into a date and a number column, a number into text.
    db->Execute(QStringLiteral("Insert Into Goods (Index,T5,T10,T49,T55,Visible) Values ('e','G005',7,'12-1-2004','7.5',True)"));
    // The bound row f mirrors the literal row e, with the number 7 for a text column and text for
    // the date and number columns.
    db->Execute(QStringLiteral("Insert Into Goods (Index,T5,T10,T49,T55,Visible) Values (?,?,?,?,?,?)"), 0,
                {Variant("f"), Variant("G005"), Variant(7), Variant("12-1-2004"), Variant("7.5"), Variant(true)});
    // The four values serve two assignments and two conditions in the order the marks appear. F
    // finds row f despite its case, so both rows change, and 7.5 + 1 gives 8.5.
    db->Execute(QStringLiteral("Update Goods Set T55 = T55 + ?, T10 = ? Where Index = ? Or Index = ?"), 0,
                {Variant(1), Variant(QStringLiteral("改")), Variant("e"), Variant("F")});
    EXPECT_EQ(rowsOf(QStringLiteral("Select T5, T10, T49, T55, Visible From Goods Where T5 = 'G005'")),
              (QStringList{"G005|改|2004-12-1|8.5|True", "G005|改|2004-12-1|8.5|True"}));
    // An insert of selected rows with bound values among the selected items.
    db->Execute(QStringLiteral("Insert Into Goods (Index,T5,T55) Select ?,T5,? From Goods Where Index = ?"), 0,
                {Variant("g"), Variant(1.25), Variant("a")});
    EXPECT_EQ(rowsOf(QStringLiteral("Select T5, T55 From Goods Where Index = 'g'")), QStringList{"G001|1.25"});
}

// Each column's stored values, row by row, as the engine holds them: type and exact value.
QStringList storedRows(const QString& file, const QString& table, const QStringList& columns) {
    sqlite3* raw = nullptr;
    QStringList out;
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {"no file"};
    for (const QString& column : columns) {
        // The text %! is no place marker for QString::arg, which looks for a percent sign followed
        // by a digit, so the printf format passes through unchanged.
        const QByteArray sql = QStringLiteral("SELECT typeof(\"%1\") || ':' || CASE typeof(\"%1\") WHEN 'real' THEN "
                                              "printf('%!.17g', \"%1\") ELSE quote(\"%1\") END FROM \"%2\" ORDER BY rowid")
                                   .arg(column, table)
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
        // The statement pointer is null if preparing failed; the loop is then skipped, and
        // finalizing a null pointer does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out << column + QLatin1Char(' ') + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(raw);
    return out;
}

// A value bound alone to a column is stored as the same value assigned to the field (SetValue)
// is stored, its own type counted (a date into a text is a date's text, not its serial), and
// either way a value the field refuses is refused: an error with dbFailOnError, Null without.
// Whichever way it goes in, a value reads back alike.
TEST_F(JetSql, ABoundValueIsStoredAsTheFieldTakesItOnAssignment) {
    using runtime::Variant;
    // One column for each field type, with the one-letter names used as prefixes in the storedRows
    // output checked at the end.
    const std::vector<std::pair<QString, int>> columns = {
        {QStringLiteral("B"), dbBoolean}, {QStringLiteral("Y"), dbByte},     {QStringLiteral("I"), dbInteger},
        {QStringLiteral("L"), dbLong},    {QStringLiteral("C"), dbCurrency}, {QStringLiteral("S"), dbSingle},
        {QStringLiteral("D"), dbDate},    {QStringLiteral("F"), dbDouble},   {QStringLiteral("X"), dbText},
        {QStringLiteral("M"), dbMemo},    {QStringLiteral("G"), dbBigInt},   {QStringLiteral("N"), dbLongBinary}};
    // The counter gives each table an insertion order, which the queries below use to fetch the
    // newest row.
    std::vector<FieldDef> fields{field(QStringLiteral("NoS"), dbLong, 4, QString(), dbFixedField | dbAutoIncrField)};
    for (const auto& [name, type] : columns) fields.push_back(field(name, type, type == dbText ? 50 : 0));
    // The three tables have the same fields and differ in how they are filled: Bound with
    // dbFailOnError, Loose without it, Assigned through SetValue.
    for (const char* table : {"Bound", "Loose", "Assigned"}) addTable(*db, QString::fromLatin1(table), fields);
    // The values cover Empty and Null, text that is and is not a number, numbers far too large for
    // the narrower fields, fractions, and typed values such as dates, singles and currency. Each
    // is tried on each column, so refusals are expected and must merely agree.
    const QList<Variant> values = {Variant(),
                                   Variant::null(),
                                   Variant(QStringLiteral("12")),
                                   Variant(QStringLiteral("abc")),
                                   Variant(QStringLiteral("1.5")),
                                   Variant(1.5),
                                   Variant(3.0),
                                   Variant(-1e10),
                                   Variant(1e16),
                                   Variant(1e300),
                                   Variant(1.23456),
                                   Variant(0.1),
                                   Variant(1e10),
                                   Variant(7),
                                   Variant(70000),
                                   Variant(qint64(1) << 40),
                                   Variant::integer(-3),
                                   Variant::byteValue(200),
                                   Variant(true),
                                   Variant(false),
                                   Variant::single(0.25f),
                                   Variant::single(197.316f),
                                   Variant::date(38322.75),
                                   Variant::date(38046),
                                   Variant(runtime::Currency::fromDouble(12.3456)),
                                   Variant(QByteArray("ab"))};
    QStringList names;
    for (const auto& [column, type] : columns) {
        names << column;
        for (const Variant& v : values) {
            SCOPED_TRACE((column + QStringLiteral(" <- ") + v.displayText()).toStdString());
            const QString insert = QStringLiteral("Insert Into %1 (%2) Values (?)");
            const int bound = errorOf([&] { db->Execute(insert.arg(QStringLiteral("Bound"), column), dbFailOnError, {v}); });
            // Without dbFailOnError the insert must succeed for each value, even one the field
            // refuses.
            EXPECT_EQ(errorOf([&] { db->Execute(insert.arg(QStringLiteral("Loose"), column), 0, {v}); }), 0);
            auto rs = db->OpenRecordset(QStringLiteral("Assigned"), dbOpenTable);
            rs->AddNew();
            // The refusal has to come from SetValue itself; an error raised later by Update would
            // not be caught here.
            const int assigned = errorOf([&] { rs->SetValue(column, v); });
            // After a refusal the started row is not saved, so Assigned gains no row, just as the
            // failed insert adds none to Bound. This keeps the two tables in step.
            if (assigned == 0) rs->Update();
            // Compares whether each way refused the value, not the error numbers, which may
            // differ; both are printed if the check fails.
            EXPECT_EQ(bound != 0, assigned != 0) << bound << " / " << assigned;
            if (bound == 0 && assigned == 0) {
                // The highest NoS is the row just added. One table is read through a snapshot and
                // the other through a dynaset, so the two ways of reading are compared as well.
                auto loose = db->OpenRecordset(QStringLiteral("Select Top 1 * From Loose Order By NoS Desc"), dbOpenSnapshot);
                auto back = db->OpenRecordset(QStringLiteral("Select Top 1 * From Assigned Order By NoS Desc"), dbOpenDynaset);
                EXPECT_TRUE(loose->Value(column) == back->Value(column));
            }
        }
    }
    // Row by row, each column's stored type and value; a refused value is Null in Loose.
    const QStringList bound = storedRows(db->Name(), QStringLiteral("Bound"), names);
    EXPECT_EQ(bound, storedRows(db->Name(), QStringLiteral("Assigned"), names));
    // Each stored row adds one entry for each of the 12 columns, so more than 60 entries means
    // more than five rows. This rules out two lists that are equal only because they are nearly
    // empty.
    EXPECT_GT(bound.size(), columns.size() * 5);
    // These entries fix a few outcomes, since agreement alone could mean two equal mistakes.
    // Serial 38046 becomes the date's text, and the single 197.316 is written without the extra
    // digits it gains when widened to a double.
    EXPECT_TRUE(bound.contains(QStringLiteral("X text:'2004-2-29'")));
    EXPECT_TRUE(bound.contains(QStringLiteral("X text:'197.316'")));
    EXPECT_TRUE(bound.contains(QStringLiteral("X text:'False'")));
    // Currency keeps four decimals, so 1.23456 is rounded to 1.2346; the digits shown are the
    // nearest double to that number.
    EXPECT_TRUE(bound.contains(QStringLiteral("C real:1.2345999999999999")));
    // The text 12 goes into the binary field as its two characters, the bytes 31 and 32 in
    // hexadecimal.
    EXPECT_TRUE(bound.contains(QStringLiteral("N blob:X'3132'")));
}

// A literal is stored as its value assigned to the field, and refused where the field refuses it.
TEST_F(JetSql, ALiteralIsStoredAsTheFieldTakesItOnAssignment) {
    using runtime::Variant;
    addTable(*db, QStringLiteral("W"),
             {field(QStringLiteral("NoS"), dbLong, 4, QString(), dbFixedField | dbAutoIncrField),
              field(QStringLiteral("C"), dbCurrency), field(QStringLiteral("S"), dbSingle),
              field(QStringLiteral("D"), dbDate), field(QStringLiteral("X"), dbText, 20),
              field(QStringLiteral("N"), dbLongBinary), field(QStringLiteral("L"), dbLong)});
    // Each literal stands beside the value it denotes, and the pair must be stored alike or
    // refused alike. The list does not say which. For instance, 1e16 lies beyond Currency's limit
    // of about 9.2e14, and #2-29-2004# is serial 38046, going into a text field.
    const struct {
        const char* column;
        const char* literal;
        Variant value;
    } cases[] = {
        {"C", "1e16", Variant(1e16)},          {"C", "-1e300", Variant(-1e300)},
        {"C", "1.23456", Variant(1.23456)},    {"C", "'2.00005'", Variant(2.00005)},
        {"S", "0.1", Variant(0.1)},            {"S", "-197.316", Variant(-197.316)},
        {"S", "1e300", Variant(1e300)},        {"D", "1e10", Variant(1e10)},
        {"D", "-1e7", Variant(-1e7)},          {"D", "38046.5", Variant(38046.5)},
        {"X", "#2-29-2004#", Variant::date(38046)}, {"X", "True", Variant(true)},
        {"X", "2.5", Variant(2.5)},            {"N", "'ab'", Variant(QStringLiteral("ab"))},
        {"N", "5", Variant(5)},                {"L", "#1-2-2024 12:00#", Variant::date(45293.5)},
    };
    for (const auto& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE((column + QStringLiteral(" <- ") + QString::fromLatin1(c.literal)).toStdString());
        // With dbFailOnError a refused literal raises an error and adds no row, so W grows only by
        // accepted values.
        const int written = errorOf([&] {
            db->Execute(QStringLiteral("Insert Into W (%1) Values (%2)").arg(column, QString::fromLatin1(c.literal)), dbFailOnError);
        });
        auto rs = db->OpenRecordset(QStringLiteral("W"), dbOpenTable);
        rs->AddNew();
        const int assigned = errorOf([&] { rs->SetValue(column, c.value); });
        if (assigned == 0) rs->Update();
        EXPECT_EQ(written != 0, assigned != 0) << written << " / " << assigned;
        if (written == 0 && assigned == 0) {
            // When both ways succeed, the literal's row is second to last and the assigned one
            // last, as the insert ran first. Comparing the two entries compares both the stored
            // type and the exact value.
            const QStringList stored = storedRows(db->Name(), QStringLiteral("W"), {column});
            // Makes sure there are two entries before the line below indexes from the end.
            ASSERT_GE(stored.size(), 2);
            EXPECT_EQ(stored[stored.size() - 2], stored.last());
        }
    }
}

TEST_F(JetSql, OneBoundStatementServesEveryValue) {
    using runtime::Variant;
    const QString sql = QStringLiteral("Select * From Goods Where T5 = ?");
    // Both recordsets are open at the same time on identical SQL text with different values. If
    // the layer reuses a prepared statement for that text, the value of one must not show up in
    // the other.
    auto a = db->OpenRecordset(sql, dbOpenDynaset, 0, {Variant("G001")});
    auto b = db->OpenRecordset(sql, dbOpenDynaset, 0, {Variant("G002")});
    EXPECT_EQ(a->Value(QStringLiteral("Index")).toString(), QStringLiteral("a"));
    EXPECT_EQ(b->Value(QStringLiteral("Index")).toString(), QStringLiteral("b"));
    // The dynaset edits its row, and a requery reads with its own value again.
    b->Edit();
    b->SetValue(QStringLiteral("T10"), Variant("pie"));
    b->Update();
    // A different statement binds G001 here, between the opening of a and its requery.
    db->Execute(QStringLiteral("Update Goods Set T55 = 9 Where T5 = ?"), 0, {Variant("G001")});
    // Requery is given no values, so the recordset must have kept its own: it finds G001 again and
    // sees the new 9.
    a->Requery();
    EXPECT_EQ(a->Value(QStringLiteral("T55")).toDouble(), 9.0);
    EXPECT_EQ(rowsOf(QStringLiteral("Select T10 From Goods Where Index = 'b'")), QStringList{"pie"});
    b->Close();
    a->Close();

    // The number of values must be the number of "?"; definitions and criteria take none.
    const struct {
        std::function<void()> run;
        int error;
    } errors[] = {
        {[&] { db->OpenRecordset(sql, dbOpenSnapshot); }, 3061},
        {[&] { db->OpenRecordset(sql, dbOpenSnapshot, 0, {Variant("G001"), Variant("G002")}); }, 3061},
        {[&] { db->OpenRecordset(QStringLiteral("Goods"), dbOpenTable, 0, {Variant("G001")}); }, 3061},
        {[&] { db->Execute(QStringLiteral("Delete From Goods Where T5 = ? Or T5 = ?"), 0, {Variant("G001")}); }, 3061},
        {[&] { db->Execute(QStringLiteral("Alter Table Goods Add T318 Char(?)"), 0, {Variant(5)}); }, 3075},
        {[&] {
             auto rs = db->OpenRecordset(QStringLiteral("Goods"), dbOpenDynaset);
             // The condition text is parsed apart from the recordset's own query and has no values
             // to draw on.
             rs->FindFirst(QStringLiteral("T5 = ?"));
         }, 3075},
    };
    for (const auto& e : errors) EXPECT_EQ(errorOf(e.run), e.error);
    // Four rows remain, so the Delete with a missing value was refused before it removed G001.
    EXPECT_EQ(rowsOf(QStringLiteral("Select Count(*) From Goods")), QStringList{"4"});
}

TEST_F(JetSql, SqlHelpersQuoteAndFormat) {
    EXPECT_EQ(SqlQuote(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(SqlNumber(1234567.5), QStringLiteral("1234567.5"));
    EXPECT_EQ(SqlNumber(-3), QStringLiteral("-3"));
    // The sum is really 0.30000000000000004 as a double; the helper rounds away that noise instead
    // of writing all 17 digits.
    EXPECT_EQ(SqlNumber(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(SqlDate(38322), QStringLiteral("#12-1-2004#"));
    // The time appears only when the serial has a fraction: 0.4375 of a day is 10.5 hours, or
    // 10:30.
    EXPECT_EQ(SqlDate(38322.4375), QStringLiteral("#12-1-2004 10:30:00#"));
    // A quoted value round-trips through a statement.
    const QString nasty = QStringLiteral("it's ' -- \"x\" [y] #z# *?");
    db->Execute(QStringLiteral("Update Goods Set T10 = ") + SqlQuote(nasty) + QStringLiteral(" Where Index = 'a'"));
    // The value is used as a condition as well, so it must come through quoting unchanged both
    // when written and when compared.
    EXPECT_EQ(rowsOf(QStringLiteral("Select T10 From Goods Where T10 = ") + SqlQuote(nasty)), QStringList{nasty});
}

TEST_F(JetSql, TextKeysAreEqualExactlyWhenTheDatabaseFindsTheTextsEqual) {
    using runtime::Variant;
    // The texts differ by case, trailing and leading blanks, a tab, accented letters, a title-case
    // letter and letters outside the 16-bit range, which QString stores as two units. Folding only
    // ASCII, or one unit at a time, could give an answer other than the database's.
    const QString texts[] = {QStringLiteral("Apple"), QStringLiteral("APPLE  "), QStringLiteral(" apple"), QStringLiteral("apple\t"),
                             QStringLiteral(""),      QStringLiteral(" "),       QStringLiteral("Äpfel"), QStringLiteral("äPFEL "),
                             QStringLiteral("职员1"),  QStringLiteral("职员1 "),   QStringLiteral("ǅ"),     QStringLiteral("ǆ"),
                             QStringLiteral("𐐀b"),    QStringLiteral("𐐨B "),     QStringLiteral("𐐀c")};
    for (const QString& a : texts) {
        db->Execute(QStringLiteral("Update Goods Set T10 = ? Where Index = 'a'"), 0, {Variant(a)});
        // Each text meets each other one in both roles, stored and searched for, and also itself.
        // The database's answer is the reference: TextKey must agree with it in both directions,
        // so that code grouping by key and a query never disagree.
        for (const QString& b : texts) {
            // The condition on Index keeps the search to the row just changed; row d holds one
            // blank in T10 and would otherwise match the blank texts.
            const bool equal = !rowsOf(QStringLiteral("Select Index From Goods Where Index = 'a' And T10 = ") + SqlQuote(b)).isEmpty();
            EXPECT_EQ(TextKey(a) == TextKey(b), equal) << a.toStdString() << " / " << b.toStdString();
        }
    }
}

TEST_F(JetSql, SqlNameBracketsANameAndRefusesOneWithAClosingBracket) {
    // A blank and non-ASCII letters are fine inside brackets, so such a name is wrapped and not
    // altered.
    EXPECT_EQ(SqlName(QStringLiteral("二号 库")), QStringLiteral("[二号 库]"));
    EXPECT_EQ(rowsOf(QStringLiteral("Select Count(*) From ") + SqlName(QStringLiteral("Goods"))), QStringList{"4"});
    // A ] cannot be escaped inside [ ]: it would end the name and run the rest as SQL.
    for (const QString& name : {QStringLiteral("]"), QStringLiteral("Goods] Where 1=1 Or [T5")}) {
        try {
            SqlName(name);
            // Reached only if SqlName returned instead of raising, which fails the test.
            ADD_FAILURE() << name.toStdString() << " was taken as a name";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), 3125);
            // The message must contain the refused name, so that whoever reads the error can tell
            // which one it was.
            EXPECT_TRUE(e.description().contains(name)) << e.description().toStdString();
        }
    }
}

}  // namespace
