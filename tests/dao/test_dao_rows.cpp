// Rows written several to a statement (ExecuteForRows) against the same rows written one
// statement each: the same rows, values, order, count and failures.
#include "dao_test_util.h"

#include "runtime/datetime.h"

#include <QDate>

using namespace dao;
using namespace daotest;
using runtime::Variant;

namespace {

class ManyRows : public DaoTest {
protected:
    DatabasePtr db;
    void SetUp() override {
        db = create();
        for (const char* name : {"ByRow", "ByRows"}) {
            FieldDef required = field(QStringLiteral("R"), dbText, 10);
            required.Required = true;
            addTable(*db, QString::fromLatin1(name),
                     {field(QStringLiteral("NoS"), dbLong, 4, QString(), dbFixedField | dbAutoIncrField),
                      field(QStringLiteral("K"), dbText, 6), field(QStringLiteral("N"), dbDouble), field(QStringLiteral("I"), dbInteger),
                      field(QStringLiteral("D"), dbDate), field(QStringLiteral("B"), dbBoolean), required});
        }
    }
    static QString insert(const char* table, const QString& values) {
        return QStringLiteral("Insert Into %1 (K, N, I, D, B, R) Values ").arg(QString::fromLatin1(table)) + values;
    }
    // The rows one statement each, as a loop writes them: those before a failure stay.
    int byRow(const QList<QList<Variant>>& rows, int options, long* affected) {
        *affected = 0;
        return errorOf([&] {
            for (const QList<Variant>& row : rows) {
                db->Execute(insert("ByRow", QStringLiteral("(?,?,?,?,?,?)")), options, row);
                *affected += db->RecordsAffected();
            }
        });
    }
    QStringList table(const char* name) {
        return rowsOf(*db, QStringLiteral("Select NoS, K, N, I, D, B, R From %1").arg(QString::fromLatin1(name)));
    }
};

// Nulls, numbers, texts and dates convert per column as in a statement of their own; rows that
// break a rule are left out without dbFailOnError; the count crosses the rows of one statement.
TEST_F(ManyRows, GiveTheRowsOfOneStatementPerRow) {
    const Variant day = Variant::date(runtime::serialFromDate(QDate(2004, 12, 1)) + 0.5);
    const QList<QList<Variant>> kinds = {
        {Variant(QStringLiteral("a")), Variant(1.5), Variant(2.0), day, Variant(true), Variant(QStringLiteral("r"))},
        {Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant(QStringLiteral("r"))},
        {Variant(3.5), Variant(QStringLiteral(" 12.5 ")), Variant(QStringLiteral("2.7")), Variant(QStringLiteral("12-31-2004")),
         Variant(0.0), Variant(QStringLiteral("r"))},
        {Variant(QStringLiteral("b")), Variant(QStringLiteral("x")), Variant(40000.0), Variant(QStringLiteral("not a date")),
         Variant(QStringLiteral("True")), Variant(QStringLiteral("r"))},
        {Variant(QStringLiteral("too long")), Variant(1.0), Variant(1.0), day, Variant(false), Variant(QStringLiteral("r"))},
        {Variant(QStringLiteral("c")), Variant(1.0), Variant(1.0), day, Variant(false), Variant::null()},
        {Variant(QStringLiteral("汉字")), Variant(-0.25), Variant(-32768.0), Variant(0.0), Variant(-1.0), Variant(QStringLiteral(""))},
    };
    QList<QList<Variant>> rows;
    for (int i = 0; i < 300; ++i) rows << kinds.at(i % kinds.size());
    for (const int count : {1, 3, 300}) {
        db->Execute(QStringLiteral("Delete From ByRow"));
        db->Execute(QStringLiteral("Delete From ByRows"));
        long expected = 0;
        ASSERT_EQ(byRow(rows.mid(0, count), 0, &expected), 0);
        db->ExecuteForRows(insert("ByRows", QStringLiteral("%1")), rows.mid(0, count));
        EXPECT_EQ(db->RecordsAffected(), expected) << count;
        EXPECT_EQ(table("ByRows"), table("ByRow")) << count;
    }
    // Some rows of the last run were refused, and the count is of those written.
    EXPECT_LT(table("ByRows").size(), 300);
    EXPECT_EQ(db->RecordsAffected(), long(table("ByRows").size()));
}

// Far more values than the engine binds to one statement: the rows are split, none is lost.
TEST_F(ManyRows, PassNoLimitOfBoundValues) {
    QList<QList<Variant>> rows;
    for (int i = 0; i < 6000; ++i)
        rows << QList<Variant>{Variant(QStringLiteral("k%1").arg(i % 1000)), Variant(double(i)), Variant(1.0),
                               Variant::null(), Variant(false), Variant(QStringLiteral("r"))};
    db->ExecuteForRows(insert("ByRows", QStringLiteral("%1")), rows, dbFailOnError);
    EXPECT_EQ(db->RecordsAffected(), 6000);
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Count(*), Sum(N), Min(NoS), Max(NoS) From ByRows")),
              QStringList{QStringLiteral("6000|17997000|1|6000")});
}

