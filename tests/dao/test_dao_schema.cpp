// Tables made through table definitions: every property reported back, columns added later,
// counters, defaults, and the rules the engine enforces (size, required, validation, types).
#include "dao_test_util.h"

#include <sqlite3.h>

using namespace dao;
using namespace daotest;

namespace {

// Checks that what is set on a table definition in memory survives the trip to the database file
// and back, and that the engine then applies it to new rows. Each test starts from the database
// that SetUp creates, adds tables through TableDef objects or SQL, and reads the result through
// recordsets, collections or a raw SQLite connection. Definitions come first: a field's properties
// must be set before AppendField, and a new TableDef reaches the database with TableDefs().Append.
// Failures are compared by DAO error number, which errorOf returns as 0 when nothing was raised.
class Schema : public DaoTest {
protected:
    DatabasePtr db;
    void SetUp() override { db = create(); }

    // The field comes from a nameless TableDef that is never appended, so building one leaves the
    // database unchanged. The attributes given here replace whatever CreateField chose, which lets
    // the test compare exact values later.
    FieldDef full(const QString& name, int type, int size, int attributes, const QString& def, int pos,
                  bool required, const QString& rule, const QString& text) {
        FieldDef f = db->CreateTableDef(QString()).CreateField(name, type, size);
        f.Attributes = attributes;
        f.DefaultValue = def;
        f.OrdinalPosition = pos;
        f.Required = required;
        f.ValidationRule = rule;
        f.ValidationText = text;
        return f;
    }
};

TEST_F(Schema, CreatedTableReportsEveryPropertyBack) {
    TableDef t = db->CreateTableDef(QStringLiteral("Chai2Wu4Jie2Zhuan3Ri4"));
    t.Attributes = 0;
    // The list is deliberately not in position order, and its positions have gaps and a shared
    // value, so a layer that renumbered fields or kept plain append order would fail. It also
    // holds non-ASCII text, a default of one quoted blank and a validation text of one bare blank,
    // which trimming would lose.
    const std::vector<FieldDef> fields = {
        full("NoS", dbLong, 4, 17, "", 0, false, "", ""),
        full("T30", dbInteger, 2, 1, "0", 2, false, "<=31", "数据错误:请输入小于 31 的数值!"),
        full("T17", dbText, 10, 2, "' '", 2, false, "", ""),
        full("T96", dbMemo, 0, 2, "空", 5, false, "", " "),
        full("T49", dbDate, 8, 1, "", 7, false, "", ""),
        full("Visible", dbBoolean, 1, 1, "0", 9, true, "", ""),
        full("T55", dbDouble, 8, 1, "0.17", 1, false, "<=31 and >0", "x"),
    };
    for (const auto& f : fields) t.AppendField(f);
    // The fields have so far been collected on the TableDef alone; this call creates the table
    // with them.
    db->TableDefs().Append(t);

    // A second database object has to learn the definition from the file, so nothing remembered by
    // db can make the comparison pass.
    auto reopened = DBEngine::OpenDatabase(path(QStringLiteral("t.mdb")));
    // The lookup uses lower case, while Name must still return the capitals the table was created
    // with.
    const TableDef back = reopened->TableDefs().Item(QStringLiteral("chai2wu4jie2zhuan3ri4"));
    EXPECT_EQ(back.Name(), QStringLiteral("Chai2Wu4Jie2Zhuan3Ri4"));
    // Presented by position; shared positions keep the append order.
    QStringList order;
    for (const auto& f : back.Fields()) order << f.Name;
    // Worked through: NoS is at 0, T55 at 1 although appended last, T30 and T17 share 2 and keep
    // their append order, then come T96 at 5, T49 at 7 and Visible at 9.
    EXPECT_EQ(order, (QStringList{"NoS", "T55", "T30", "T17", "T96", "T49", "Visible"}));
    for (const auto& want : fields) {
        const FieldDef& got = back.Field(want.Name);
        EXPECT_EQ(got.Type, want.Type) << want.Name.toStdString();
        EXPECT_EQ(got.Size, want.Size) << want.Name.toStdString();
        EXPECT_EQ(got.Attributes, want.Attributes) << want.Name.toStdString();
        EXPECT_EQ(got.DefaultValue, want.DefaultValue) << want.Name.toStdString();
        EXPECT_EQ(got.OrdinalPosition, want.OrdinalPosition) << want.Name.toStdString();
        EXPECT_EQ(got.Required, want.Required) << want.Name.toStdString();
        EXPECT_EQ(got.ValidationRule, want.ValidationRule) << want.Name.toStdString();
        EXPECT_EQ(got.ValidationText, want.ValidationText) << want.Name.toStdString();
    }
    EXPECT_EQ(reopened->TableDefs().Names(), QStringList{"Chai2Wu4Jie2Zhuan3Ri4"});
}

TEST_F(Schema, TableDefErrorsAndLifecycle) {
    addTable(*db, QStringLiteral("T"), {field(QStringLiteral("A"), dbText, 10)});
    EXPECT_TRUE(db->TableDefs().Exists(QStringLiteral("t")));
    // Error 3010 says the table already exists; the different field list makes no difference, as
    // the name alone decides.
    EXPECT_EQ(errorOf([&] { addTable(*db, QStringLiteral("T"), {field(QStringLiteral("B"), dbText, 10)}); }), 3010);
    EXPECT_EQ(errorOf([&] { db->TableDefs().Item(QStringLiteral("Nope")); }), 3265);
    EXPECT_EQ(errorOf([&] { db->TableDefs().Delete(QStringLiteral("Nope")); }), 3265);
    // An unknown member of a collection gives 3265 for tables and fields alike, but opening an
    // unknown name as a recordset gives 3078, because there it is a missing source of rows.
    EXPECT_EQ(errorOf([&] { db->TableDefs().Item(QStringLiteral("T")).Field(QStringLiteral("Nope")); }), 3265);
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("Nope")); }), 3078);
    EXPECT_EQ(errorOf([&] { addTable(*db, QStringLiteral("Empty"), {}); }), 3264);
    // A failed table is absent, not partial.
    EXPECT_NE(errorOf([&] {
                  // The valid field A stands before the one with type 99, so a layer that created
                  // the table field by field would leave a table holding just A.
                  addTable(*db, QStringLiteral("Bad"), {field(QStringLiteral("A"), dbText, 10), field(QStringLiteral("B"), 99)});
              }),
              0);
    EXPECT_FALSE(db->TableDefs().Exists(QStringLiteral("Bad")));
    // Adding a field to an existing table, and refusing one that exists.
    TableDef t = db->TableDefs().Item(QStringLiteral("T"));
    // A memo has no length limit to keep, so the 50 asked for here reads back as 0 below.
    FieldDef f = t.CreateField(QStringLiteral("T316"), dbMemo, 50);
    f.OrdinalPosition = 1;
    f.ValidationText = QStringLiteral(" ");
    // This TableDef came from the collection, so AppendField changes the stored table at once; no
    // second Append follows.
    t.AppendField(f);
    EXPECT_TRUE(db->TableDefs().Item(QStringLiteral("T")).HasField(QStringLiteral("t316")));
    EXPECT_EQ(db->TableDefs().Item(QStringLiteral("T")).Field(QStringLiteral("T316")).Size, 0);
    EXPECT_EQ(errorOf([&] { t.AppendField(t.CreateField(QStringLiteral("A"), dbText, 5)); }), 3191);
    db->TableDefs().Delete(QStringLiteral("t"));
    EXPECT_FALSE(db->TableDefs().Exists(QStringLiteral("T")));
    // "MSys" tables are never listed.
    for (const QString& n : db->TableDefs().Names()) EXPECT_FALSE(n.startsWith(QLatin1String("MSys")));
}

