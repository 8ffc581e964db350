// The property bar's rows by caption: first, last and every matching row, the trimming of the
// caption asked for only, hidden properties, the list test, the current cell, the layout-table
// cells and the refill from a record.

#include "tests/support/fresh_session.h"
#include "tests/documents/property_bar_fixture.h"
#include "workspace/property_values.h"

#include <gtest/gtest.h>

using runtime::Variant;
using namespace proptest;

namespace {

struct Row {
    const char* caption;
    const char* value;
};

// Rows holding these captions and values, current cell (0, 1); no window.
std::unique_ptr<biz::PropertyValues> rowsOf(std::initializer_list<Row> rows) {
    auto values = std::make_unique<biz::PropertyValues>();
    QList<biz::PropertyRow> list;
    for (const Row& row : rows) list << biz::PropertyRow{QString::fromUtf8(row.caption), QString::fromUtf8(row.value), {}};
    values->setRows(list);
    if (values->rowCount() > 0) values->setCurrentColumn(1);
    return values;
}

std::unique_ptr<biz::PropertyValues> sampleRows() {
    return rowsOf({{"数量", "5"}, {"单价 ", "9"}, {"重复", "1"}, {"重复", "2"}, {"名称", " A "}, {"编号", "A"},
                   {"Code", "c"}});
}

}  // namespace

