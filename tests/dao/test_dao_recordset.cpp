// Recordset semantics the system relies on: a dynaset is a keyset read fresh on each visit, rows
// it adds go to its end, deleted rows are skipped, counts and positions are DAO's.
#include "dao_test_util.h"

#include <limits>
#include <optional>
#include <sqlite3.h>

using namespace dao;
using namespace daotest;

namespace {

class Rs : public DaoTest {
protected:
    Rs() { onBothEngines = true; }
    DatabasePtr db;
    void SetUp() override {
        db = create();
        addTable(*db, QStringLiteral("T"),
                 {field(QStringLiteral("NoS"), dbLong, 4, QString(), 17), field(QStringLiteral("T5"), dbText, 10),
                  field(QStringLiteral("T51"), dbDouble), field(QStringLiteral("T14"), dbDouble)});
        for (const char* v : {"('b', 1, 10)", "('a', 2, 20)", "('b', 3, 30)", "('c', 4, 40)", "('a', 5, 50)"})
            db->Execute(QStringLiteral("Insert Into T (T5, T51, T14) Values ") + QString::fromLatin1(v));
    }
    // The T5 and T51 of the rows a walk visits.
    static QStringList walk(Recordset& rs) {
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Value(QStringLiteral("T5")).toString() + rs.Value(QStringLiteral("T51")).toString();
        return out;
    }
};

TEST_F(Rs, TablesAndPlainSelectsComeInInsertionOrder) {
    for (int type : {int(dbOpenTable), int(dbOpenDynaset), int(dbOpenSnapshot)}) {
        auto rs = db->OpenRecordset(QStringLiteral("T"), type);
        EXPECT_EQ(walk(*rs), (QStringList{"b1", "a2", "b3", "c4", "a5"})) << type;
    }
    auto rs = db->OpenRecordset(QStringLiteral("Select * From T Where T5 = 'a' Or T5 = 'c'"));
    EXPECT_EQ(walk(*rs), (QStringList{"a2", "c4", "a5"}));
    auto ordered = db->OpenRecordset(QStringLiteral("Select * From T Order By T5, T51 Desc"));
    EXPECT_EQ(walk(*ordered), (QStringList{"a5", "a2", "b3", "b1", "c4"}));
}

// A value reads the same from every kind of set, whatever the file holds it as (a fraction in a
// whole-number field, a number beyond the field's range, a text or binary value in a number
// field, a number or bytes in a text field, a NUL inside a text): a forward-only walk, which
// keeps its rows as the engine gave them until a field is read, a dynaset and a table, which
// read their rows a block at a time, and Edit's copy of a row give exactly what a snapshot
// gives, and every set reads a text whole.
TEST_F(Rs, EveryKindOfSetReadsAStoredValueAlike) {
    if (servedByServer(*db)) GTEST_SKIP() << "the values are written into the file beside the layer";
    addTable(*db, QStringLiteral("V"),
             {field(QStringLiteral("B"), dbBoolean), field(QStringLiteral("Y"), dbByte), field(QStringLiteral("I"), dbInteger),
              field(QStringLiteral("L"), dbLong), field(QStringLiteral("C"), dbCurrency), field(QStringLiteral("S"), dbSingle),
              field(QStringLiteral("D"), dbDate), field(QStringLiteral("F"), dbDouble), field(QStringLiteral("X"), dbText, 20),
              field(QStringLiteral("M"), dbMemo), field(QStringLiteral("G"), dbBigInt)});
    // Written beside the layer, which would convert each value to its field's type.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db->Name().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const char* rows[] = {
        "1, 200, -7, 70000, 12.5, 0.25, 38322, 1.5, 'text', 'memo', 9000000000",
        "0.5, 2.7, -3.5, 2.5, 1.25, 0.1, 38322.75, 7, 12, 3.5, 9.99",
        "-1.5, 1e3, 4e9, -2.5e10, -0.0001, 1e300, -1, 1e-300, 1e20, -0.5, 1e30",
        "'x', 'é', '12', ' 5', 'abc', '', 'd', 'f', 'a' || char(0) || 'b', char(0), '7'",
        "x'4142', x'', x'00', x'ff', x'41', x'42', x'43', x'44', x'4142', x'c3a9', x'45'",
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "0.5, 4294967301, 4294967301, 2.5, 2, 2, 2, 2, x'c3a9', x'00', 1e19",
        "-0.5, -1.5, 4294967301.5, -2147483649, 3, 3, 3, 3, 2.5, 1e300, -1e19",
    };
    for (const char* row : rows) {
        const QByteArray sql = QByteArray("INSERT INTO V (B, Y, I, L, C, S, D, F, X, M, G) VALUES (") + row + ")";
        ASSERT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << row;
    }
    sqlite3_close_v2(raw);
    // Each field of each row, its type and its text, and the length of a text.
    const auto read = [&](int type) {
        auto rs = db->OpenRecordset(QStringLiteral("Select B, Y, I, L, C, S, D, F, X, M, G From V"), type);
        std::vector<std::vector<Variant>> out;
        for (; !rs->Eof(); rs->MoveNext()) {
            out.emplace_back();
            for (int c = 0; c < rs->FieldCount(); ++c) out.back().push_back(rs->Fields(c).Value());
        }
        return out;
    };
    const auto snapshot = read(dbOpenSnapshot);
    ASSERT_EQ(snapshot.size(), std::size(rows));
    const auto forwardOnly = read(dbOpenForwardOnly);
    ASSERT_EQ(forwardOnly.size(), snapshot.size());
    for (size_t r = 0; r < snapshot.size(); ++r)
        for (size_t c = 0; c < snapshot[r].size(); ++c)
            EXPECT_TRUE(forwardOnly[r][c] == snapshot[r][c])
                << rows[r] << " field " << c << ": " << forwardOnly[r][c].displayText().toStdString() << " / "
                << snapshot[r][c].displayText().toStdString();
    // The sets that read their rows by blocks of their own, and Edit's copy of each row.
    const auto dynaset = read(dbOpenDynaset);
    const auto table = read(dbOpenTable);
    std::vector<std::vector<Variant>> edited;
    {
        auto rs = db->OpenRecordset(QStringLiteral("V"), dbOpenDynaset);
        for (; !rs->Eof(); rs->MoveNext()) {
            rs->Edit();
            edited.emplace_back();
            for (int c = 0; c < rs->FieldCount(); ++c) edited.back().push_back(rs->Fields(c).Value());
            rs->CancelUpdate();
        }
    }
    using Rows = std::vector<std::vector<Variant>>;
    for (const Rows* values : std::initializer_list<const Rows*>{&dynaset, &table, &edited}) {
        ASSERT_EQ(values->size(), snapshot.size());
        for (size_t r = 0; r < snapshot.size(); ++r)
            for (size_t c = 0; c < snapshot[r].size(); ++c)
                EXPECT_TRUE((*values)[r][c] == snapshot[r][c])
                    << rows[r] << " field " << c << ": " << (*values)[r][c].displayText().toStdString() << " / "
                    << snapshot[r][c].displayText().toStdString();
    }
    // As the snapshot reads them: a fraction cut toward zero, bytes in a text as their text.
    EXPECT_TRUE(snapshot[6][0] == Variant(false));
    EXPECT_TRUE(snapshot[6][1] == Variant::byteValue(5));
    EXPECT_TRUE(snapshot[6][3] == Variant::longValue(2));
    EXPECT_TRUE(snapshot[6][8] == Variant(QStringLiteral("é")));
    EXPECT_TRUE(snapshot[6][10] == Variant(std::numeric_limits<qint64>::max()));
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    for (const auto& values : {snapshot, forwardOnly, dynaset, table}) {
        EXPECT_EQ(values[3][8].rawString(), withNul);
        EXPECT_EQ(values[3][9].rawString(), QString(QChar(0)));
        EXPECT_EQ(values[0][8].rawString(), QStringLiteral("text"));
        EXPECT_EQ(values[3][1].rawString(), QStringLiteral("é"));
        EXPECT_TRUE(values[5][0].isNull());
    }
}

