// Recordset semantics the system relies on: a dynaset is a keyset read fresh on each visit, rows
// it adds go to its end, deleted rows are skipped, counts and positions are DAO's.
#include "dao_test_util.h"

using namespace dao;
using namespace daotest;

namespace {

class Rs : public DaoTest {
protected:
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

}  // namespace