// With dbFailOnError a failing row in the middle of a statement's rows leaves, in the caller's
// transaction, what a statement per row leaves: the rows before it, and its error.
TEST_F(ManyRows, FailInTheMiddleAsOneStatementPerRow) {
    const struct {
        int failing;
        QList<Variant> bad;
        int error;
    } cases[] = {
        {70, {Variant(QStringLiteral("too long")), Variant(1.0), Variant(1.0), Variant::null(), Variant(false), Variant(QStringLiteral("r"))}, 3163},
        {0, {Variant(QStringLiteral("a")), Variant(QStringLiteral("x")), Variant(1.0), Variant::null(), Variant(false), Variant(QStringLiteral("r"))}, 3464},
        {127, {Variant(QStringLiteral("a")), Variant(1.0), Variant(1.0), Variant::null(), Variant(false), Variant::null()}, 3314},
    };
    for (const auto& c : cases) {
        QList<QList<Variant>> rows;
        for (int i = 0; i < 200; ++i)
            rows << QList<Variant>{Variant(QStringLiteral("k%1").arg(i)), Variant(double(i)), Variant(1.0), Variant::null(),
                                   Variant(true), Variant(QStringLiteral("r"))};
        rows[c.failing] = c.bad;
        db->Execute(QStringLiteral("Delete From ByRow"));
        db->Execute(QStringLiteral("Delete From ByRows"));
        {
            Transaction t(*db);
            long affected = 0;
            EXPECT_EQ(byRow(rows, dbFailOnError, &affected), c.error);
            EXPECT_EQ(errorOf([&] { db->ExecuteForRows(insert("ByRows", QStringLiteral("%1")), rows, dbFailOnError); }), c.error);
            EXPECT_EQ(table("ByRows").size(), c.failing) << c.failing;
            t.commit();
        }
        EXPECT_EQ(table("ByRows"), table("ByRow")) << c.failing;
        // Further rows follow on, numbered on from the rows that stayed.
        long affected = 0;
        EXPECT_EQ(byRow(rows.mid(c.failing + 1, 5), dbFailOnError, &affected), 0);
        db->ExecuteForRows(insert("ByRows", QStringLiteral("%1")), rows.mid(c.failing + 1, 5), dbFailOnError);
        EXPECT_EQ(table("ByRows"), table("ByRow")) << c.failing;
        EXPECT_EQ(table("ByRows").size(), c.failing + 5);
    }
}

// Nothing to write runs nothing; a row of another width than the first is refused as a
// statement with the wrong number of values is.
TEST_F(ManyRows, EmptyAndUnevenRows) {
    db->ExecuteForRows(insert("ByRows", QStringLiteral("%1")), {}, dbFailOnError);
    EXPECT_EQ(db->RecordsAffected(), 0);
    const QList<Variant> row{Variant(QStringLiteral("a")), Variant(1.0), Variant(1.0), Variant::null(), Variant(true),
                             Variant(QStringLiteral("r"))};
    EXPECT_EQ(errorOf([&] { db->ExecuteForRows(insert("ByRows", QStringLiteral("%1")), {row, row.mid(0, 5)}, dbFailOnError); }),
              3061);
    EXPECT_TRUE(table("ByRows").isEmpty());
}

}  // namespace