// A stored value its field cannot hold (a Date or a Currency beyond its type's range, written by
// another program) raises 3349 where that field is read, and nowhere else: every kind of set,
// over one table or a join, gives every row, a walk that does not read the field passes it, and
// after the error the set is still at the row, whose other fields read, and moves on as before.
// A first row holding one opens like any other.
TEST_F(Rs, AValueTheFieldCannotHoldRaisesOnlyWhereThatFieldIsRead) {
    if (servedByServer(*db)) GTEST_SKIP() << "the values are written into the file beside the layer";
    addTable(*db, QStringLiteral("V"),
             {field(QStringLiteral("K"), dbLong), field(QStringLiteral("X"), dbText, 10),
              field(QStringLiteral("D"), dbDate), field(QStringLiteral("C"), dbCurrency)});
    addTable(*db, QStringLiteral("J"), {field(QStringLiteral("K"), dbLong), field(QStringLiteral("Name"), dbText, 10)});
    QList<QList<Variant>> values, names;
    for (int k = 1; k <= 10; ++k) {
        values << QList<Variant>{Variant(k), Variant(QStringLiteral("r%1").arg(k)), Variant::date(38000 + k), Variant(double(k))};
        names << QList<Variant>{Variant(k), Variant(QStringLiteral("n%1").arg(k))};
    }
    db->ExecuteForRows(QStringLiteral("Insert Into V (K, X, D, C) Values %1"), values, dbFailOnError);
    db->ExecuteForRows(QStringLiteral("Insert Into J (K, Name) Values %1"), names, dbFailOnError);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db->Name().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE V SET D = 1e10 WHERE K = 5; UPDATE V SET C = 1e16 WHERE K = 7", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close_v2(raw);

    const QString join = QStringLiteral("Select V.K, V.X, V.D, V.C, J.Name From V Inner Join J On V.K = J.K Order By V.K");
    const struct {
        QString source;
        int type;
    } sets[] = {
        {QStringLiteral("V"), dbOpenTable},
        {QStringLiteral("Select * From V"), dbOpenDynaset},
        {QStringLiteral("Select * From V"), dbOpenSnapshot},
        {QStringLiteral("Select * From V"), dbOpenForwardOnly},
        {join, dbOpenDynaset},
        {join, dbOpenSnapshot},
        {join, dbOpenForwardOnly},
    };
    for (const auto& s : sets) {
        SCOPED_TRACE((s.source + QStringLiteral(" / ") + QString::number(s.type)).toStdString());
        // A walk that reads other fields passes the rows.
        QStringList keys;
        auto rs = db->OpenRecordset(s.source, s.type);
        for (; !rs->Eof(); rs->MoveNext()) keys << rs->Value(QStringLiteral("X")).toString();
        EXPECT_EQ(keys, (QStringList{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"}));
        // A walk that reads every field meets the error at the field, and goes on.
        QStringList read;
        rs = db->OpenRecordset(s.source, s.type);
        for (; !rs->Eof(); rs->MoveNext()) {
            QString row = rs->Value(QStringLiteral("K")).toString();
            for (const char* f : {"D", "C"}) {
                const int error = errorOf([&] { rs->Value(QString::fromLatin1(f)); });
                if (error) row += QStringLiteral(" %1:%2").arg(QString::fromLatin1(f)).arg(error);
            }
            EXPECT_FALSE(rs->Bof());
            row += QLatin1Char(' ') + rs->Value(QStringLiteral("X")).toString();
            read << row;
        }
        EXPECT_EQ(read, (QStringList{"1 r1", "2 r2", "3 r3", "4 r4", "5 D:3349 r5", "6 r6", "7 C:3349 r7", "8 r8",
                                     "9 r9", "10 r10"}));
        EXPECT_TRUE(rs->Eof());
        if (s.type != dbOpenForwardOnly) {
            rs->MoveLast();
            rs->MovePrevious();
            rs->MovePrevious();
            rs->MovePrevious();
            EXPECT_EQ(rs->Value(QStringLiteral("K")).toLong(), 7);
            EXPECT_EQ(errorOf([&] { rs->Value(QStringLiteral("C")); }), 3349);
            rs->MovePrevious();
            EXPECT_EQ(rs->Value(QStringLiteral("K")).toLong(), 6);
            rs->FindFirst(QStringLiteral("X = 'r8'"));
            EXPECT_FALSE(rs->NoMatch());
            EXPECT_EQ(rs->Value(QStringLiteral("K")).toLong(), 8);
            EXPECT_EQ(rs->RecordCount(), 10);
        }
    }
    // The first row holds one.
    for (int type : {int(dbOpenDynaset), int(dbOpenSnapshot), int(dbOpenForwardOnly)}) {
        auto rs = db->OpenRecordset(QStringLiteral("Select D, X From V Where K >= 5 Order By K"), type);
        EXPECT_EQ(rs->Value(QStringLiteral("X")).toString(), QStringLiteral("r5")) << type;
        EXPECT_EQ(errorOf([&] { rs->Value(QStringLiteral("D")); }), 3349) << type;
        rs->MoveNext();
        EXPECT_EQ(rs->Value(QStringLiteral("D")).toDouble(), 38006.0) << type;
    }
}

TEST_F(Rs, RecordsetsOfTheSameStatementRunSideBySide) {
    // Prepared statements are reused between recordsets: two open at once over the same source,
    // each reading other fields in another order, and a column added in between, keep apart.
    const QString source = QStringLiteral("Select * From T Order By T51 Desc");
    auto first = db->OpenRecordset(source);
    auto second = db->OpenRecordset(source);
    QStringList seen;
    second->MoveNext();
    for (; !first->Eof(); first->MoveNext()) {
        seen << first->Value(QStringLiteral("T14")).toString();
        if (!second->Eof()) {
            seen << second->Value(QStringLiteral("T5")).toString() + second->Value(QStringLiteral("NoS")).toString();
            second->MoveNext();
        }
    }
    EXPECT_EQ(seen, (QStringList{"50", "c4", "40", "b3", "30", "a2", "20", "b1", "10"}));
    first->Close();
    second->Close();
    db->Execute(QStringLiteral("Alter Table T Add Column T10 Char(20)"));
    db->Execute(QStringLiteral("Update T Set T10 = 'x' & T5"));
    auto again = db->OpenRecordset(source);
    EXPECT_EQ(again->Value(QStringLiteral("T10")).toString(), QStringLiteral("xa"));
    EXPECT_EQ(again->Value(QStringLiteral("T14")).toString(), QStringLiteral("50"));
}

TEST_F(Rs, StatementsKeptForReuseFollowTheSchema) {
    // A recordset holds its statements while it is open: the schema changes meanwhile, and the
    // kept statements are given up in between because more texts ran than are kept. Each
    // statement handed out afterwards is one of the schema as it is then.
    const QString source = QStringLiteral("Select * From T Where T5 = ?");
    auto open = db->OpenRecordset(source, dbOpenDynaset, 0, {Variant("a")});
    EXPECT_EQ(open->Value(QStringLiteral("T51")).toLong(), 2);
    db->Execute(QStringLiteral("Drop Table T"));
    addTable(*db, QStringLiteral("T"), {field(QStringLiteral("T14"), dbText, 10), field(QStringLiteral("T5"), dbText, 10)});
    db->Execute(QStringLiteral("Insert Into T (T5, T14) Values ('a', 'new')"));
    auto during = db->OpenRecordset(source, dbOpenDynaset, 0, {Variant("a")});
    open.reset();
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(rowsOf(*db, QStringLiteral("Select T14 From T Where T5 <> '%1'").arg(i)), QStringList{"new"});
    EXPECT_EQ(during->Value(QStringLiteral("T14")).toString(), QStringLiteral("new"));
    during.reset();
    for (int round = 0; round < 2; ++round) {
        auto again = db->OpenRecordset(source, dbOpenDynaset, 0, {Variant("a")});
        EXPECT_EQ(again->FieldNames(), (QStringList{"T14", "T5"}));
        EXPECT_EQ(again->Value(QStringLiteral("T14")).toString(), QStringLiteral("new"));
    }
}

TEST_F(Rs, KeysetSeesExecuteUpdatesButNotExecuteInserts) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * From T"));
    EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 1);
    db->Execute(QStringLiteral("Update T Set T51 = T51 + 100"));
    db->Execute(QStringLiteral("Insert Into T (T5, T51) Values ('z', 9)"));
    db->Execute(QStringLiteral("Delete From T Where T5 = 'c'"));
    // The current row shows the new value at once; the membership was fixed at opening.
    EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 101);
    EXPECT_EQ(walk(*rs), (QStringList{"b101", "a102", "b103", "a105"}));
    // Requery takes the table as it is now.
    rs->Requery();
    EXPECT_EQ(walk(*rs), (QStringList{"b101", "a102", "b103", "a105", "z9"}));
}

