// The measure grid without its window: the set-up lists the goods item's units
// (adding an empty one when it has none), and a row typed into the grid's new-record row takes
// the goods item's code and name.

#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "masters/goods_units.h"
#include "masters/measure_grid.h"
#include "tests/support/database_fixture.h"

#include <gtest/gtest.h>

using runtime::Variant;

namespace {

// The literals hold UTF-8 bytes, so they are decoded as such before being compared with text read
// from the database.
QString u(const char* s) { return QString::fromUtf8(s); }

class MeasureGridTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so this one has to
        // stop by itself before it touches a session that may not be there.
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());
        session().workspace().setCurrentTask({biz::TaskKindId::OpeningStock, QStringLiteral("SPCZ00000001")});
        QList<biz::PropertyRow> rows;
        rows << biz::PropertyRow{biz::FieldCaption(session().data(), "T5"), QStringLiteral("G1"), {}}
             << biz::PropertyRow{biz::FieldCaption(session().data(), "T10"), u("螺丝钉"), {}}
             << biz::PropertyRow{biz::FieldCaption(session().data(), "T97"), QString(), {}};
        session().workspace().propertyBar().values().setRows(rows);
        // Row 2 is the T97 row. The set-up binds the grid from here, while row 0, the T5 row,
        // binds nothing, as the last test shows.
        session().workspace().propertyBar().values().setCurrentRow(2);
    }
};

}  // namespace

TEST_F(MeasureGridTest, AGoodsItemWithoutUnitsGetsARowToFillIn) {
    biz::MeasureGrid grid(session().workspace());
    ASSERT_TRUE(grid.setUp());
    EXPECT_TRUE(grid.editable());
    // The added row takes T5 and T10 from the property bar. Its T17 is one blank, not empty text,
    // with 1 in T99 and 0 in T98.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T5,T10,T17,T99,T98 From Ji4Liang2Gui1Ge2")),
              (QList<QStringList>{{u("G1"), u("螺丝钉"), u(" "), u("1"), u("0")}}));
    EXPECT_EQ(grid.data().Recordset()->RecordCount(), 1);
    // A second set-up adds nothing.
    ASSERT_TRUE(grid.setUp());
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Ji4Liang2Gui1Ge2")), 1);
}

TEST_F(MeasureGridTest, ARowTypedInTakesTheGoodsCodeAndName) {
    biz::MeasureGrid grid(session().workspace());
    ASSERT_TRUE(grid.setUp());
    dao::AdoTableModel* model = grid.data().model();
    model->setNewRecordRow(true);
    // Rows count from 0, so the number of fetched rows is also the index of the row after them.
    // With the one row set-up added, that is row 1.
    const int newRow = model->fetchedRows();
    ASSERT_TRUE(model->isNewRecordRow(newRow));
    // Nothing but column 0 is written, and the query below finds the row by T17. T5 and T10 can
    // therefore only have come from the grid.
    model->writeValue(newRow, 0, Variant(u("箱")));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T5,T10 From Ji4Liang2Gui1Ge2 Where T17 = '箱'")),
              (QList<QStringList>{{u("G1"), u("螺丝钉")}}));
    // The recordset is read again before counting: the blank row from the set-up and the typed one
    // make 2.
    grid.refresh();
    EXPECT_EQ(grid.data().Recordset()->RecordCount(), 2);
}

TEST_F(MeasureGridTest, OutsideItsKindsOrRowItDoesNothing) {
    const struct {
        biz::TaskKindId kind;
        int row;
        bool binds;
    } cases[] = {
        {biz::TaskKindId::ProductIntake, 2, false},
        {biz::TaskKindId::OpeningStock, 0, false},
        {biz::TaskKindId::PurchaseDocument, 2, true},
        {biz::TaskKindId::GoodsMaintenance, 2, true},
    };
    for (const auto& c : cases) {
        // The table is emptied on each pass, so a row counted below was added by this pass.
        data(QStringLiteral("Delete From Ji4Liang2Gui1Ge2"));
        session().workspace().setCurrentTask({c.kind, QStringLiteral("K")});
        session().workspace().propertyBar().values().setCurrentRow(c.row);
        biz::MeasureGrid grid(session().workspace());
        // Having nothing to do still counts as success. False is kept for a goods item that lacks
        // its code or name, as at the end of this test.
        EXPECT_TRUE(grid.setUp());
        EXPECT_EQ(!grid.data().RecordSource().isEmpty(), c.binds) << int(c.kind);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Ji4Liang2Gui1Ge2")), c.binds ? 1 : 0) << int(c.kind);
    }
    // Without a goods name: the message, nothing written.
    session().workspace().propertyBar().values().setValue(biz::FieldCaption(session().data(), "T10"),
                                                          Variant(QString()));
    // The last case left GoodsMaintenance and row 2 current and one row in the table. The set-up
    // thus gets as far as the name check, and the row must go before the count of 0 means
    // anything.
    data(QStringLiteral("Delete From Ji4Liang2Gui1Ge2"));
    biz::MeasureGrid grid(session().workspace());
    EXPECT_FALSE(grid.setUp());
    EXPECT_EQ(ui().lastMessage().text, biz::unitstext::kNoCodeOrName);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Ji4Liang2Gui1Ge2")), 0);
}