TEST(PropertyRows, ReadingByCaptionTakesTheFirstRowAndTrimsOnlyTheCaptionAsked) {
    auto values = sampleRows();
    const biz::PropertyValues& rows = *values;
    struct Case {
        Variant caption;
        const char* expected;
    } cases[] = {
        {Variant("数量"), "5"},
        {Variant("  数量 "), "5"},         // the caption asked for is trimmed
        {Variant("单价"), ""},             // the grid's caption is not: "单价 " is never found
        {Variant("单价 "), ""},
        {Variant("重复"), "1"},            // the first of two rows
        {Variant("名称"), " A "},          // the value comes untrimmed
        {Variant("code"), ""},             // letter case counts
        {Variant("数 量"), ""},
        {Variant(""), ""},
        {Variant("   "), ""},
        {Variant::null(), ""},
        {Variant(5), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows.value(c.caption), QString::fromUtf8(c.expected)) << c.caption.displayText().toStdString();
}

TEST(PropertyRows, FindingARowTakesTheLastMatchByCaptionOrByValue) {
    auto values = rowsOf({{"重复", "1"}, {"名称", "A"}, {"重复", "2"}, {"X", "B"}, {"X", "C"}, {"编号", "A"}});
    values->setCurrentColumn(0);  // col reports the current column, whatever the match
    const biz::PropertyValues& rows = *values;
    struct Case {
        Variant caption, value;
        Variant wantCaption, wantValue;
        qint32 wantRow, wantCol;
    } cases[] = {
        // by caption: the last row with it
        {Variant(" 重复 "), Variant(), Variant(" 重复 "), Variant("2"), 2, 0},
        // by value: the first match names the caption, later rows with that caption win
        {Variant(""), Variant(" B "), Variant("X"), Variant("C"), 4, 0},
        // a value whose caption has no later row: that row
        {Variant(""), Variant("A"), Variant("名称"), Variant("A"), 1, 0},
        // blank caption and blank value, or no match: everything as it was
        {Variant(""), Variant("  "), Variant(""), Variant("  "), -7, -7},
        {Variant("无此行"), Variant("z"), Variant("无此行"), Variant("z"), -7, -7},
        {Variant::null(), Variant::null(), Variant::null(), Variant::null(), -7, -7},
    };
    for (const Case& c : cases) {
        Variant caption = c.caption, value = c.value;
        qint32 col = -7, row = -7;
        rows.find(caption, value, col, row);
        const std::string label = c.caption.displayText().toStdString() + "/" + c.value.displayText().toStdString();
        EXPECT_EQ(caption, c.wantCaption) << label;
        EXPECT_EQ(value, c.wantValue) << label;
        EXPECT_EQ(row, c.wantRow) << label;
        EXPECT_EQ(col, c.wantCol) << label;
    }
    EXPECT_EQ(rows.lastValue(QStringLiteral("重复")), QStringLiteral("2"));
}

TEST(PropertyRows, WritingByCaptionTrimsTheValueAndWritesEveryMatchingRow) {
    struct Case {
        const char* caption;
        Variant value;
        const char* first;   // the value of the first 重复 row afterwards
        const char* second;  // and of the second
    } cases[] = {
        {"重复", Variant("3"), "3", "3"},
        {" 重复  ", Variant(" 12 "), "12", "12"},
        {"重复", Variant(""), "", ""},
        {"重复", Variant("   "), "", ""},
        {"重复", Variant(12.5), "12.5", "12.5"},
        {"重复", Variant::null(), "1", "2"},  // Null changes nothing
        {"重复 ", Variant("9"), "9", "9"},
        {"重", Variant("9"), "1", "2"},
        {"", Variant("9"), "1", "2"},
    };
    for (const Case& c : cases) {
        auto rows = rowsOf({{"重复", "1"}, {"数量", "5"}, {"重复", "2"}});
        rows->setValue(Variant(c.caption), c.value);
        EXPECT_EQ(rows->valueAt(0), QString::fromUtf8(c.first)) << c.caption;
        EXPECT_EQ(rows->valueAt(2), QString::fromUtf8(c.second)) << c.caption;
        EXPECT_EQ(rows->valueAt(1), QStringLiteral("5")) << c.caption;
    }
}

TEST(PropertyRows, AnEmptyBarReadsNothingAndChangesNothing) {
    auto rows = rowsOf({});
    EXPECT_EQ(rows->value(Variant("数量")), QString());
    Variant caption("数量"), value("x");
    qint32 col = 4, row = 4;
    rows->find(caption, value, col, row);
    EXPECT_EQ(value, Variant("x"));
    EXPECT_EQ(row, 4);
    rows->setValue(Variant("数量"), Variant("1"));
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_EQ(rows->valueAt(0), QString());
}

TEST(PropertyRows, TheListTestComparesTheCurrentValueExactly) {
    struct Case {
        QStringList items;
        const char* value;
        qint16 expected;
    } cases[] = {
        {{}, "B", -1},  // an empty list leaves the preset
        {{QStringLiteral("A"), QStringLiteral("B")}, "B", 0},
        {{QStringLiteral("A"), QStringLiteral("B")}, "b", -1},
        {{QStringLiteral("A"), QStringLiteral("B")}, "B ", -1},
        {{QStringLiteral("B"), QStringLiteral("A")}, "B", 0},
    };
    for (const Case& c : cases) {
        auto rows = rowsOf({{"名称", "x"}, {"编号", c.value}});
        rows->setCurrentRow(1);
        qint16 reject = -1;
        if (const auto listed = rows->listsCurrentValue(c.items)) reject = *listed ? 0 : -1;
        EXPECT_EQ(reject, c.expected) << c.value;
    }
    // With an empty list the preset stays whatever it was.
    auto rows = rowsOf({{"名称", "x"}});
    qint16 reject = 0;
    if (const auto listed = rows->listsCurrentValue({})) reject = *listed ? 0 : -1;
    EXPECT_EQ(reject, 0);
}

TEST(PropertyRows, TheCurrentCellStaysWithinTheRowsAsAGridKeepsIt) {
    auto rows = rowsOf({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    QList<std::pair<int, int>> announced;
    QObject::connect(rows.get(), &biz::PropertyValues::moving, [&](int row, int column) {
        // Announced while the old cell is still the current one.
        EXPECT_EQ(rows->currentRow(), 0);
        announced << std::pair{row, column};
    });
    rows->setCurrentRow(2);
    rows->setCurrentRow(2);  // no move: nothing announced
    EXPECT_EQ(announced, (QList<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(rows->currentRow(), 2);

    // Outside the rows or the two columns: the grid's errors, and the cell stays.
    const std::pair<std::function<void()>, int> refused[] = {
        {[&] { rows->setCurrentRow(3); }, 30009},
        {[&] { rows->setCurrentRow(-1); }, 30009},
        {[&] { rows->setCurrentColumn(2); }, 30010},
        {[&] { rows->text(3, 0); }, 381},
    };
    for (const auto& [step, number] : refused) {
        try {
            step();
            ADD_FAILURE() << "expected " << number;
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), number);
        }
    }
    rows->setValueAt(9, QStringLiteral("x"));  // a write outside the rows changes nothing
    EXPECT_EQ(rows->currentRow(), 2);
    EXPECT_EQ(rows->rowCount(), 3);

    // Fewer rows take the current cell back to the last one; no rows to the first.
    rows->setRowCount(2);
    EXPECT_EQ(rows->currentRow(), 1);
    rows->setRowCount(4);
    EXPECT_EQ(rows->currentRow(), 1);
    EXPECT_EQ(rows->captionAt(3), QString()) << "added rows are empty";
    rows->clear();
    EXPECT_EQ(rows->currentRow(), 0);
    EXPECT_EQ(rows->currentColumn(), 1);
}

// ---------------------------------------------------------------- with the layout table

class PropertyLayoutTest : public PropertyBarTest {};

TEST_F(PropertyLayoutTest, OnlyShownPropertiesHaveRowsAndHiddenOnesReadEmpty) {
    addProperty(QStringLiteral("商品编号"), QStringLiteral("T5"), QStringLiteral("2"));
    addProperty(QStringLiteral("开单日期"), QStringLiteral("T49"), QStringLiteral("3"), QStringLiteral(" "),
                QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("0"));
    addProperty(QStringLiteral("数量"), QStringLiteral("T99"), QStringLiteral("1"));
    addProperty(QStringLiteral("备注"), QStringLiteral("T96"), QStringLiteral("1"), QStringLiteral(" "),
                QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("2"));
    fill();
    ASSERT_EQ(grid()->Rows(), 2);
    EXPECT_EQ(grid()->TextMatrix(0, 0), QStringLiteral("商品编号"));
    EXPECT_EQ(grid()->TextMatrix(1, 0), QStringLiteral("数量"));

    testsupport::session().workspace().propertyBar().values().setValue(Variant("开单日期"), Variant("2004-1-1"));
    testsupport::session().workspace().propertyBar().values().setValue(Variant("数量"), Variant("3"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(Variant("开单日期")), QString());
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(Variant("备注")), QString());
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(Variant("数量")), QStringLiteral("3"));
    // A refill blanks every value.
    fill();
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(Variant("数量")), QString());
}

TEST_F(PropertyLayoutTest, LayoutCellsAreReadAndWrittenByTheFirstMatchingRow) {
    addProperty(QStringLiteral("职员名称"), QStringLiteral("T37"), QStringLiteral("2"), QStringLiteral("DataVOV.mdb"),
                QStringLiteral("Zhi2Yuan2"), QStringLiteral("T37"));
    addProperty(QStringLiteral("O'Brien"), QStringLiteral("T1"), QStringLiteral("1"));

    QString source = QStringLiteral("unchanged");
    biz::DShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("职员名称"), QStringLiteral("RecordsetName"), source);
    EXPECT_EQ(source, QStringLiteral("Zhi2Yuan2"));

    biz::XGShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("职员名称"), QStringLiteral("RecordsetName"),
                         QStringLiteral("Bu4Men2_ID3"));
    biz::DShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("职员名称"), QStringLiteral("RecordsetName"), source);
    EXPECT_EQ(source, QStringLiteral("Bu4Men2_ID3"));
    EXPECT_EQ(biz::propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("职员名称")).recordsetName, QStringLiteral("Bu4Men2_ID3"));

    // A quote in the key is a value, not SQL.
    biz::XGShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("O'Brien"), QStringLiteral("FieldName"), QStringLiteral("T2"));
    biz::DShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("O'Brien"), QStringLiteral("FieldName"), source);
    EXPECT_EQ(source, QStringLiteral("T2"));

    // A key no row has reads nothing and writes no row.
    const QString before = testsupport::snapshot(tempDb());
    source = QStringLiteral("kept");
    biz::DShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("无此属性"), QStringLiteral("Index"), source);
    EXPECT_EQ(source, QStringLiteral("kept"));
    biz::XGShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), QStringLiteral("无此属性"), QStringLiteral("Index"), QStringLiteral("T9"));
    EXPECT_EQ(testsupport::snapshot(tempDb()), before);
}