TEST_F(Rs, ANewRowNeverTakesTheKeyOfADeletedMember) {
    // The last member is deleted and a row inserted: the new row must not pass for the old one.
    for (const char* source : {"Select * From T", "Select * From T Where T51 > 0", "T"}) {
        auto rs = db->OpenRecordset(QString::fromUtf8(source));
        db->Execute(QStringLiteral("Delete From T Where T51 >= 5"));
        db->Execute(QStringLiteral("Insert Into T (T5, T51) Values ('new', 6)"));
        EXPECT_EQ(walk(*rs), (QStringList{"b1", "a2", "b3", "c4"})) << source;
    }
}

TEST_F(Rs, RowsAddedThroughTheRecordsetJoinItsEnd) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * From T Where T5 = 'a'"));
    QStringList seen;
    int added = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        seen << rs->Value(QStringLiteral("T5")).toString() + rs->Value(QStringLiteral("T51")).toString();
        if (added++ < 2) {  // adds while walking; the walk reaches them
            rs->AddNew();
            EXPECT_EQ(rs->EditMode(), dbEditAdd);
            rs->SetValue(QStringLiteral("T5"), QStringLiteral("n"));
            rs->SetValue(QStringLiteral("T51"), added);
            rs->Update();
            EXPECT_EQ(rs->EditMode(), dbEditNone);
        }
    }
    EXPECT_EQ(seen, (QStringList{"a2", "a5", "n1", "n2"}));
    EXPECT_EQ(rs->RecordCount(), 4);
    // The new row is reachable by its bookmark.
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 2);
}

