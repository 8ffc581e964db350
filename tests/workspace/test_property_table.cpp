// Property-layout tables in Temp.mdb: made anew and empty, property rows from the dictionary
// with their shown state, the bar's listing, rows shown and hidden by caption, quotes in values.

#include "tests/support/fresh_session.h"
#include "tests/workspace/workspace_fixture.h"
#include "data/field_dictionary.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"

using namespace biz;

namespace {

// Exercises the routines that build, fill, read and update a task's property layout, using the
// fixture's databases. The set-up makes one purchase document current, and its key doubles as the
// name of the layout table. Tests that touch the table reset it first, fill it from a list of
// dictionary codes, then check it either by querying the columns directly or through the listing
// the property bar would get. Captions are the handle for showing and hiding a row, so expected
// captions are mostly looked up in the dictionary rather than spelled out. The last test needs no
// table and checks only how a code and a caption complete each other.
class PropertyTableTest : public WorkspaceTest {
protected:
    // The routines under test receive currentTaskKey(), while rows() and the Insert statements
    // spell out JHD00000001. A different key here means changing those literals too.
    void SetUp() override {
        WorkspaceTest::SetUp();
        setTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000001"));
    }
    QString tempFile() const { return folder() + QStringLiteral("Temp.mdb"); }
    // The query has no Order By, and callers compare the result with the order in which the rows
    // were added.
    QList<QStringList> rows(const QString& columns = QStringLiteral("NoS,Index,Name")) {
        return testsupport::queryRows(tempDb(), QStringLiteral("Select %1 From JHD00000001").arg(columns));
    }
    // The listing of the bar, as FillPropertyGrid leaves it.
    QStringList listed() {
        // A local value list keeps the listing apart from the session's own property bar, so
        // calling this repeatedly leaves the bar's rows alone.
        biz::PropertyValues rows;
        FillPropertyGrid(testsupport::session().data(), rows, tempFile(), testsupport::session().workspace().currentTaskKey());
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) {
            // Filling supplies captions only; a value showing up here would mean the layout leaked
            // into the value column.
            EXPECT_EQ(rows.valueAt(r), QString());
            out << rows.captionAt(r);
        }
        return out;
    }
};

// Two passes are needed: the first ends by adding a row, so the second shows that a reset discards
// existing content and does not fail on a table that is already there.
TEST_F(PropertyTableTest, ResetMakesAnEmptyTableWithTheSevenColumns) {
    for (int pass = 0; pass < 2; ++pass) {
        ResetPropertyTable(tempDb(), testsupport::session().workspace().currentTaskKey());
        QStringList made;
        // The definition is fetched again on each pass, because the reset may have replaced the
        // table since the last look.
        const dao::TableDef def = tempDb().TableDefs().Item(QStringLiteral("JHD00000001"));
        for (const dao::FieldDef& f : def.Fields())
            made << QStringLiteral("%1 %2 %3").arg(f.Name, dao::dataTypeName(f.Type)).arg(f.Size);
        // The comparison is of whole lists, so column order counts as well as name, type and size.
        // The memo column reports size 0, having no fixed length.
        EXPECT_EQ(made, (QStringList{QStringLiteral("NoS dbText 50"), QStringLiteral("Index dbText 50"),
                                     QStringLiteral("Name dbText 50"), QStringLiteral("DatabaseName dbText 50"),
                                     QStringLiteral("RecordsetName dbText 50"), QStringLiteral("FieldName dbText 50"),
                                     QStringLiteral("OpenFang1Shi4 dbMemo 0")}));
        EXPECT_EQ(rows().size(), 0) << pass;
        FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T5")}, 1, 1);  // the second pass starts from a filled table
    }
}

