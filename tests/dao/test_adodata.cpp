// The bound data source: connection text, its recordset's behaviour, and the lazy model.

#include "dao/testing/model_cache.h"
#include "dao/dao_internal.h"
#include "tests/support/ado_fixture.h"

#include <sqlite3.h>

#include <functional>

using adotest::AdoFixture;
using adotest::connectionFor;
using dao::AdoData;
using runtime::Variant;

namespace {

// Runs `f` and gives back the number of the error it raises, 0 when it returns normally. Both
// DaoError and RuntimeError are caught, so a refusal compares by number whichever type carries it;
// an exception of another type passes through and fails the test.
int daoErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const dao::DaoError& e) {
        return e.number();
    } catch (const runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

// Keys match in any letter case and with blanks around them, and blanks around a plain value are
// cut off. Quotes of either kind keep a semicolon inside the value, and a doubled quote stands for
// one: "a;b""c" in double quotes gives a;b"c. A part that is missing, like the whole text being
// empty, gives an empty string and no error.
TEST(AdoConnection, ParsesTheProgramsConnectionText) {
    struct Case {
        const char* text;
        const char* source;
        const char* password;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=/d/DataVOV.mdb;"
         "Jet OLEDB:Database Password=abc",
         "/d/DataVOV.mdb", "abc"},
        {"provider=x; data source = /d/a b.mdb ;jet oledb:database password=", "/d/a b.mdb", ""},
        {"Data Source=/d/t.mdb;Jet OLEDB:Database Password=\"a;b\"\"c\"", "/d/t.mdb", "a;b\"c"},
        {"Data Source='/d/x;y.mdb'", "/d/x;y.mdb", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const dao::AdoConnectionInfo info = dao::parseAdoConnectionString(QString::fromUtf8(c.text));
        EXPECT_EQ(info.dataSource, QString::fromUtf8(c.source));
        EXPECT_EQ(info.password, QString::fromUtf8(c.password));
    }
}

// The text read back keeps provider and file but drops the password part altogether, so code that
// shows or stores it cannot pass the password on.
TEST(AdoConnection, TheConnectionTextReadBackHoldsNoPassword) {
    AdoData data;
    data.SetConnectionString(connectionFor("/d/DataVOV.mdb", "s3cret"));
    EXPECT_EQ(data.ConnectionString(),
              "Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=/d/DataVOV.mdb");
    EXPECT_FALSE(data.ConnectionString().contains("s3cret"));
    data.SetConnectionString(QString());
    EXPECT_TRUE(data.ConnectionString().isEmpty());  // the forms test it for emptiness
}

// Each way of failing has its own number: 3709 without a connection text, 3031 for a wrong
// password, 3704 when a closed recordset is asked for its count. After a failure the recordset
// must stay closed and the model empty, so that a view shows no rows.
TEST_F(AdoFixture, OpeningFailuresLeaveTheRecordsetClosed) {
    AdoData data;
    data.SetRecordSource("Select * From Lines");
    EXPECT_EQ(daoErrorOf([&] { data.Refresh(); }), 3709);  // no connection yet

    session.setAdoDatabaseProvider(nullptr);  // open the file itself, so the password is checked
    data.SetConnectionString(connectionFor(path, "wrong"));
    EXPECT_EQ(daoErrorOf([&] { data.Refresh(); }), 3031);
    EXPECT_FALSE(data.Recordset()->IsOpen());
    EXPECT_EQ(daoErrorOf([&] { (void)data.Recordset()->RecordCount(); }), 3704);
    EXPECT_EQ(data.model()->rowCount(), 0);

    // The connection text is right again here, so the failure can come only from the missing
    // table. Its number is left open; what counts is that an error is raised and the recordset is
    // not left half open.
    data.SetConnectionString(connectionFor(path));
    data.SetRecordSource("Select * From NoSuchTable");
    EXPECT_NE(daoErrorOf([&] { data.Refresh(); }), 0);
    EXPECT_FALSE(data.Recordset()->IsOpen());
}

TEST_F(AdoFixture, DataSourcesOnOneFileShareOneDatabase) {
    addLines(2);
    // Without the provider each source opens the file by its path, so the equal databases below
    // show that two opens of one file meet in one object.
    session.setAdoDatabaseProvider(nullptr);
    AdoData a, b;
    bind(a);
    bind(b, "Goods");  // a table name is a record source too
    EXPECT_EQ(a.database(), b.database());
    EXPECT_EQ(b.Recordset()->RecordCount(), 0);
    // A write through one is seen by the other's requery at once.
    a.database()->Execute("Insert Into Goods (T5, T16) Values ('G001', '690')");
    b.Recordset()->Requery();
    EXPECT_EQ(b.Recordset()->RecordCount(), 1);
    // The field is asked for as t16 though the table calls it T16: names are looked up without
    // regard to letter case.
    EXPECT_EQ(b.Recordset()->Value("t16").toString(), "690");
}

// 300 rows are more than the 256 the model holds after opening, so the model's row count and the
// recordset's count must differ at first. Positions start at 1 and the bookmark reads as the
// position's text, "1" for the first record and "300" for the last.
TEST_F(AdoFixture, CountPositionAndBookmarkAsTheFormsReadThem) {
    addLines(300);  // more than one fetch of the model
    AdoData data;
    bind(data);
    dao::AdoRecordset* rs = data.Recordset();
    EXPECT_EQ(data.model()->rowCount(), 256);  // the model has not fetched everything...
    EXPECT_EQ(rs->RecordCount(), 300);         // ...but the count is the whole set
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(rs->Bookmark().toString(), "1");
    EXPECT_EQ(rs->Value("T5").toString(), "G001");  // counting did not move the record

    rs->MoveLast();
    EXPECT_EQ(rs->Bookmark().toString(), "300");
    EXPECT_EQ(data.model()->rowCount(), 300);  // the last record is reachable in the views
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), dao::adPosEOF);
    // Past the last record there is no current one, so there is nothing a bookmark could name and
    // 3021 is raised.
    EXPECT_EQ(daoErrorOf([&] { (void)rs->Bookmark(); }), 3021);

    // A bookmark may come back as a floating-point number: 42.0 leads to the 42nd record, G042.
    // The position 301 after it is one past the last record; it is refused with 3001, and the
    // record stays at G042.
    rs->SetBookmark(Variant(42.0));
    EXPECT_EQ(rs->Value("T5").toString(), "G042");
    EXPECT_EQ(daoErrorOf([&] { rs->SetAbsolutePosition(301); }), 3001);
    EXPECT_EQ(rs->Value("T5").toString(), "G042");
}