TEST_F(Rs, RowsAddedToALargeTableBeforeItsKeysAreReadJoinItsEnd) {
    // A table walked a block of keys at a time: rows added before the walk has read every key
    // still come after the last of them, and the bookmark of the last one added still finds it.
    {
        Transaction t(*db);
        for (int i = 6; i <= 1000; ++i)
            db->Execute(QStringLiteral("Insert Into T (T5, T51) Values ('x', %1)").arg(i));
        t.commit();
    }
    for (const char* source : {"T", "Select * From T"}) {
        SCOPED_TRACE(source);
        auto rs = db->OpenRecordset(QString::fromUtf8(source));
        for (int k = 1; k <= 2; ++k) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("T5"), QStringLiteral("new"));
            rs->SetValue(QStringLiteral("T51"), 2000 + k);
            rs->Update();
        }
        const QByteArray last = rs->LastModified();
        db->Execute(QStringLiteral("Insert Into T (T5, T51) Values ('other', 3000)"));  // not a member
        QList<double> seen;
        for (; !rs->Eof(); rs->MoveNext()) seen << rs->Value(QStringLiteral("T51")).toDouble();
        ASSERT_EQ(seen.size(), 1002);
        EXPECT_EQ(seen.mid(998), (QList<double>{999, 1000, 2001, 2002}));
        EXPECT_EQ(rs->RecordCount(), 1002);
        rs->SetBookmark(last);
        EXPECT_EQ(rs->Value(QStringLiteral("T51")).toDouble(), 2002);
        rs->Close();
        db->Execute(QStringLiteral("Delete From T Where T51 > 1000"));
    }
}

TEST_F(Rs, FoldRowsInPlaceWhileWalking) {
    // The grouping of the daily sales queries: each group's rows summed into its first row, the
    // others deleted while the walk goes on, and skipped when it reaches them.
    auto rs = db->OpenRecordset(QStringLiteral("Select * From T"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString key = rs->Value(QStringLiteral("T5")).toString();
        const QString first = rs->Value(QStringLiteral("NoS")).toString();
        auto sum = db->OpenRecordset(QStringLiteral("Select Sum(T51) As Q, Sum(T14) As A From T Where T5 = ") +
                                     SqlQuote(key));
        const double q = sum->Value(QStringLiteral("Q")).toDouble();
        const double a = sum->Value(QStringLiteral("A")).toDouble();
        rs->Edit();
        rs->SetValue(QStringLiteral("T51"), q);
        rs->SetValue(QStringLiteral("T14"), a);
        rs->Update();
        db->Execute(QStringLiteral("Delete From T Where T5 = ") + SqlQuote(key) + QStringLiteral(" And NoS <> ") + first);
    }
    rs->Requery();
    EXPECT_EQ(walk(*rs), (QStringList{"b4", "a7", "c4"}));
    // The same with the recordset's own Delete on a second cursor.
    db->Execute(QStringLiteral("Insert Into T (T5, T51) Values ('a', 1)"));
    auto outer = db->OpenRecordset(QStringLiteral("T"), dbOpenTable);
    auto inner = db->OpenRecordset(QStringLiteral("T"), dbOpenTable);
    for (; !outer->Eof(); outer->MoveNext()) {
        const QString key = outer->Value(QStringLiteral("T5")).toString();
        inner->FindFirst(QStringLiteral("T5 = ") + SqlQuote(key));
        inner->FindNext(QStringLiteral("T5 = ") + SqlQuote(key));
        while (!inner->NoMatch()) {
            outer->Edit();
            outer->SetValue(QStringLiteral("T51"), outer->Value(QStringLiteral("T51")).toDouble() +
                                                       inner->Value(QStringLiteral("T51")).toDouble());
            outer->Update();
            inner->Delete();
            inner->FindNext(QStringLiteral("T5 = ") + SqlQuote(key));
        }
    }
    outer->Requery();
    EXPECT_EQ(walk(*outer), (QStringList{"b4", "a8", "c4"}));
}

// A long walk keeps only the fields it has read in its blocks: a field first read half-way, read
// out of the table's order, or an edit of a field never read, finds each row's own values.
TEST_F(Rs, AWalkWideningItsFieldsMidwayReadsEachRowsOwnValues) {
    constexpr int kRows = 3000;
    {
        Transaction tr(*db);
        db->Execute(QStringLiteral("Delete From T"));
        for (int i = 0; i < kRows; ++i)
            db->Execute(QStringLiteral("Insert Into T (T5, T51, T14) Values ('k%1', %1, %2)").arg(i).arg(i * 10));
        tr.commit();
    }
    // The whole table, read block by block as the walk goes, and a filtered set of keys.
    for (const char* source : {"Select * From T", "Select * From T Where NoS > 0"}) {
        SCOPED_TRACE(source);
        auto rs = db->OpenRecordset(QString::fromLatin1(source));
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++n) {
            ASSERT_EQ(rs->Value(QStringLiteral("T14")).toDouble(), n * 10.0) << n;
            if (n >= 1000) {
                ASSERT_EQ(rs->Value(QStringLiteral("T5")).toString(), QStringLiteral("k%1").arg(n)) << n;
            }
            if (n >= 2000) {
                ASSERT_EQ(rs->Value(QStringLiteral("NoS")).toDouble(), n + 6.0) << n;
            }
            if (n % 700 == 699) {
                rs->Edit();
                rs->SetValue(QStringLiteral("T51"), -1.0);
                rs->Update();
            }
        }
        EXPECT_EQ(n, kRows);
        auto edited = db->OpenRecordset(QStringLiteral("Select T5, T51 From T Where T51 < 0 Order By NoS"));
        EXPECT_EQ(walk(*edited), (QStringList{"k699-1", "k1399-1", "k2099-1", "k2799-1"}));
    }
}