TEST_F(PropertyTableTest, RowsTakeTheirStateAndDictionaryValuesInListOrder) {
    const QStringList codes{QStringLiteral("T22"), QStringLiteral("T10"), QStringLiteral("T5"),
                            QStringLiteral("T296"), QStringLiteral("T49"), QStringLiteral("T99999")};
    ResetPropertyTable(tempDb(), testsupport::session().workspace().currentTaskKey());
    // The two numbers are how many leading codes are shown and how many are taken at all. With 3
    // and 5, T22, T10 and T5 get state 1, T296 and T49 get state 2, and the sixth code, T99999,
    // gets no row.
    FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), codes, 3, 5);
    EXPECT_EQ(rows(QStringLiteral("NoS,Index,Name,DatabaseName,RecordsetName,FieldName,OpenFang1Shi4")),
              (QList<QStringList>{
                  {"1", "T22", "货位", "DataVOV.mdb", "Huo4Wei4", "T22", "2"},
                  {"1", "T10", "商品名称", "DataVOV.mdb", "Shang1Pin3", "T10", "2"},
                  {"1", "T5", "商品编号", "DataVOV.mdb", "Shang1Pin3", "T5", "2"},
                  // its own caption and editor, the drop-down of T22
                  {"2", "T296", "调入货位", "DataVOV.mdb", "Huo4Wei4", "T22", "2"},
                  {"2", "T49", FieldCaption(testsupport::session().data(), QStringLiteral("T49")), "<Null>", "<Null>", "T49",
                   testsupport::queryRows(sysDb(), QStringLiteral("Select OpenFang1Shi4 From Shu3Xing4Lan2 Where Index='T49'"))
                       .first()
                       .first()},
              }));
    // A code the dictionary lacks still gets its row: state, code and its own column, no caption.
    FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T99999")}, 0, 1);
    // The table was not reset before this second fill, so the new row follows the five earlier
    // ones and last() picks it out. A shown count of 0 gives it state 2.
    EXPECT_EQ(rows(QStringLiteral("NoS,Index,Name,FieldName")).last(),
              (QStringList{QStringLiteral("2"), QStringLiteral("T99999"), QStringLiteral("<Null>"), QStringLiteral("T99999")}));
}

TEST_F(PropertyTableTest, TheBarListsShownRowsOnlyAndAReshownRowKeepsItsPlace) {
    ResetPropertyTable(tempDb(), testsupport::session().workspace().currentTaskKey());
    // Four codes with three shown leave T17 in state 2, hidden but present, ready to be shown
    // later.
    FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T22"), QStringLiteral("T10"), QStringLiteral("T5"), QStringLiteral("T17")}, 3, 4);
    // States 10 and 12 belong to neither shown nor hidden property rows. Together with T17 in
    // state 2 they prove that the listing picks state 1 rather than merely skipping one hidden
    // state.
    tempDb().Execute(QStringLiteral("Insert Into JHD00000001(NoS,Index,Name) Values('10','Form1',' ')"));
    tempDb().Execute(QStringLiteral("Insert Into JHD00000001(NoS,Index,Name) Values('12','0','单据属性')"));
    const QString t22 = FieldCaption(testsupport::session().data(), QStringLiteral("T22")), t10 = FieldCaption(testsupport::session().data(), QStringLiteral("T10")),
                  t5 = FieldCaption(testsupport::session().data(), QStringLiteral("T5")), t17 = FieldCaption(testsupport::session().data(), QStringLiteral("T17"));
    EXPECT_EQ(listed(), (QStringList{t22, t10, t5}));
    SetPropertyPage(tempDb(), testsupport::session().workspace().currentTaskKey(), t10, 0);
    EXPECT_EQ(listed(), (QStringList{t22, t5}));
    SetPropertyPage(tempDb(), testsupport::session().workspace().currentTaskKey(), t17, 1);
    // T10 is shown again after T17, yet the listing below has T10 second and T17 last. The order
    // therefore comes from the rows' places in the table, not from when they were shown.
    SetPropertyPage(tempDb(), testsupport::session().workspace().currentTaskKey(), t10, 1);
    EXPECT_EQ(listed(), (QStringList{t22, t10, t5, t17}));
    SetPropertyPage(tempDb(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("没有这一行"), 0);  // changes nothing
    EXPECT_EQ(listed(), (QStringList{t22, t10, t5, t17}));
}

TEST_F(PropertyTableTest, TheBarsRowsCarryTheirLayoutEntries) {
    ResetPropertyTable(tempDb(), testsupport::session().workspace().currentTaskKey());
    FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T5"), QStringLiteral("T37")}, 2, 2);
    // This is a reference to the session's own bar, not a copy, so the stale row and the fill
    // below both act on shared state.
    biz::PropertyValues& bar = testsupport::session().workspace().propertyBar().values();
    // The old row is there to be replaced: two codes must leave exactly two rows, where a fill
    // that appended would leave three.
    bar.setRows({biz::PropertyRow{QStringLiteral("旧的"), QStringLiteral("1"), {}}});
    bar.setCurrentRow(0);
    FillPropertyGrid(testsupport::session().data(), bar, tempFile(), testsupport::session().workspace().currentTaskKey());
    ASSERT_EQ(bar.rowCount(), 2);
    EXPECT_EQ(bar.currentRow(), 0);
    const biz::PropertyLayoutEntry code = bar.rowAt(0).entry;
    EXPECT_TRUE(code.found && code.shown());
    EXPECT_EQ(bar.captionAt(0), FieldCaption(testsupport::session().data(), QStringLiteral("T5")));
    EXPECT_EQ(code.code(), QStringLiteral("T5"));
    // The entry carried by the row must agree with a separate lookup by caption, so code that
    // already holds the row can use its entry in place of that lookup.
    EXPECT_EQ(code.editorKind, biz::propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), bar.captionAt(0)).editorKind);
    // A list row names its source as the layout does.
    const biz::PropertyLayoutEntry staff = bar.rowAt(1).entry;
    const biz::PropertyLayoutEntry stored = biz::propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), bar.captionAt(1));
    EXPECT_EQ(staff.code(), QStringLiteral("T37"));
    EXPECT_EQ(staff.databaseName, stored.databaseName);
    EXPECT_EQ(staff.recordsetName, stored.recordsetName);
    EXPECT_EQ(staff.fieldName, stored.fieldName);
}