TEST_F(AdoFixture, AnEmptyRecordSourceCountsZero) {
    AdoData data;
    bind(data);
    EXPECT_EQ(data.Recordset()->RecordCount(), 0);
    EXPECT_TRUE(data.Recordset()->Eof());
    EXPECT_TRUE(data.Recordset()->Bof());
    EXPECT_EQ(data.currentRow(), -1);
    EXPECT_EQ(daoErrorOf([&] { (void)data.Recordset()->Bookmark(); }), 3021);
}

// Each write is checked in three places: in the table by a query of its own, in the recordset, and
// in the model. Model rows count from 0 and record positions from 1, so the new fourth record is
// row 3; column 1 is T5 and column 2 is T10.
TEST_F(AdoFixture, WritesGoThroughTheRecordset) {
    addLines(3);
    AdoData data;
    bind(data);
    dao::AdoRecordset* rs = data.Recordset();
    int changes = 0;
    QObject::connect(&data, &AdoData::recordChangeComplete, [&] { ++changes; });

    // AddNew / Update: the new record is written and becomes the current one.
    rs->AddNew();
    rs->Fields("T5") = Variant("G900");
    rs->SetValue("T99", Variant(7.0));
    rs->Update();
    EXPECT_EQ(count("T5 = 'G900'"), 1);
    EXPECT_EQ(rs->Bookmark().toString(), "4");
    EXPECT_EQ(rs->Value("T5").toString(), "G900");
    EXPECT_EQ(data.model()->rowCount(), 4);
    EXPECT_EQ(data.model()->value(3, 1).toString(), "G900");

    // Assigning a field edits the current record; moving on writes it.
    rs->MoveFirst();
    rs->SetValue("T10", Variant("改名"));
    EXPECT_EQ(rs->EditMode(), dao::adEditInProgress);
    rs->MoveNext();
    EXPECT_EQ(valueOf("T10", "T5 = 'G001'"), "改名");
    EXPECT_EQ(data.model()->value(0, 2).toString(), "改名");

    // A refused value raises the engine's error and writes nothing.
    rs->MoveFirst();
    // T5 takes ten characters and the value has twenty, so it is refused on assignment, before any
    // Update. CancelUpdate then ends whatever edit was begun, so that no later move tries to write
    // it.
    EXPECT_EQ(daoErrorOf([&] { rs->SetValue("T5", Variant("far too long for ten")); }), 3163);
    rs->CancelUpdate();
    EXPECT_EQ(valueOf("T5", "T10 = '改名'"), "G001");
    // Two writes went through, the new record and the changed name. The check asks for at least
    // two signals because how many one write sends is not fixed here.
    EXPECT_GE(changes, 2);
}

