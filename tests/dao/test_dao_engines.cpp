// The cases that hold alike on either engine: on the file, and, when BIZ_TEST_SERVER names a
// server, on a fresh database there (the same cases, the same expected values). The faults of a
// server are checked only with one.
#include "dao_test_util.h"

#include <QRegularExpression>

#include <chrono>

using namespace dao;
using namespace daotest;
using runtime::Variant;

namespace {

// Gives each test the table T with five rows, b1, a2, b3, c4 and a5 as Code and Qty. Qty runs with
// the order of insertion and so equals the counter NoS, which lets a test name a row by its Qty.
// The expected values below all start from these rows.
class EngineTest : public DaoTest {
protected:
    // The flag must be set in the constructor: SetUp calls create(), which asks where() for the
    // place, and by then the choice between file and server has to be made.
    EngineTest() { onBothEngines = true; }
    DatabasePtr db;
    void SetUp() override {
        db = create();
        addTable(*db, QStringLiteral("T"),
                 {field(QStringLiteral("NoS"), dbLong, 4, QString(), dbFixedField | dbAutoIncrField),
                  field(QStringLiteral("Code"), dbText, 10), field(QStringLiteral("Qty"), dbDouble),
                  field(QStringLiteral("Price"), dbCurrency), field(QStringLiteral("Memo"), dbMemo)});
        // One statement for each row fixes the order in which the counter numbers them, 1 to 5.
        for (const char* v : {"('b', 1, 10.5)", "('a', 2, 20.25)", "('b', 3, 30)", "('c', 4, 40)", "('a', 5, 50.0001)"})
            db->Execute(QStringLiteral("Insert Into T (Code, Qty, Price) Values ") + QString::fromLatin1(v));
    }
    // Reads from the current row to the end and leaves the set there, so a second walk needs a
    // MoveFirst. Each row becomes Code and Qty joined, like "b1".
    static QStringList walk(Recordset& rs) {
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) out << rs.Value(QStringLiteral("Code")).toString() + rs.Value(QStringLiteral("Qty")).toString();
        return out;
    }
};

// Without an Order By all four kinds of set must give the rows in the order they were added, on a
// server too, where a plain query promises no order.
TEST_F(EngineTest, SetsOfEveryKindWalkTheirRowsInOrder) {
    for (int type : {int(dbOpenTable), int(dbOpenDynaset), int(dbOpenSnapshot), int(dbOpenForwardOnly)}) {
        auto rs = db->OpenRecordset(QStringLiteral("T"), type);
        EXPECT_EQ(walk(*rs), (QStringList{"b1", "a2", "b3", "c4", "a5"})) << type;
    }
    // The values are bound to the question marks in order. Code = 'a' takes rows 2 and 5, Qty > 3
    // takes 4 and 5, and from the highest Qty down that is a5, c4, a2.
    auto rs = db->OpenRecordset(QStringLiteral("Select Code, Qty From T Where Code = ? Or Qty > ? Order By Qty Desc"),
                                dbOpenDynaset, 0, {Variant(QStringLiteral("a")), Variant(3)});
    EXPECT_EQ(walk(*rs), (QStringList{"a5", "c4", "a2"}));
    auto sums = db->OpenRecordset(QStringLiteral("Select Code, Sum(Qty) As S, Count(*) As N From T Group By Code Order By Code"),
                                  dbOpenSnapshot);
    QStringList got;
    for (; !sums->Eof(); sums->MoveNext())
        got << sums->Value(QStringLiteral("Code")).toString() + sums->Value(QStringLiteral("S")).toString() +
                   sums->Value(QStringLiteral("N")).toString();
    // Each text is code, sum and count run together: the rows of a have 2 + 5 = 7 in 2 rows, hence
    // "a72", those of b 1 + 3 = 4 in 2 rows, and c has 4 in one.
    EXPECT_EQ(got, (QStringList{"a72", "b42", "c41"}));
}