TEST_F(Rs, RecordCountAsDaoGivesIt) {
    auto empty = db->OpenRecordset(QStringLiteral("Select * From T Where NoS < 0"));
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(errorOf([&] { empty->MoveFirst(); }), 3021);
    EXPECT_EQ(errorOf([&] { empty->Value(QStringLiteral("T5")); }), 3021);

    for (int type : {int(dbOpenDynaset), int(dbOpenSnapshot)}) {
        auto rs = db->OpenRecordset(QStringLiteral("Select * From T"), type);
        EXPECT_EQ(rs->RecordCount(), 1) << type;
        rs->MoveNext();
        EXPECT_EQ(rs->RecordCount(), 2) << type;
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), 5) << type;
        rs->MoveFirst();
        EXPECT_EQ(rs->RecordCount(), 5) << type;
    }
    auto table = db->OpenRecordset(QStringLiteral("T"), dbOpenTable);
    EXPECT_EQ(table->RecordCount(), 5);
    table->Delete();
    EXPECT_EQ(table->RecordCount(), 4);
    auto joined = db->OpenRecordset(QStringLiteral("Select T.T5 From T, T As U Where T.NoS = U.NoS"));
    joined->MoveLast();
    EXPECT_EQ(joined->RecordCount(), 4);
}

TEST_F(Rs, NavigationPositionsAndBookmarks) {
    auto rs = db->OpenRecordset(QStringLiteral("Select * From T"));
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    rs->Move(3);
    EXPECT_EQ(rs->Value(QStringLiteral("T5")).toString(), QStringLiteral("c"));
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    const QByteArray mark = rs->Bookmark();
    rs->MovePrevious();
    rs->Move(-10);
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), 3021);
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 4);
    rs->SetAbsolutePosition(1);
    EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 2);
    EXPECT_EQ(errorOf([&] { rs->SetAbsolutePosition(99); }), 3001);
    EXPECT_EQ(errorOf([&] { rs->SetBookmark(QByteArray("nonsense")); }), 3159);
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3021);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3021);
    EXPECT_EQ(errorOf([&] { rs->Delete(); }), 3021);
    // Deleted rows are skipped by position too.
    rs->MoveFirst();
    rs->Delete();
    EXPECT_EQ(errorOf([&] { rs->Value(QStringLiteral("T5")); }), 3167);
    rs->MoveNext();
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 2);
    rs->Close();
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3420);
}

// BOF and EOF are places of their own past the ends of every kind of set: a move back from EOF
// reaches the last row as MovePrevious does, a move on from BOF counts BOF as a step, and a move
// past an end stops on it. Steps: F(irst) L(ast) N(ext) P(revious), a signed number for Move;
// after each, the row's T51, BOF, EOF or the error raised.
TEST_F(Rs, MovesCountBofAndEofAsPlacesPastTheEnds) {
    const struct {
        const char* steps;
        const char* trace;
    } cases[] = {
        {"L N -1", "5 EOF 5"},
        {"L N P", "5 EOF 5"},
        {"L N -2", "5 EOF 4"},
        {"P +2", "BOF 2"},
        {"P +1", "BOF 1"},
        {"P N", "BOF 1"},
        {"P +9", "BOF EOF"},
        {"L -9", "5 BOF"},
        {"L N -9", "5 EOF BOF"},
        {"+2 -1 +3", "3 2 5"},
        {"L N +1 -1", "5 EOF 3021 5"},
        {"P -1 +1", "BOF 3021 1"},
    };
    const struct {
        const char* source;
        int type;
    } sets[] = {
        {"T", dbOpenTable},
        {"T", dbOpenDynaset},
        {"Select * From T Where T51 > 0 Order By T51", dbOpenDynaset},
        {"T", dbOpenSnapshot},
        {"Select T.T51 From T, T As U Where T.NoS = U.NoS", dbOpenDynaset},
        {"Select * From T", dbOpenForwardOnly},
    };
    for (const auto& set : sets)
        for (const auto& c : cases) {
            auto rs = db->OpenRecordset(QString::fromUtf8(set.source), set.type);
            QStringList trace;
            for (const QString& step : QString::fromUtf8(c.steps).split(QLatin1Char(' '))) {
                const int error = errorOf([&] {
                    if (step == QLatin1String("F")) rs->MoveFirst();
                    else if (step == QLatin1String("L")) rs->MoveLast();
                    else if (step == QLatin1String("N")) rs->MoveNext();
                    else if (step == QLatin1String("P")) rs->MovePrevious();
                    else rs->Move(step.toLong());
                });
                if (error) trace << QString::number(error);
                else if (rs->Eof()) trace << QStringLiteral("EOF");
                else if (rs->Bof()) trace << QStringLiteral("BOF");
                else trace << rs->Value(QStringLiteral("T51")).toString();
            }
            EXPECT_EQ(trace.join(QLatin1Char(' ')), QString::fromUtf8(c.trace)) << set.source << " " << set.type << ": " << c.steps;
        }
}