// After a delete the record that followed takes the same position: of G001, G002 and G003,
// deleting at position 2 leaves G003 current. With nothing behind the deleted record the one
// before it becomes current, and deleting from the emptied set raises 3021.
TEST_F(AdoFixture, DeleteMovesToTheNextRecord) {
    addLines(3);
    AdoData data;
    bind(data);
    dao::AdoRecordset* rs = data.Recordset();
    rs->SetAbsolutePosition(2);
    rs->Delete();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Value("T5").toString(), "G003");
    EXPECT_EQ(data.model()->rowCount(), 2);
    rs->Delete();  // the last one: the new last record becomes current
    EXPECT_EQ(rs->Value("T5").toString(), "G001");
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(daoErrorOf([&] { rs->Delete(); }), 3021);
}

// The search begins at the current record plus `skip`. From 3 with skip 0 record 3 is found at
// once; with skip 1 it begins at 4 and ends at adPosEOF. A failed search backward ends at adPosBOF
// instead. T99 holds the record's number plus a half, so the first one above 3 is record 3 with
// 3.5.
TEST_F(AdoFixture, FindStartsAtTheCurrentRecord) {
    addLines(5);
    AdoData data;
    bind(data);
    dao::AdoRecordset* rs = data.Recordset();
    struct Case {
        long start;
        const char* criteria;
        int direction;
        long skip;
        long expected;  // position found, or adPosEOF / adPosBOF
    } cases[] = {
        {1, "T5 = 'G003'", dao::adSearchForward, 0, 3},
        {3, "T5 = 'G003'", dao::adSearchForward, 0, 3},   // the current record counts
        {3, "T5 = 'G003'", dao::adSearchForward, 1, dao::adPosEOF},
        {4, "T5 = 'G003'", dao::adSearchForward, 0, dao::adPosEOF},
        {5, "T5 = 'G003'", dao::adSearchBackward, 0, 3},
        {2, "T5 = 'G003'", dao::adSearchBackward, 0, dao::adPosBOF},
        {1, "T99 > 3", dao::adSearchForward, 0, 3},
        {1, "T10 Like '品名*'", dao::adSearchForward, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.criteria << " from " << c.start << " dir " << c.direction);
        // The start is set anew for each case, since a search that finds nothing leaves the
        // recordset off its records.
        rs->SetAbsolutePosition(c.start);
        rs->Find(QString::fromUtf8(c.criteria), c.skip, c.direction);
        EXPECT_EQ(rs->AbsolutePosition(), c.expected);
    }
    rs->MoveLast();
    rs->MoveNext();
    // Off the end there is no record to start from, so even a criterion that some record meets
    // raises 3021.
    EXPECT_EQ(daoErrorOf([&] { rs->Find("T5 = 'G001'"); }), 3021);
}

// The two statements run past the recordset, which goes on showing its old two records until
// Requery. The insert then appears as row 2 of the model and the update in row 0.
TEST_F(AdoFixture, RequeryShowsWhatExecuteWrote) {
    addLines(2);
    AdoData data;
    bind(data);
    int moves = 0;
    QObject::connect(&data, &AdoData::moveComplete, [&] { ++moves; });
    data.Recordset()->MoveLast();
    db->Execute("Insert Into Lines (T5, T10, T99) Values ('G777', 'x', 1)");
    db->Execute("Update Lines Set T10 = 'y' Where T5 = 'G001'");
    EXPECT_EQ(data.Recordset()->RecordCount(), 2);  // the set is fixed until requeried
    data.Recordset()->Requery();
    EXPECT_EQ(data.Recordset()->RecordCount(), 3);
    EXPECT_EQ(data.model()->rowCount(), 3);
    EXPECT_EQ(data.model()->value(2, 1).toString(), "G777");
    EXPECT_EQ(data.model()->value(0, 2).toString(), "y");
    EXPECT_EQ(data.Recordset()->AbsolutePosition(), 1);  // back on the first record
    EXPECT_EQ(moves, 2);                       // MoveLast and Requery, no reads
}