TEST_F(PropertyTableTest, QuotesInCaptionsAndSourcesAreStoredAndFound) {
    // Doubled quotes are SQL escaping, so the dictionary holds O'Brien's 价, a'b.mdb and c'd with
    // single ones. The fill has to escape them again when it writes these values into the layout
    // table.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,OpenFang1Shi4,Lei4Xeng2,Dia4Xiao3,DatabaseName,RecordsetName) "
                       "Values('T9902','O''Brien''s 价','1','dbText','50','a''b.mdb','c''d')"));
    ResetPropertyTable(tempDb(), testsupport::session().workspace().currentTaskKey());
    // Only the first code starts shown, so T9902 is visible and T5 is hidden.
    FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T9902"), QStringLiteral("T5")}, 1, 2);
    EXPECT_EQ(rows(QStringLiteral("Name,DatabaseName,RecordsetName")).first(),
              (QStringList{QStringLiteral("O'Brien's 价"), QStringLiteral("a'b.mdb"), QStringLiteral("c'd")}));
    // The two calls swap the states. If the quoted caption failed to match its row, T9902 would
    // stay in the listing next to T5 and the final comparison would fail.
    SetPropertyPage(tempDb(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("O'Brien's 价"), 0);
    SetPropertyPage(tempDb(), testsupport::session().workspace().currentTaskKey(), FieldCaption(testsupport::session().data(), QStringLiteral("T5")), 1);
    EXPECT_EQ(listed(), QStringList{FieldCaption(testsupport::session().data(), QStringLiteral("T5"))});
}

TEST_F(PropertyTableTest, EmptyTextsAreStoredAsABlank) {
    // Both source columns are given zero-length text in the dictionary, which is the input the
    // fill must not pass on unchanged.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,OpenFang1Shi4,Lei4Xeng2,Dia4Xiao3,DatabaseName,RecordsetName) "
                       "Values('T9903','空来源','1','dbText','50','','')"));
    ResetPropertyTable(tempDb(), testsupport::session().workspace().currentTaskKey());
    FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T9903")}, 1, 1);
    const QStringList row = rows(QStringLiteral("DatabaseName,RecordsetName")).first();
    // Both columns must read back with some length; the check does not pin down which character is
    // stored.
    for (const QString& value : row) EXPECT_FALSE(value.isEmpty());
}

// Code and caption are both passed as variables that the call may overwrite. The three cases run
// in turn on the same pair, so each one sets both again before calling.
TEST_F(PropertyTableTest, ResolveFieldPairGoesFromTheCodeWhenThereIsOne) {
    QString code = QStringLiteral("T5"), caption = QStringLiteral("随便");
    ResolveFieldPair(testsupport::session().data(), code, caption);
    EXPECT_EQ(caption, FieldCaption(testsupport::session().data(), QStringLiteral("T5")));
    // Spaces alone count as no code, so the lookup runs the other way and the caption of T22
    // yields its code.
    code = QStringLiteral("  ");
    caption = FieldCaption(testsupport::session().data(), QStringLiteral("T22"));
    ResolveFieldPair(testsupport::session().data(), code, caption);
    EXPECT_EQ(code, QStringLiteral("T22"));
    // A code the dictionary lacks still takes precedence over the caption, but finds nothing to
    // replace it with, so the caller's text survives instead of being blanked.
    code = QStringLiteral("T99999");
    caption = QStringLiteral("保留");
    ResolveFieldPair(testsupport::session().data(), code, caption);
    EXPECT_EQ(caption, QStringLiteral("保留"));
}

}  // namespace