// The attribute value 17 is dbFixedField (1) plus dbAutoIncrField (16). The counter supplies a
// number when an insert leaves the field out, but it enforces no uniqueness.
TEST_F(Schema, CountersAreNotKeys) {
    addTable(*db, QStringLiteral("T"),
             {field(QStringLiteral("NoS"), dbLong, 4, QString(), 17), field(QStringLiteral("A"), dbText, 10)});
    db->Execute(QStringLiteral("Insert Into T (A) Values ('a')"));
    db->Execute(QStringLiteral("Insert Into T (A) Values ('b')"));
    // Explicit numbers are stored as given, even 0 or a repeated 1, and these two do not pull the
    // counter back. The 10 that follows is above the numbers given so far, so the next automatic
    // number is 11.
    db->Execute(QStringLiteral("Insert Into T (NoS, A) Values (0, 'zero')"));
    db->Execute(QStringLiteral("Insert Into T (NoS, A) Values (1, 'dup')"));
    db->Execute(QStringLiteral("Insert Into T (NoS, A) Values (10, 'ten')"));
    db->Execute(QStringLiteral("Insert Into T (A) Values ('after')"));
    auto rs = db->OpenRecordset(QStringLiteral("T"), dbOpenTable);
    QStringList got;
    for (; !rs->Eof(); rs->MoveNext())
        got << rs->Value(QStringLiteral("A")).toString() + QLatin1Char('=') + rs->Value(QStringLiteral("NoS")).toString();
    EXPECT_EQ(got, (QStringList{"a=1", "b=2", "zero=0", "dup=1", "ten=10", "after=11"}));
    // A recordset's new row gets the next number too.
    rs->AddNew();
    rs->SetValue(QStringLiteral("A"), QStringLiteral("rs"));
    rs->Update();
    // The added row is the last one in a table-type recordset, and it must hold 12, one more than
    // the 11 given by SQL: both ways of adding share one counter.
    rs->MoveLast();
    EXPECT_EQ(rs->Value(QStringLiteral("NoS")).toLong(), 12);
}