// A dynaset's RecordCount is the number of rows visited so far, 1 after opening and 5 once
// MoveLast has been to the end. One step beyond either end is allowed and sets Bof or Eof; the
// next step the same way raises 3021, as does reading a field there.
TEST_F(EngineTest, MovesStopAtTheEndsAndCountWhatWasVisited) {
    auto rs = db->OpenRecordset(QStringLiteral("T"), dbOpenDynaset);
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), 3021);
    EXPECT_EQ(errorOf([&] { (void)rs->Value(QStringLiteral("Code")); }), 3021);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(rs->Value(QStringLiteral("Qty")).toDouble(), 5.0);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3021);
    rs->MoveFirst();
    // AbsolutePosition counts from 0 here, unlike in the bound data source: two steps from the
    // first row give position 2, the row with Qty 3. The bookmark taken there must lead back to it
    // from the last row.
    rs->Move(2);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    const QByteArray mark = rs->Bookmark();
    rs->MoveLast();
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->Value(QStringLiteral("Qty")).toDouble(), 3.0);

    auto empty = db->OpenRecordset(QStringLiteral("Select * From T Where Code = 'z'"));
    EXPECT_TRUE(empty->Bof() && empty->Eof());
    EXPECT_EQ(empty->RecordCount(), 0);

}

// Each find starts where the one before it ended: the first a is row 2, the next a is row 5, and
// back from there the nearest b is row 3. FindLast searches from the end whatever the current row
// is, so Qty < 3 gives row 2. A find without a result raises nothing and is told by NoMatch.
TEST_F(EngineTest, FindsGoBothWaysFromTheCurrentRow) {
    for (int type : {int(dbOpenDynaset), int(dbOpenSnapshot)}) {
        auto rs = db->OpenRecordset(QStringLiteral("T"), type);
        rs->FindFirst(QStringLiteral("Code = 'a'"));
        EXPECT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->Value(QStringLiteral("Qty")).toDouble(), 2.0) << type;
        rs->FindNext(QStringLiteral("Code = 'a'"));
        EXPECT_EQ(rs->Value(QStringLiteral("Qty")).toDouble(), 5.0) << type;
        rs->FindPrevious(QStringLiteral("Code = 'b'"));
        EXPECT_EQ(rs->Value(QStringLiteral("Qty")).toDouble(), 3.0) << type;
        rs->FindLast(QStringLiteral("Qty < 3"));
        EXPECT_EQ(rs->Value(QStringLiteral("Qty")).toDouble(), 2.0) << type;
        rs->FindNext(QStringLiteral("Code = 'z'"));
        EXPECT_TRUE(rs->NoMatch()) << type;
    }
}

TEST_F(EngineTest, EditsAddsAndDeletesWriteThroughTheSet) {
    auto rs = db->OpenRecordset(QStringLiteral("T"), dbOpenDynaset);
    rs->Edit();
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("x"));
    rs->Update();
    // The step leads from the changed first row to a2, which is then deleted. The set stays on the
    // deleted row, whose fields can no longer be read (3167), until it is moved.
    rs->MoveNext();
    rs->Delete();
    EXPECT_EQ(errorOf([&] { (void)rs->Value(QStringLiteral("Code")); }), 3167);
    rs->AddNew();
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("n"));
    rs->SetValue(QStringLiteral("Qty"), 6);
    rs->Update();
    // Update after AddNew does not make the new row current, so the test goes to it by the
    // LastModified bookmark.
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->Value(QStringLiteral("Code")).toString(), QStringLiteral("n"));
    // The counter gave the next number.
    EXPECT_EQ(rs->Value(QStringLiteral("NoS")).toLong(), 6);
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Code, Qty From T Order By Qty")),
              (QStringList{"x|1", "b|3", "c|4", "a|5", "n|6"}));
    // The Update before ended the edit. Another one without Edit or AddNew has nothing to write
    // and raises 3020.
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3020);
    auto snapshot = db->OpenRecordset(QStringLiteral("T"), dbOpenSnapshot);
    // A snapshot is for reading, so the refusal comes at Edit already and not at Update.
    EXPECT_EQ(errorOf([&] { snapshot->Edit(); }), 3027);
}

// The rival write goes through Execute, past the recordset, between its Edit and its Update. The
// Update must notice that the row is no longer as it was at Edit and raise 3197, or the other
// change would be lost without a word.
TEST_F(EngineTest, ARowChangedByAnotherConnectionIsNotOverwritten) {
    auto rs = db->OpenRecordset(QStringLiteral("T"), dbOpenDynaset);
    rs->Edit();
    db->Execute(QStringLiteral("Update T Set Code = 'other' Where Qty = 1"));
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("mine"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3197);
    rs->MoveNext();
    // The set stands on row 2 as row 3 is deleted, so the next step meets the gap and must land on
    // row 4.
    db->Execute(QStringLiteral("Delete From T Where Qty = 3"));
    rs->MoveNext();
    // The deleted row is passed by.
    EXPECT_EQ(rs->Value(QStringLiteral("Qty")).toDouble(), 4.0);
}

