// Joins over text keys that the database takes as equal while their bytes differ (letter case,
// trailing blanks): every shape of join finds every row, whichever way the engine searches.
#include "dao_test_util.h"

using namespace dao;
using namespace daotest;

namespace {

class Joins : public DaoTest {
protected:
    static constexpr int kRows = 40;
    DatabasePtr db;

    // Document lines name goods as "g0001"; the goods list spells the same codes in capitals or
    // with trailing blanks (Jet padded them), and its class codes ("c1") the way the class list
    // does not ("C1 ").
    void SetUp() override {
        db = create();
        addTable(*db, QStringLiteral("Lines"), {field(QStringLiteral("T5"), dbText, 20), field(QStringLiteral("T55"), dbDouble)});
        addTable(*db, QStringLiteral("Goods"),
                 {field(QStringLiteral("T5"), dbText, 20), field(QStringLiteral("T10"), dbText, 20),
                  field(QStringLiteral("T54"), dbDouble)});
        addTable(*db, QStringLiteral("Classes"), {field(QStringLiteral("T10"), dbText, 20)});
        QList<QList<Variant>> lines, goods, classes;
        for (int i = 0; i < kRows; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            lines << QList<Variant>{QStringLiteral("g") + number, 0.0};
            const QString listed = i % 2 ? QStringLiteral("G%1 ").arg(number) : QStringLiteral("g%1  ").arg(number);
            goods << QList<Variant>{listed, QStringLiteral("c%1").arg(i % 5), double(i + 1)};
        }
        for (int c = 0; c < 5; ++c) classes << QList<Variant>{QStringLiteral("C%1 ").arg(c)};
        db->ExecuteForRows(QStringLiteral("Insert Into Lines (T5, T55) Values %1"), lines);
        db->ExecuteForRows(QStringLiteral("Insert Into Goods (T5, T10, T54) Values %1"), goods);
        db->ExecuteForRows(QStringLiteral("Insert Into Classes (T10) Values %1"), classes);
    }

    long count(const QString& sql) { return db->OpenRecordset(sql, dbOpenSnapshot)->Fields(0).Value().toLong(); }
};

TEST_F(Joins, KeysEqualButForCaseAndTrailingBlanksMatchInEveryShape) {
    const QString classified = QStringLiteral("Select Goods.T5 From Goods Inner Join Classes On Goods.T10 = Classes.T10");
    const struct {
        const char* shape;
        QString sql;         // a count, or an action
        QString countAfter;  // for an action: the count of the rows it changed
        long expected;
    } cases[] = {
        {"inner join", QStringLiteral("Select Count(*) From Lines Inner Join Goods On Lines.T5 = Goods.T5"), {}, kRows},
        {"comma join", QStringLiteral("Select Count(*) From Lines, Goods Where Lines.T5 = Goods.T5"), {}, kRows},
        {"left join", QStringLiteral("Select Count(Goods.T54) From Lines Left Join Goods On Lines.T5 = Goods.T5"), {},
         kRows},
        {"join to a grouped query",
         QStringLiteral("Select Count(*) From Lines Inner Join (Select T5, Sum(T54) As S From Goods Group By T5) As G "
                        "On Lines.T5 = G.T5"),
         {}, kRows},
        {"in (select ...)", QStringLiteral("Select Count(*) From Lines Where T5 In (%1)").arg(classified), {}, kRows},
        {"exists",
         QStringLiteral("Select Count(*) From Lines Where Exists (Select * From Goods, Classes Where Goods.T10 = "
                        "Classes.T10 And Goods.T5 = Lines.T5)"),
         {}, kRows},
        {"not exists",
         QStringLiteral("Select Count(*) From Lines Where Not Exists (Select * From Goods Inner Join Classes On "
                        "Goods.T10 = Classes.T10 Where Goods.T5 = Lines.T5)"),
         {}, 0},
        {"update of the rows found through a join",
         QStringLiteral("Update Lines Set T55 = -1 Where T5 In (%1)").arg(classified),
         QStringLiteral("Select Count(*) From Lines Where T55 = -1"), kRows},
        {"update from a join",
         QStringLiteral("Update Lines Set T55 = (Select Max(T54) From Goods Inner Join Classes On Goods.T10 = "
                        "Classes.T10 Where Goods.T5 = Lines.T5)"),
         QStringLiteral("Select Count(*) From Lines Where T55 > 0"), kRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        if (c.countAfter.isEmpty()) {
            EXPECT_EQ(count(c.sql), c.expected);
            continue;
        }
        db->Execute(QStringLiteral("Update Lines Set T55 = 0"));
        db->Execute(c.sql, dbFailOnError);
        EXPECT_EQ(count(c.countAfter), c.expected);
    }
}

}  // namespace