// A row deleted after the set was opened (through another set, by a statement, or through the
// set itself) is refused with 3167 where the set meets it: a bookmark to it leaves the set on the
// row it was on, and Move 0, which reads the current row again, finds it gone.
TEST_F(Rs, ARowDeletedMeanwhileIsRefusedWhereItIsMet) {
    const std::vector<std::pair<const char*, std::function<void(Recordset&)>>> deletes = {
        {"another set", [&](Recordset&) {
             auto other = db->OpenRecordset(QStringLiteral("Select * From T Where T51 = 3"));
             other->Delete();
         }},
        {"a statement", [&](Recordset&) { db->Execute(QStringLiteral("Delete From T Where T51 = 3")); }},
        {"the set itself", [&](Recordset& rs) {
             rs.SetAbsolutePosition(2);
             rs.Delete();
         }},
    };
    const struct {
        const char* source;
        int type;
    } sets[] = {
        {"T", dbOpenTable},
        {"T", dbOpenDynaset},
        {"Select T5, T51 From T Where T51 > 0", dbOpenDynaset},
    };
    for (const auto& set : sets)
        for (const auto& [how, remove] : deletes) {
            db->Execute(QStringLiteral("Delete From T"));
            for (int i = 1; i <= 5; ++i) db->Execute(QStringLiteral("Insert Into T (T5, T51) Values ('r', ?)"), 0, {i});
            auto rs = db->OpenRecordset(QString::fromUtf8(set.source), set.type);
            const std::string what = std::string(set.source) + " " + std::to_string(set.type) + ", deleted by " + how;
            rs->Move(2);
            const QByteArray mark = rs->Bookmark();
            remove(*rs);
            rs->MoveFirst();
            EXPECT_EQ(errorOf([&] { rs->SetBookmark(mark); }), 3167) << what;
            EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 1) << what;  // still where it was
            // Move 0 on the row while it is deleted under the set.
            rs->Move(1);
            const QByteArray second = rs->Bookmark();
            db->Execute(QStringLiteral("Delete From T Where T51 = 2"));
            EXPECT_EQ(errorOf([&] { rs->Move(0); }), 3167) << what;
            EXPECT_EQ(errorOf([&] { rs->Value(QStringLiteral("T51")); }), 3167) << what;
            EXPECT_EQ(errorOf([&] { rs->SetBookmark(second); }), 3167) << what;
            rs->MoveNext();
            EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 4) << what;
            rs->Move(0);
            EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 4) << what;
        }
}

TEST_F(Rs, FindWithJetCriteria) {
    db->Execute(QStringLiteral("Update T Set T5 = 'Name''s' Where T51 = 4"));
    for (int type : {int(dbOpenDynaset), int(dbOpenSnapshot)}) {
        auto rs = db->OpenRecordset(QStringLiteral("Select * From T"), type);
        rs->FindFirst(QStringLiteral("T5='A'"));  // case-blind, like every text comparison
        ASSERT_FALSE(rs->NoMatch()) << type;
        EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 2);
        rs->FindNext(QStringLiteral("T5='a'"));
        EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 5);
        rs->FindNext(QStringLiteral("T5='a'"));
        EXPECT_TRUE(rs->NoMatch());
        EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 5);  // stays where it was
        rs->FindLast(QStringLiteral("T5 = 'b' And T51 > 0"));
        EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 3);
        rs->FindPrevious(QStringLiteral("T5 Like 'B*'"));
        EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 1);
        rs->FindFirst(QStringLiteral("T5 = ") + SqlQuote(QStringLiteral("Name's")));
        EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 4);
        rs->FindFirst(QStringLiteral("T5 = 'none'"));
        EXPECT_TRUE(rs->NoMatch());
    }
}

TEST_F(Rs, JoinsGroupsAndExpressionsAreReadOnly) {
    const char* sources[] = {
        "Select T.T5, U.T51 From T, T As U Where T.NoS = U.NoS",
        "Select T5, Sum(T51) As Q From T Group By T5",
        "Select T5, T51 * 2 As Twice From T",
        "Select Distinct T5 From T",
    };
    for (const char* s : sources) {
        auto rs = db->OpenRecordset(QString::fromUtf8(s));
        EXPECT_FALSE(rs->Updatable()) << s;
        EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3027) << s;
        EXPECT_EQ(errorOf([&] { rs->AddNew(); }), 3027) << s;
    }
    auto snap = db->OpenRecordset(QStringLiteral("T"), dbOpenSnapshot);
    EXPECT_EQ(errorOf([&] { snap->Delete(); }), 3027);
    auto grouped = db->OpenRecordset(QStringLiteral("Select T5, Sum(T51) As Q From T Group By T5"));
    QStringList groups;
    for (; !grouped->Eof(); grouped->MoveNext())
        groups << grouped->Value(QStringLiteral("T5")).toString() + grouped->Value(QStringLiteral("Q")).toString();
    EXPECT_EQ(groups, (QStringList{"a7", "b4", "c4"}));
}