// A counter past its field's largest number gives no row a number the field cannot hold: the row
// is refused, whichever way it is added, and the rows before it stay as they were.
TEST_F(Schema, ACounterPastItsFieldsRangeRefusesTheRow) {
    addTable(*db, QStringLiteral("T"),
             {field(QStringLiteral("NoS"), dbLong, 4, QString(), 17), field(QStringLiteral("A"), dbText, 10)});
    // 2147483647 is the largest 32-bit Long, so the next automatic number would be 2147483648.
    db->Execute(QStringLiteral("Insert Into T (NoS, A) Values (2147483647, 'last')"));
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into T (A) Values ('past')"), dbFailOnError); }), 3349);
    // Leaving out dbFailOnError does not soften this error: the insert still raises 3349 and no
    // row is added with a Null or wrapped number.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into T (A) Values ('past')")); }), 3349);
    auto rs = db->OpenRecordset(QStringLiteral("T"), dbOpenTable);
    rs->AddNew();
    rs->SetValue(QStringLiteral("A"), QStringLiteral("rs"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3349);
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select NoS, A From T")), QStringList{QStringLiteral("2147483647|last")});
}

// A default of bytes is the added row's as it shows in AddNew, a required one included, and an
// insert that leaves the field out gets it too.
TEST_F(Schema, ABinaryDefaultIsTheNewRowsValue) {
    // The default is a quoted text expression, yet the field holds bytes: 'AB' must arrive as the
    // two bytes A and B, without the quotes.
    FieldDef bytes = field(QStringLiteral("Bn"), dbLongBinary, 0, QStringLiteral("'AB'"));
    // With Required set, a default that was merely displayed but not stored would make Update
    // fail.
    bytes.Required = true;
    addTable(*db, QStringLiteral("T"), {field(QStringLiteral("K"), dbText, 10), bytes});
    auto rs = db->OpenRecordset(QStringLiteral("T"), dbOpenTable);
    rs->AddNew();
    EXPECT_TRUE(rs->Value(QStringLiteral("Bn")) == Variant(QByteArray("AB")));
    rs->SetValue(QStringLiteral("K"), QStringLiteral("rs"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 0);
    db->Execute(QStringLiteral("Insert Into T (K) Values ('sql')"), dbFailOnError);
    // Requery brings in the row added by SQL and returns to the first row, so the loop sees both.
    rs->Requery();
    int seen = 0;
    // The count proves that the comparison ran for two rows; an empty recordset would otherwise
    // pass.
    for (; !rs->Eof(); rs->MoveNext(), ++seen)
        EXPECT_TRUE(rs->Value(QStringLiteral("Bn")) == Variant(QByteArray("AB"))) << rs->Value(QStringLiteral("K")).toString().toStdString();
    EXPECT_EQ(seen, 2);
}

TEST_F(Schema, DefaultsAreJetExpressions) {
    // Each default is an expression to evaluate, not text to copy: '0' loses its quotes, a bare 0
    // becomes the text 0 in a text field, and the unquoted word stands for itself. An empty
    // default means no default, so that field stays Null.
    addTable(*db, QStringLiteral("T"),
             {field(QStringLiteral("K"), dbText, 10), field(QStringLiteral("Blank"), dbText, 10, QStringLiteral("' '")),
              field(QStringLiteral("Zero"), dbText, 10, QStringLiteral("0")),
              field(QStringLiteral("QZero"), dbText, 10, QStringLiteral("'0'")),
              field(QStringLiteral("Word"), dbText, 10, QStringLiteral("增值税")),
              field(QStringLiteral("Num"), dbDouble, 8, QStringLiteral("100")),
              field(QStringLiteral("Frac"), dbDouble, 8, QStringLiteral("0.17")),
              field(QStringLiteral("None"), dbText, 10, QString())});
    db->Execute(QStringLiteral("Insert Into T (K) Values ('sql')"));
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    rs->AddNew();
    // The defaults show as soon as the row is started.
    EXPECT_EQ(rs->Value(QStringLiteral("Word")).toString(), QStringLiteral("增值税"));
    rs->SetValue(QStringLiteral("K"), QStringLiteral("rs"));
    rs->Update();
    rs->Requery();
    for (; !rs->Eof(); rs->MoveNext()) {
        // The value of K, sql or rs, tells which way of adding the row failed.
        SCOPED_TRACE(rs->Value(QStringLiteral("K")).toString().toStdString());
        EXPECT_EQ(rs->Value(QStringLiteral("Blank")).toString(), QStringLiteral(" "));
        EXPECT_EQ(rs->Value(QStringLiteral("Zero")).toString(), QStringLiteral("0"));
        EXPECT_EQ(rs->Value(QStringLiteral("QZero")).toString(), QStringLiteral("0"));
        EXPECT_EQ(rs->Value(QStringLiteral("Word")).toString(), QStringLiteral("增值税"));
        EXPECT_EQ(rs->Value(QStringLiteral("Num")).toDouble(), 100.0);
        EXPECT_EQ(rs->Value(QStringLiteral("Frac")).toDouble(), 0.17);
        EXPECT_TRUE(rs->Value(QStringLiteral("None")).isNull());
    }
}

TEST_F(Schema, LookupIndexesAreInvisibleAndChangeNoResult) {
    db->Execute(QStringLiteral("Create Table Goods (T5 Char(20), T10 Char(50), T55 Double)"));
    // Codes stored out of order, two of them equal but for case and trailing blanks.
    for (const char* row : {"'G3','c',1", "'g1 ','a',2", "'G2','b',3", "'G1','d',4"})
        db->Execute(QStringLiteral("Insert Into Goods (T5,T10,T55) Values(%1)").arg(QString::fromUtf8(row)));
    auto fields = [&] {
        QStringList out;
        // The definition is kept in a local because a range-for does not, in older C++ standards,
        // keep alive a temporary that Fields() is called on.
        const TableDef def = db->TableDefs().Item(QStringLiteral("Goods"));
        for (const FieldDef& f : def.Fields())
            out << QStringLiteral("%1 %2 %3 %4").arg(f.Name).arg(f.Type).arg(f.Size).arg(f.OrdinalPosition);
        return out;
    };
    // The table's indexes as the file holds them, read beside the layer's connection.
    auto indexes = [&] {
        QStringList out;
        sqlite3* raw = nullptr;
        // A separate read-only connection asks SQLite itself, since the layer's own lists are
        // meant to hide these indexes.
        sqlite3_open_v2(db->Name().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Goods' ORDER BY name",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close_v2(raw);
        return out;
    };
    // Fields, table names and query results are recorded before any index exists, to be compared
    // afterwards.
    const QStringList before = fields();
    const QStringList tables = db->TableDefs().Names();
    // These queries have no Order By on purpose. SQLite may answer from an index and return rows
    // in index order: the first would then start with g1 instead of G3, and Top 2 would pick other
    // rows.
    const QStringList queries = {
        QStringLiteral("Select T5 From Goods"),
        QStringLiteral("Select * From Goods Where T5 = 'G1'"),
        QStringLiteral("Select T10 From Goods Where T5 > 'G1'"),
        QStringLiteral("Select Top 2 T5 From Goods"),
        QStringLiteral("Select T5, T10 From Goods Where T5 Like 'g*'"),
    };
    QList<QStringList> results;
    for (const QString& q : queries) results << rowsOf(*db, q);

    db->EnsureLookupIndex(QStringLiteral("goods"), QStringLiteral("t5"));
    db->EnsureLookupIndex(QStringLiteral("Goods"), QStringLiteral("T5"));  // a second call adds nothing
    db->EnsureLookupIndex(QStringLiteral("Goods"), QStringLiteral("T10"));
    // Over two fields: in another order it is another index; an index serves its first fields.
    db->EnsureLookupIndex(QStringLiteral("Goods"), QStringList{QStringLiteral("T10"), QStringLiteral("T55")});
    db->EnsureLookupIndex(QStringLiteral("Goods"), QStringList{QStringLiteral("t10"), QStringLiteral("t55")});
    db->EnsureLookupIndex(QStringLiteral("Goods"), QStringList{QStringLiteral("T55"), QStringLiteral("T10")});
    // No index is added for T55 alone, as T55+T10 already starts with it. T10 has one of its own
    // because it was requested before T10+T55 existed.
    db->EnsureLookupIndex(QStringLiteral("Goods"), QStringLiteral("T55"));
    EXPECT_EQ(indexes(), (QStringList{"MSysIndex:Goods.T10", "MSysIndex:Goods.T10+T55", "MSysIndex:Goods.T5",
                                      "MSysIndex:Goods.T55+T10"}));

    EXPECT_EQ(fields(), before);
    EXPECT_EQ(db->TableDefs().Names(), tables);
    for (int i = 0; i < queries.size(); ++i) EXPECT_EQ(rowsOf(*db, queries[i]), results[i]) << queries[i].toStdString();
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select T10 From Goods Where T5 = 'G1'")), (QStringList{"a", "d"}));

    // An indexed field can still be dropped, and its indexes go with it; errors as for any lookup
    // of a table or field.
    db->Execute(QStringLiteral("Alter Table Goods Drop Column T10"));
    EXPECT_EQ(indexes(), QStringList{"MSysIndex:Goods.T5"});
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select T55 From Goods Where T5 = 'G1'")), (QStringList{"2", "4"}));
    db->Execute(QStringLiteral("Alter Table Goods Drop Column T5"));
    EXPECT_EQ(indexes(), QStringList{});
    EXPECT_FALSE(db->TableDefs().Item(QStringLiteral("Goods")).HasField(QStringLiteral("T5")));
    EXPECT_EQ(errorOf([&] { db->EnsureLookupIndex(QStringLiteral("Missing"), QStringLiteral("T5")); }), 3078);
    // T5 was dropped just above, so the table is found but the field is not, hence 3265 rather
    // than 3078.
    EXPECT_EQ(errorOf([&] { db->EnsureLookupIndex(QStringLiteral("Goods"), QStringLiteral("T5")); }), 3265);
}

}  // namespace