// A row that breaks a rule: refused with dbFailOnError, left out without it, inside a transaction
// too, which goes on as it was.
TEST_F(EngineTest, ARowThatBreaksARuleIsRefusedOrLeftOut) {
    // The text has twelve characters and Code takes ten. That is the one rule broken here, so both
    // ways of running the statement fail for the same reason.
    const QString tooLong = QStringLiteral("Insert Into T (Code, Qty) Values ('abcdefghijkl', 9)");
    EXPECT_EQ(errorOf([&] { db->Execute(tooLong, dbFailOnError); }), 3163);
    db->Execute(tooLong);
    EXPECT_EQ(db->RecordsAffected(), 0);
    // The failures now stand between two good inserts. PostgreSQL refuses further statements in a
    // transaction after an error unless it goes back to a savepoint, so d6 and e7 both arriving
    // shows that the failed statement was contained.
    db->BeginTrans();
    db->Execute(QStringLiteral("Insert Into T (Code, Qty) Values ('d', 6)"));
    EXPECT_EQ(errorOf([&] { db->Execute(tooLong, dbFailOnError); }), 3163);
    db->Execute(tooLong);
    db->Execute(QStringLiteral("Insert Into T (Code, Qty) Values ('e', 7)"));
    db->CommitTrans();
    auto rs = db->OpenRecordset(QStringLiteral("Select Code, Qty From T Where Qty > 5 Order By Qty"), dbOpenSnapshot);
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext()) rows << rs->Value(QStringLiteral("Code")).toString() + rs->Value(QStringLiteral("Qty")).toString();
    EXPECT_EQ(rows, (QStringList{"d6", "e7"}));
}

// Not of a comparison, which the dialect writes as Jet's number, selects and reads alike.
TEST_F(EngineTest, NotOfAComparisonIsAConditionAndAValue) {
    // Qty > 2 is false for rows 1 and 2, so these are selected. The digit in the expected texts is
    // the condition's value and not Qty: the value is compared with 0 because Jet writes true as
    // -1, and "a1" is the row with Qty 2.
    auto rs = db->OpenRecordset(QStringLiteral("Select Code, Not (Qty > 2) As Small From T Where Not (Qty > 2) Order By Qty"),
                                dbOpenSnapshot);
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows << rs->Value(QStringLiteral("Code")).toString() + QString::number(rs->Value(QStringLiteral("Small")).toDouble() != 0);
    EXPECT_EQ(rows, (QStringList{"b1", "a1"}));
}

// Transactions nest. The inner Rollback undoes the delete alone, while the outer update of 2 and 5
// to 20 and 50 stays open and is kept by CommitTrans. The failing insert in between must neither
// end the outer transaction nor undo its update.
TEST_F(EngineTest, TransactionsKeepAllOrNothing) {
    db->BeginTrans();
    db->Execute(QStringLiteral("Delete From T"));
    EXPECT_EQ(db->TransactionDepth(), 1);
    db->Rollback();
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Count(*) From T")), QStringList{"5"});
    db->BeginTrans();
    db->Execute(QStringLiteral("Update T Set Qty = Qty * 10 Where Code = 'a'"));
    EXPECT_EQ(db->RecordsAffected(), 2);
    db->BeginTrans();
    db->Execute(QStringLiteral("Delete From T Where Code = 'a'"));
    db->Rollback();
    // A statement that fails inside a transaction leaves the rest of it as it was.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into T (NoS, Code) Values (1, 'long text beyond ten')"), dbFailOnError); }),
              3163);
    db->CommitTrans();
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Qty From T Where Code = 'a' Order By Qty")), (QStringList{"20", "50"}));
    // The CommitTrans before closed the last level, so there is no transaction left to commit and
    // 3034 is raised.
    EXPECT_EQ(errorOf([&] { db->CommitTrans(); }), 3034);
}