TEST_F(Rs, EditCancelAndUpdateOfARowDeletedMeanwhile) {
    auto rs = db->OpenRecordset(QStringLiteral("Select T5, T51 From T Where T5 = 'b'"));
    EXPECT_EQ(rs->FieldNames(), (QStringList{"T5", "T51"}));
    rs->Edit();
    EXPECT_EQ(rs->EditMode(), dbEditInProgress);
    rs->SetValue(QStringLiteral("T51"), 99);
    EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 99);  // the edit buffer
    rs->CancelUpdate();
    EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 1);
    EXPECT_EQ(errorOf([&] { rs->CancelUpdate(); }), 3020);
    // Fields by name are case-blind; a missing one is 3265.
    EXPECT_EQ(rs->Fields(QStringLiteral("t51")).Name(), QStringLiteral("T51"));
    EXPECT_EQ(rs->Fields(QStringLiteral("t51")).Type(), int(dbDouble));
    EXPECT_EQ(errorOf([&] { rs->Fields(QStringLiteral("T14")); }), 3265);
    EXPECT_EQ(errorOf([&] { rs->Fields(7); }), 3265);
    rs->Edit();
    rs->SetValue(QStringLiteral("T51"), 7);
    db->Execute(QStringLiteral("Delete From T Where T5 = 'b'"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3167);
    EXPECT_EQ(rs->EditMode(), dbEditNone);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());  // the other deleted row is skipped too
}

TEST_F(Rs, ClosingTheDatabaseClosesItsRecordsets) {
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    db->Close();
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3420);
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Delete From T")); }), 3420);
}


// A query's rows are read as the walk reaches them; a large join must still give the rows of
// the moment it opened, whatever this connection or another writes before the walk ends.
class LargeQuery : public Rs {
protected:
    static constexpr int kRows = 1000;  // several blocks of rows
    void SetUp() override {
        Rs::SetUp();
        fill();
    }
    void fill() {
        db->Execute(QStringLiteral("Delete From T"));
        Transaction tr(*db);
        for (int i = 1; i <= kRows; ++i)
            db->Execute(QStringLiteral("Insert Into T (T5, T51, T14) Values (?, ?, ?)"), 0,
                        {Variant(QStringLiteral("k%1").arg(i)), Variant(i), Variant(i % 3 == 0 ? 0.5 : 1.0)});
        tr.commit();
    }
    std::unique_ptr<Recordset> openJoin() {
        return db->OpenRecordset(QStringLiteral("Select T.T5, U.T51 From T, T As U Where T.NoS = U.NoS"));
    }
    // The T51 of every row from the current one to the end, and how many there were.
    static std::pair<long, double> rest(Recordset& rs) {
        long n = 0;
        double sum = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++n) sum += rs.Value(QStringLiteral("T51")).toDouble();
        return {n, sum};
    }
};

TEST_F(LargeQuery, WritesMadeWhileAQueryIsHalfReadDoNotShowInIt) {
    const std::vector<std::pair<const char*, std::function<void(Database&)>>> writes = {
        {"insert", [](Database& d) { d.Execute(QStringLiteral("Insert Into T (T5, T51) Values ('new', 5000)")); }},
        {"update", [](Database& d) { d.Execute(QStringLiteral("Update T Set T51 = 0")); }},
        {"delete", [](Database& d) { d.Execute(QStringLiteral("Delete From T Where T51 > 10")); }},
        {"transaction", [](Database& d) {
             Transaction tr(d);
             d.Execute(QStringLiteral("Delete From T"));
             tr.commit();
         }},
        {"recordset edit", [](Database& d) {
             auto rs = d.OpenRecordset(QStringLiteral("Select * From T Where T51 = 900"));
             rs->Edit();
             rs->SetValue(QStringLiteral("T51"), -1);
             rs->Update();
         }},
        {"schema", [](Database& d) { d.Execute(QStringLiteral("Alter Table T Add Column T99 Long")); }},
    };
    for (const auto& [name, write] : writes) {  // the schema change last: it is made once
        fill();
        auto rs = openJoin();
        rs->Move(10);
        bool complete = true;
        EXPECT_LT(rs->CountRows(0, &complete), kRows) << name;  // only what the walk needed so far
        EXPECT_FALSE(complete) << name;
        write(*db);
        EXPECT_EQ(rs->AbsolutePosition(), 10) << name;
        const auto [n, sum] = rest(*rs);
        EXPECT_EQ(n, kRows - 10) << name;
        EXPECT_EQ(sum, double(kRows) * (kRows + 1) / 2 - 55) << name;
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), kRows) << name;
    }
}

// Inside a transaction, rows written to another table cannot show in a walk of one table: the
// walk goes on reading as it goes, so that a report writing a row for each row it reads holds a
// block, not the whole table. A write to the walked table, or one outside a transaction, still
// has the rest read first; either way the walk gives the rows of the moment it opened.
TEST_F(LargeQuery, AWalkOfOneTableReadsOnWhileItsTransactionWritesAnother) {
    db->Execute(QStringLiteral("Create Table W (NoS Counter, A Long)"));
    struct Case {
        const char* name;
        bool inTransaction;
        const char* write;
        bool readsOn;
    };
    const Case cases[] = {
        {"another table, in a transaction", true, "Insert Into W (A) Values (1)", true},
        {"the walked table, in a transaction", true, "Insert Into T (T5, T51) Values ('new', 5000)", false},
        {"another table, outside a transaction", false, "Insert Into W (A) Values (1)", false},
    };
    for (const Case& c : cases) {
        fill();
        std::optional<Transaction> tr;
        if (c.inTransaction) tr.emplace(*db);
        auto rs = db->OpenRecordset(QStringLiteral("Select T5, T51 From T Where T51 > 0 Order By T51"), dbOpenForwardOnly);
        long n = 0;
        double sum = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++n) {
            sum += rs->Value(QStringLiteral("T51")).toDouble();
            if (n != 10 && n != 300) continue;  // blocks of rows still to come
            db->Execute(QString::fromUtf8(c.write));
            bool complete = false;
            rs->CountRows(0, &complete);
            EXPECT_EQ(complete, !c.readsOn) << c.name;
        }
        EXPECT_EQ(n, kRows) << c.name;
        EXPECT_EQ(sum, double(kRows) * (kRows + 1) / 2) << c.name;
        if (tr) tr->commit();
    }
}