TEST_F(PropertyLayoutTest, RefillTakesEveryRowFromTheRecordAndKeepsRowsTheRecordCannotFill) {
    addProperty(QStringLiteral("商品编号"), QStringLiteral("T5"), QStringLiteral("2"));
    addProperty(QStringLiteral("商品名称"), QStringLiteral("T10"), QStringLiteral("2"));
    addProperty(QStringLiteral("条形码"), QStringLiteral("T16"), QStringLiteral("1"));
    addProperty(QStringLiteral("职员名称"), QStringLiteral("T37"), QStringLiteral("2"));  // no such field in the goods
    addProperty(QStringLiteral("计量单位"), QStringLiteral("T17"), QStringLiteral("2"));
    data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T16,T17) Values('G01','螺丝钉',Null,'个 ')"));
    data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T16,T17) Values('G02','螺母','692','只')"));
    fill();
    setValue(1, QStringLiteral("旧名"));
    setValue(2, QStringLiteral("旧码"));
    setValue(3, QStringLiteral("7"));
    goTo(0);
    setValue(0, QStringLiteral(" G01 "));

    rows().refillFromRecord(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("商品编号"), QStringLiteral("DataVOV.mdb"), QStringLiteral("Shang1Pin3"));
    EXPECT_EQ(value(0), QStringLiteral("G01"));       // the record's own text of the value that found it
    EXPECT_EQ(value(1), QStringLiteral("螺丝钉"));
    EXPECT_EQ(value(2), QStringLiteral("旧码"));      // Null field: the row keeps its value
    EXPECT_EQ(value(3), QStringLiteral("7"));         // no such field: kept
    EXPECT_EQ(value(4), QStringLiteral("个 "));       // not trimmed

    // No record with the value: no row takes another record's values.
    setValue(0, QStringLiteral("G99"));
    rows().refillFromRecord(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("商品编号"), QStringLiteral("DataVOV.mdb"), QStringLiteral("Shang1Pin3"));
    EXPECT_EQ(value(0), QStringLiteral("G99"));
    EXPECT_EQ(value(1), QStringLiteral("螺丝钉"));

    // A value with an apostrophe is found; of two records that have it, the first stored one.
    data(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T17) Values('G04','老王''s 螺母','箱')"));
    data(QStringLiteral("Update Shang1Pin3 Set T10 = '老王''s 螺母', T17 = '盒' Where T5 = 'G02'"));
    goTo(1);
    setValue(1, QStringLiteral("老王's 螺母"));
    rows().refillFromRecord(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("商品名称"), QStringLiteral("DataVOV.mdb"), QStringLiteral("Shang1Pin3"));
    EXPECT_EQ(value(0), QStringLiteral("G02"));
    EXPECT_EQ(value(4), QStringLiteral("盒"));
}