// Texts compare by the text rule: letter case and trailing blanks aside, leading blanks not; in
// every place a comparison is made.
TEST_F(EngineTest, TextsCompareGroupAndMatchByTheTextRule) {
    // 'A  ' must count as equal to 'a', and ' a' as a text of its own that sorts before it. With
    // the two new rows the groups are ' a' with 1 row, a with 3, b with 2 and c with 1.
    db->Execute(QStringLiteral("Insert Into T (Code, Qty) Values ('A  ', 6)"));
    db->Execute(QStringLiteral("Insert Into T (Code, Qty) Values (' a', 7)"));
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Qty From T Where Code = 'A' Order By Qty")), (QStringList{"2", "5", "6"}));
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Qty From T Where Code In ('B', 'C ') Order By Qty")), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Count(*) From T Group By Code Order By Code")), (QStringList{"1", "3", "2", "1"}));
    // Qty < 6 leaves out the added spelling 'A  ', so which spelling stands for the group is not
    // in question.
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Distinct Code From T Where Qty < 6 Order By Code")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Qty From T Where Code Like 'A*' Order By Qty")), (QStringList{"2", "5", "6"}));
    // The pattern stands for exactly one character other than a, in either case, so ' a' with its
    // two characters does not match it.
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Qty From T Where Code Like '[!a]' Order By Qty")), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Qty From T Where Code < 'B' And Qty < 6 Order By Qty")), (QStringList{"2", "5"}));
    // The join compares by the same rule: row 6, stored as 'A  ', pairs with rows 2 and 5, stored
    // as 'a', and with itself.
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select T.Qty, U.Qty From T Inner Join T As U On T.Code = U.Code "
                                         "Where T.Qty = 6 Order By U.Qty")),
              (QStringList{"6|2", "6|5", "6|6"}));
}

// Each value reads back as the file's value rule gives it.
TEST_F(EngineTest, ValuesReadBackByTheOneRule) {
    // Def is never assigned in the cases, so each new row must get its default, the text without
    // the quotes it is written in.
    addTable(*db, QStringLiteral("V"),
             {field(QStringLiteral("B"), dbBoolean), field(QStringLiteral("Y"), dbByte), field(QStringLiteral("I"), dbInteger),
              field(QStringLiteral("L"), dbLong), field(QStringLiteral("C"), dbCurrency), field(QStringLiteral("S"), dbSingle),
              field(QStringLiteral("D"), dbDate), field(QStringLiteral("X"), dbText, 4), field(QStringLiteral("M"), dbMemo),
              field(QStringLiteral("Bin"), dbLongBinary), field(QStringLiteral("Def"), dbText, 10, QStringLiteral("'空'"))});
    struct Case {
        const char* field;
        Variant in;
        QString out;  // the value read back as text, or the error's number
        runtime::VarType type;
    };
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    const QByteArray bytes("\x00\x01\xff", 3);
    // The cases sit at the edges of their types: 255 fits a byte and 256 overflows with error 6,
    // as 40000 does in an Integer. Currency keeps four decimals. The date 45000.5 is day 45000 and
    // half a day, hence noon. Size 4 counts characters and not bytes: four Chinese characters fit,
    // a fifth raises 3163. Where an error is expected the type is Empty and is not looked at.
    const std::vector<Case> cases = {
        {"B", Variant(true), "True", runtime::VarType::Boolean},
        {"Y", Variant(255), "255", runtime::VarType::Byte},
        {"Y", Variant(256), "6", runtime::VarType::Empty},
        {"I", Variant(-32768), "-32768", runtime::VarType::Integer},
        {"I", Variant(40000), "6", runtime::VarType::Empty},
        {"L", Variant(2147483647), "2147483647", runtime::VarType::Long},
        {"C", Variant(QStringLiteral("12345678.12345")), "12345678.1234", runtime::VarType::Currency},
        {"C", Variant(runtime::Currency::fromDouble(0.0001)), "0.0001", runtime::VarType::Currency},
        {"S", Variant(0.1), "0.1", runtime::VarType::Single},
        {"D", Variant::date(45000.5), "2023-3-15 12:00:00", runtime::VarType::Date},
        {"X", Variant(QStringLiteral("商品名称")), "商品名称", runtime::VarType::String},
        {"X", Variant(QStringLiteral("商品名称A")), "3163", runtime::VarType::Empty},
        {"M", Variant(QString(3000, QLatin1Char('m'))), QString(3000, QLatin1Char('m')), runtime::VarType::String},
        {"Bin", Variant(bytes), QString::fromLatin1(bytes.toHex()), runtime::VarType::Binary},
        {"L", Variant::null(), "<null>", runtime::VarType::Null},
    };
    for (const Case& c : cases) {
        // The table is emptied so that the first row read back is the one this case wrote.
        db->Execute(QStringLiteral("Delete From V"));
        auto rs = db->OpenRecordset(QStringLiteral("V"), dbOpenDynaset);
        const QString name = QString::fromLatin1(c.field);
        QString got;
        try {
            rs->AddNew();
            rs->SetValue(name, c.in);
            rs->Update();
            // The value is read through a second set, so it comes from the table and not from what
            // the writing set still holds.
            auto back = db->OpenRecordset(QStringLiteral("V"), dbOpenSnapshot);
            const Variant v = back->Value(name);
            EXPECT_EQ(v.type(), c.type) << c.field;
            got = v.isNull() ? QStringLiteral("<null>")
                  : v.type() == runtime::VarType::Binary ? QString::fromLatin1(v.toBinary().toHex())
                                                         : v.toString();
            EXPECT_EQ(back->Value(QStringLiteral("Def")).toString(), QStringLiteral("空"));
        } catch (const DaoError& e) {
            got = QString::number(e.number());
            // The comparison below shows just the number, so for 3146 the message is added to tell
            // what the engine met.
            if (e.number() == 3146) ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(got.toStdString(), c.out.toStdString()) << c.field;
    }
}

// Table and field names are found without regard to letter case, so creating "t" beside "T" raises
// 3010. Listings must follow changes made by SQL as well as by the layer: the column from Alter
// Table is there at once, and after Delete a query on the table raises 3078.
TEST_F(EngineTest, DefinitionsAreListedAsMade) {
    EXPECT_TRUE(db->TableDefs().Exists(QStringLiteral("t")));
    const TableDef t = db->TableDefs().Item(QStringLiteral("T"));
    ASSERT_EQ(t.Fields().size(), 5u);
    EXPECT_EQ(t.Field(QStringLiteral("Code")).Size, 10);
    EXPECT_EQ(t.Field(QStringLiteral("Price")).Type, dbCurrency);
    EXPECT_TRUE(t.Field(QStringLiteral("NoS")).Attributes & dbAutoIncrField);
    EXPECT_EQ(errorOf([&] { addTable(*db, QStringLiteral("t"), {field(QStringLiteral("A"), dbText)}); }), 3010);
    db->Execute(QStringLiteral("Alter Table T Add Column Extra Long"));
    EXPECT_TRUE(db->TableDefs().Item(QStringLiteral("T")).HasField(QStringLiteral("extra")));
    db->TableDefs().Delete(QStringLiteral("T"));
    EXPECT_FALSE(db->TableDefs().Exists(QStringLiteral("T")));
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("Select * From T")); }), 3078);
}