TEST_F(LargeQuery, AnotherConnectionsCommitNeitherShowsNorBlocksThisOnesWrites) {
    auto rs = openJoin();
    rs->MoveNext();
    DatabasePtr other = DBEngine::OpenDatabase(db->Name());
    other->Execute(QStringLiteral("Delete From T Where T51 > 500"));
    // This connection writes after the other one committed, with the query still open.
    db->Execute(QStringLiteral("Insert Into T (T5, T51) Values ('mine', 1)"));
    EXPECT_EQ(rest(*rs).first, kRows - 1);
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Count(*) From T")), QStringList{"501"});
    other->Close();
}

TEST_F(LargeQuery, AnExpressionsTypeIsTheOneItsWholeSetGives) {
    // Whole numbers in the first blocks, a fraction only near the end: the column is Double from
    // the first row on, as when the set was read whole.
    db->Execute(QStringLiteral("Update T Set T14 = 2 Where T51 < 990"));
    auto rs = db->OpenRecordset(QStringLiteral("Select T5, T14 * 2 As Twice, T51 + 1 As Next From T"));
    EXPECT_EQ(rs->FieldType(1), int(dbDouble));
    EXPECT_EQ(rs->Value(QStringLiteral("Twice")).type(), runtime::VarType::Double);
    EXPECT_EQ(rs->FieldType(2), int(dbDouble));  // T51 is a Double column
    rs->MoveLast();
    EXPECT_EQ(rs->Value(QStringLiteral("Twice")).toDouble(), 2.0);
    auto whole = db->OpenRecordset(QStringLiteral("Select NoS + 0 As N From T"));
    EXPECT_EQ(whole->FieldType(0), int(dbLong));
    // A column Null in every row read so far takes its type from the rows after them.
    auto late = db->OpenRecordset(QStringLiteral("Select IIf(T51 > 990, 'x', Null) As Name From T"));
    EXPECT_TRUE(late->Value(QStringLiteral("Name")).isNull());
    EXPECT_EQ(late->FieldType(0), int(dbText));
    auto lateNumber = db->OpenRecordset(QStringLiteral("Select IIf(T51 > 990, 1.5, Null) As Part From T"));
    EXPECT_EQ(lateNumber->FieldType(0), int(dbDouble));
}

TEST_F(LargeQuery, AHalfReadQueryClosedOrRequeriedLeavesNothingOpen) {
    auto rs = openJoin();
    rs->Move(300);
    rs->Requery();
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    rs->Move(300);
    rs->Close();
    db->Execute(QStringLiteral("Drop Table T"));  // no statement left reading it
    EXPECT_FALSE(db->TableDefs().Exists(QStringLiteral("T")));
    addTable(*db, QStringLiteral("T"), {field(QStringLiteral("NoS"), dbLong, 4, QString(), 17)});
    auto other = db->OpenRecordset(QStringLiteral("Select T.NoS From T, T As U"));
    db->Close();
    EXPECT_FALSE(other->IsOpen());
}


TEST_F(LargeQuery, AQueryIsCountedWithoutBeingReadAndTheCountMatchesItsRows) {
    const std::vector<std::pair<const char*, long>> cases = {
        {"Select T.T5, U.T51 From T, T As U Where T.NoS = U.NoS", kRows},
        {"Select T5 From T Where T51 > 600 Order By T5 Desc", kRows - 600},
        {"Select Distinct T14 From T", 2},
        {"Select T.T5 From T, T As U Where T.NoS = U.NoS And U.T51 < 0", 0},
    };
    for (const auto& [sql, expected] : cases) {
        auto rs = db->OpenRecordset(QString::fromUtf8(sql), dbOpenSnapshot);
        bool complete = false;
        EXPECT_EQ(rs->CountRows(-1, &complete), expected) << sql;
        EXPECT_TRUE(complete) << sql;
        EXPECT_EQ(rs->RecordCount(), expected > 0 ? 1 : 0) << sql;  // as DAO counts: rows visited
    }
    // Counted while another connection deletes rows: the count is the set's, as it opened.
    auto rs = openJoin();
    DatabasePtr other = DBEngine::OpenDatabase(db->Name());
    other->Execute(QStringLiteral("Delete From T Where T51 > 100"));
    EXPECT_EQ(rs->CountRows(-1, nullptr), kRows);
    EXPECT_EQ(rest(*rs).first, kRows);
    other->Close();
}


TEST_F(LargeQuery, AForwardOnlyWalkKeepsOnlyTheBlockItIsIn) {
    for (int options : {0, int(dbForwardOnly)}) {
        auto rs = options ? db->OpenRecordset(QStringLiteral("Select T5, T51 From T"), dbOpenSnapshot, options)
                          : db->OpenRecordset(QStringLiteral("Select T5, T51 From T"), dbOpenForwardOnly);
        EXPECT_EQ(rs->CountRows(-1, nullptr), kRows) << options;
        rs->Move(5);
        rs->MovePrevious();  // inside the block the walk is in
        EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), 5) << options;
        rs->MoveFirst();
        double sum = 0;
        long n = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++n) {
            EXPECT_EQ(rs->AbsolutePosition(), n);
            sum += rs->Value(QStringLiteral("T51")).toDouble();
        }
        EXPECT_EQ(n, kRows) << options;
        EXPECT_EQ(sum, double(kRows) * (kRows + 1) / 2) << options;
        EXPECT_EQ(rs->RecordCount(), kRows) << options;
        EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), 3219) << options;  // those rows are gone
        rs->Requery();
        EXPECT_EQ(rs->Value(QStringLiteral("T5")).toString(), QStringLiteral("k1")) << options;
        rs->Move(300);
        EXPECT_EQ(errorOf([&] { rs->SetAbsolutePosition(3); }), 3219) << options;
        rs->MoveLast();
        EXPECT_EQ(rs->Value(QStringLiteral("T51")).toLong(), kRows) << options;
    }
}

}  // namespace