// A join cannot be written through. The model leaves out the editable flag so that a view opens no
// editor, and a direct writeValue is refused as well; the refused write must not leave an edit
// open on the recordset.
TEST_F(AdoFixture, ReadOnlySourcesRefuseWrites) {
    addLines(2);
    db->Execute("Insert Into Goods (T5, T16) Values ('G001', '690')");
    AdoData data;
    bind(data, "Select Lines.T5, Goods.T16 From Lines Inner Join Goods On Lines.T5 = Goods.T5");
    EXPECT_FALSE(data.Recordset()->Updatable());
    EXPECT_FALSE(data.model()->flags(data.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_NE(daoErrorOf([&] { data.model()->writeValue(0, 1, Variant("1")); }), 0);
    EXPECT_EQ(data.Recordset()->EditMode(), dao::adEditNone);
}

TEST_F(AdoFixture, TheModelFetchesLazilyAndKeepsFewRows) {
    addLines(5000);
    AdoData data;
    bind(data);
    dao::AdoTableModel* m = data.model();
    EXPECT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->fieldName(3), "T99");
    EXPECT_EQ(m->fieldType(3), dao::dbDouble);
    EXPECT_TRUE(m->canFetchMore());
    // The rows arrive in steps as a view asks for them; more than one step proves that opening did
    // not take in all 5000.
    int fetches = 0;
    while (m->canFetchMore()) {
        m->fetchMore();
        ++fetches;
    }
    EXPECT_EQ(m->rowCount(), 5000);
    EXPECT_GT(fetches, 1);
    // Read every row once: the cache keeps a bounded window, and values stay right.
    for (int r = 0; r < 5000; ++r) (void)m->value(r, 1);
    EXPECT_LE(dao::testing::ModelCache::rows(*m), dao::AdoTableModel::kBlockRows * dao::AdoTableModel::kMaxCachedBlocks);
    // The pass before ended at row 4999, so these probes jump back and forth over the set and
    // blocks no longer kept must be read again with the right rows. Row 63 gives G064 and 64.5;
    // row 4999 gives G5000, as the padding to three digits cuts nothing off.
    const int probes[] = {0, 63, 64, 2500, 4999};
    for (int r : probes) {
        EXPECT_EQ(m->value(r, 1).toString(), QString("G%1").arg(r + 1, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(m->data(m->index(r, 3)).toString(), QString::number(r + 1.5));
    }
    EXPECT_EQ(data.Recordset()->AbsolutePosition(), 1);  // reading did not move the record
}

// Filling a block reads each row's fields together: one fetch for the block, not one more for
// each field the first row reads.
TEST_F(AdoFixture, TheModelFetchesABlockWithAllItsFieldsAtOnce) {
    addLines(100);
    AdoData data;
    bind(data);
    dao::AdoTableModel* m = data.model();
    int selects = 0;
    // The trace sees the statements of this one connection, so the count holds because the data
    // source reads through the fixture's own database.
    sqlite3* handle = db->impl()->db;
    // SQLite calls the function as each statement starts to run, with the counter as its context
    // and the SQL as its last argument. Statements with another beginning are not counted, so
    // other queries do not disturb the result.
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* counter, void*, void* text) {
            if (QByteArray(static_cast<const char*>(text)).startsWith("SELECT rowid,")) ++*static_cast<int*>(counter);
            return 0;
        },
        &selects);
    EXPECT_EQ(m->value(70, 1).toString(), QStringLiteral("G071"));
    EXPECT_EQ(m->value(70, 3).toDouble(), 71.5);
    EXPECT_EQ(m->value(71, 0), m->value(71, 0));
    // The trace holds a pointer to the local counter, and the connection outlives this function,
    // so it must be taken off before the test returns.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    EXPECT_EQ(selects, 1);
}

// A join of 5000 rows must open with its first rows, yet give the full count and a stable set. The
// count is worked out without reading the rows, which `complete` shows by staying false.
TEST_F(AdoFixture, AJoinedSourceShowsItsFirstRowsAndCountsTheRestUnread) {
    addLines(5000);
    db->Execute("Insert Into Goods (T5, T16) Select T5, T10 From Lines");
    AdoData data;
    bind(data, "Select Lines.T5, Goods.T16, Lines.T99 From Lines, Goods Where Lines.T5 = Goods.T5");
    dao::AdoTableModel* m = data.model();
    EXPECT_TRUE(m->canFetchMore());
    EXPECT_LT(m->rowCount(), 5000);
    EXPECT_EQ(data.Recordset()->RecordCount(), 5000);
    bool complete = true;
    data.Recordset()->daoRecordset()->CountRows(0, &complete);
    EXPECT_FALSE(complete);  // counted, not read
    EXPECT_EQ(data.Recordset()->AbsolutePosition(), 1);
    // A write elsewhere on the connection leaves the shown set as it was opened.
    db->Execute("Delete From Goods Where T5 > 'G2'");
    while (m->canFetchMore()) m->fetchMore();
    EXPECT_EQ(m->rowCount(), 5000);
    // The rows on both sides of 256 are probed because an error at the seam between two fetches
    // would show there. Goods got its T16 from T10, so each name proves that the row still has its
    // right partner after the delete.
    for (int r : {0, 255, 256, 4999}) {
        EXPECT_EQ(m->value(r, 0).toString(), QString("G%1").arg(r + 1, 3, 10, QLatin1Char('0'))) << r;
        EXPECT_EQ(m->value(r, 1).toString(), QString("品名%1").arg(r + 1)) << r;
    }
    data.Recordset()->MoveLast();
    EXPECT_EQ(data.Recordset()->AbsolutePosition(), 5000);
    EXPECT_EQ(data.Recordset()->RecordCount(), 5000);
}

// Closing empties the model of rows and columns but keeps the connection text and the record
// source, so Refresh alone opens the set again. It then reads the table as it is now: G002 is gone
// and G003 has moved up to row 1.
TEST_F(AdoFixture, ClosingLetsGoOfTheRowsUntilTheNextRefresh) {
    addLines(3);
    AdoData data;
    bind(data, "Select Lines.T5, Lines.T99 * 2 As Twice From Lines, Lines As Other Where Lines.ID = Other.ID");
    data.Close();
    EXPECT_FALSE(data.Recordset()->IsOpen());
    EXPECT_EQ(daoErrorOf([&] { data.Recordset()->RecordCount(); }), 3704);
    EXPECT_EQ(data.model()->rowCount(), 0);
    EXPECT_EQ(data.model()->columnCount(), 0);
    data.Close();  // closing a closed source does nothing
    db->Execute("Delete From Lines Where T5 = 'G002'");
    data.Refresh();
    EXPECT_EQ(data.Recordset()->RecordCount(), 2);
    EXPECT_EQ(data.model()->value(1, 0).toString(), "G003");
}

TEST_F(AdoFixture, RowsAskedForDuringAWriteAreShownAfterIt) {
    addLines(2);
    AdoData data;
    bind(data);
    dao::AdoTableModel* m = data.model();
    int repaints = 0;
    QObject::connect(m, &QAbstractItemModel::dataChanged, [&] { ++repaints; });
    data.Recordset()->AddNew();
    data.Recordset()->SetValue("T5", Variant("G003"));
    (void)m->value(0, 1);  // a repaint in the middle of the write must not move the cursor
    // The read before this came while a new record was being filled. Had it moved the recordset's
    // cursor, the pending AddNew would be lost and the Update below would have nothing to write.
    EXPECT_EQ(data.Recordset()->EditMode(), dao::adEditAdd);
    data.Recordset()->Update();
    // At least one dataChanged must follow the write, as it is what makes a view ask again for the
    // cells it could not get during it.
    EXPECT_GE(repaints, 1);
    EXPECT_EQ(m->value(0, 1).toString(), "G001");
    EXPECT_EQ(m->value(2, 1).toString(), "G003");
}