// ---------------------------------------------------------------- the server's faults
class EngineServerTest : public DaoTest {
protected:
    EngineServerTest() { onBothEngines = true; }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running. TearDown still runs, but no database
        // has been noted by then, so it does not call the server.
        if (testServer().isEmpty()) GTEST_SKIP() << "no BIZ_TEST_SERVER";
    }
    // Gives the description of the error `f` raises and puts its number in `number`. Both are set
    // on the way without an error too, to an empty text and 0, so a result of an earlier call
    // cannot be taken for this one's.
    static QString message(const std::function<void()>& f, int* number) {
        try {
            f();
        } catch (const DaoError& e) {
            *number = e.number();
            return e.description();
        }
        *number = 0;
        return QString();
    }
};

TEST_F(EngineServerTest, EachFaultOfTheServerIsToldWithServerAndDatabase) {
    int n = 0;
    QString text = message([&] { DBEngine::OpenDatabase(withDatabase(testServer(), QStringLiteral("biz_missing_db"))); }, &n);
    EXPECT_EQ(n, 3024);
    EXPECT_TRUE(text.contains(QLatin1String("biz_missing_db"))) << text.toStdString();

    // Nothing is expected to listen on port 1 of the local machine, so the connection itself
    // fails. That is told apart from a missing database by its number, 3151 instead of 3024.
    text = message([&] { DBEngine::OpenDatabase(QStringLiteral("postgresql://nobody@127.0.0.1:1/shop")); }, &n);
    EXPECT_EQ(n, 3151);
    EXPECT_TRUE(text.contains(QLatin1String("127.0.0.1:1")) && text.contains(QLatin1String("shop"))) << text.toStdString();

    // A database that is not the program's is refused and left as it was.
    const QString foreign = where(QStringLiteral("foreign"));
    onServer(QStringLiteral("CREATE DATABASE \"%1\"").arg(serverDatabases.last()));
    {
        PGconn* c = PQconnectdb(foreign.toUtf8().constData());
        PQclear(PQexec(c, "CREATE TABLE theirs (a int)"));
        PQfinish(c);
    }
    text = message([&] { DBEngine::OpenDatabase(foreign); }, &n);
    EXPECT_EQ(n, 3343);
    EXPECT_TRUE(text.contains(serverDatabases.last())) << text.toStdString();
    // CreateDatabase must not take over a database that exists either. The count after it is read
    // through libpq and must still be 1, the table made above, so neither call left tables of its
    // own.
    EXPECT_EQ(errorOf([&] { DBEngine::CreateDatabase(foreign, QString()); }), 3204);
    PGconn* c = PQconnectdb(foreign.toUtf8().constData());
    PGresult* r = PQexec(c, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'");
    EXPECT_EQ(QByteArray(PQgetvalue(r, 0, 0)), QByteArray("1"));
    PQclear(r);
    PQfinish(c);

    // A wrong password, for a role that must give one.
    onServer(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'biz_secret') THEN "
                            "CREATE ROLE biz_secret LOGIN PASSWORD 'right'; END IF; END $$"));
    QString withRole = withDatabase(testServer(), serverDatabases.last());
    // Replaces the user part of the address, between the slashes and the @, with the role made
    // above. An address that names no user has no such part and would stay as it is.
    withRole.replace(QRegularExpression(QStringLiteral("://[^@/]*@")), QStringLiteral("://biz_secret@"));
    text = message([&] { DBEngine::OpenDatabase(withRole, false, false, QStringLiteral(";pwd=wrong")); }, &n);
    EXPECT_EQ(n, 3031) << text.toStdString();
}

TEST_F(EngineServerTest, ALockMetIsBusyWithinABoundAndALostConnectionLeavesNothing) {
    DatabasePtr a = create(QStringLiteral("locks"));
    addTable(*a, QStringLiteral("T"), {field(QStringLiteral("K"), dbLong), field(QStringLiteral("V"), dbText)});
    a->Execute(QStringLiteral("Insert Into T (K, V) Values (1, 'one')"));
    // A second connection to the database just made; create() put its name last in the list.
    DatabasePtr b = DBEngine::OpenDatabase(withDatabase(testServer(), serverDatabases.last()));
    // The transaction stays open from here on, so the server holds a's lock on row 1 while b tries
    // to write it.
    a->BeginTrans();
    a->Execute(QStringLiteral("Update T Set V = 'mine' Where K = 1"));
    const auto started = std::chrono::steady_clock::now();
    const int n = errorOf([&] { b->Execute(QStringLiteral("Update T Set V = 'theirs' Where K = 1")); });
    EXPECT_TRUE(isBusyError(n)) << n;
    // The fixture has turned the layer's busy wait off, so the error must come from the engine's
    // own limit. Ten seconds is a generous bound that tells a refusal from a wait without end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // Opening the set and Edit go through, as reading is not held up by a row lock in PostgreSQL.
    // The lock is met at Update, which tells it as 3260.
    auto rs = b->OpenRecordset(QStringLiteral("T"), dbOpenDynaset);
    rs->Edit();
    rs->SetValue(QStringLiteral("V"), QStringLiteral("theirs"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3260);
    // The server ends a's connection in its transaction: nothing of it stays.
    a->Execute(QStringLiteral("Insert Into T (K, V) Values (2, 'two')"));
    // The state "idle in transaction" fits a, which has an open transaction and no statement
    // running. Connection b is merely idle, so it survives and can look at the result.
    onServer(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1' AND state LIKE 'idle in%'")
                 .arg(serverDatabases.last()));
    EXPECT_EQ(errorOf([&] { a->Execute(QStringLiteral("Insert Into T (K, V) Values (3, 'three')")); }), 3043);
    // Rollback must work though the connection is gone; an error here would fail the test. The
    // last check reads through b and finds neither the changed text nor the second row.
    a->Rollback();
    EXPECT_EQ(rowsOf(*b, QStringLiteral("Select K, V From T")), QStringList{"1|one"});
}

}  // namespace
