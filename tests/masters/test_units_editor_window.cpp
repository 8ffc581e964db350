// The windows of the goods units: the units editor shows its editor's panel and grid, moves along
// the panel with Enter (leaving a box applies its rule), and stays open while the closing check
// refuses; the measure grid hides the goods code and name it keeps for new rows.

#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "masters/ui/measure_grid_window.h"
#include "masters/ui/units_editor.h"
#include "platform/platform.h"
#include "platform/ui/datagrid.h"
#include "tests/support/database_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using biz::UnitsEditor;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class UnitsWindowTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());
        session().workspace().setCurrentTask({biz::TaskKindId::GoodsMaintenance, QStringLiteral("SPZ00000001")});
        QList<biz::PropertyRow> rows;
        rows << biz::PropertyRow{biz::FieldCaption(session().data(), "T5"), QStringLiteral("G1"), {}}
             << biz::PropertyRow{biz::FieldCaption(session().data(), "T10"), u("螺丝钉"), {}}
             << biz::PropertyRow{biz::FieldCaption(session().data(), "T17"), QString(), {}}
             << biz::PropertyRow{biz::FieldCaption(session().data(), "T97"), QString(), {}};
        session().workspace().propertyBar().values().setRows(rows);
        session().workspace().propertyBar().values().setCurrentRow(3);
    }

    static QLineEdit* box(QWidget& window, const QString& label) {
        for (QLabel* l : window.findChildren<QLabel*>())
            if (l->text() == label) return qobject_cast<QLineEdit*>(l->buddy());
        return nullptr;
    }
    static QPushButton* button(QWidget& window, const QString& caption) {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == caption) return b;
        return nullptr;
    }
    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
    }
};

}  // namespace

TEST_F(UnitsWindowTest, TheEditorIsUsedThroughItsPanelAndClosesOnlyWhenTheUnitsAreSound) {
    biz::UnitsEditorWindow window(session().workspace(), nullptr);
    ASSERT_TRUE(window.editor().setUp());
    activate(window);
    QLineEdit* unit = box(window, u("计量单位"));
    QLineEdit* formula = box(window, u("计量公式"));
    QLineEdit* floatValue = box(window, u("浮动值"));
    ASSERT_TRUE(unit && formula && floatValue);
    EXPECT_EQ(box(window, u("商品编号"))->text(), QStringLiteral("G1"));
    EXPECT_FALSE(box(window, u("商品编号"))->isEnabled());

    // The first unit: Enter leaves its box, which offers it as the smallest unit.
    unit->setFocus();
    QTest::keyClicks(unit, QStringLiteral("pc"));
    ui().answer(platform::vbOK);
    QTest::keyClick(unit, Qt::Key_Return);
    EXPECT_TRUE(formula->hasFocus());
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T17,T318 From Ji4Liang2Gui1Ge2")), (QList<QStringList>{{u("pc"), u("1")}}));
    EXPECT_EQ(window.probe().grid->DataSource()->Recordset()->RecordCount(), 1);

    // A box of 12 without its smallest unit any more: closing is refused and the window stays.
    unit->setFocus();
    QTest::keyClicks(unit, QStringLiteral("box"));
    QTest::keyClick(unit, Qt::Key_Return);
    QTest::keyClicks(formula, QStringLiteral("12*pc"));
    QTest::keyClick(formula, Qt::Key_Return);
    QTest::keyClicks(floatValue, QStringLiteral("1.50"));
    QTest::keyClick(floatValue, Qt::Key_Return);
    EXPECT_EQ(floatValue->text(), u("1.5"));
    QPushButton* add = button(window, u("加入"));
    ASSERT_TRUE(add && add->isEnabled());
    add->click();
    EXPECT_EQ(window.probe().grid->DataSource()->Recordset()->RecordCount(), 2);
    EXPECT_FALSE(add->isEnabled());
    dataDb().Execute(QStringLiteral("Update Shang1Pin3 Set T17 = ' '"));
    ui().clear();
    button(window, u("关闭(&C)"))->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ui().lastMessage().text, biz::unitstext::kNoSmallestUnit);

    // A click on a unit of the grid loads it into the panel, the first row as any other.
    for (int row : {0, 1, 0}) {
        platform::DataGrid* grid = window.probe().grid;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(grid->model()->index(row, 0)).center());
        EXPECT_EQ(unit->text(), row == 0 ? u("pc") : u("box")) << row;
        EXPECT_EQ(button(window, u("修改")) != nullptr, true) << row;
    }

    dataDb().Execute(QStringLiteral("Update Shang1Pin3 Set T17 = 'pc'"));
    button(window, u("关闭(&C)"))->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(session().workspace().propertyBar().values().value(biz::FieldCaption(session().data(), "T97")),
              u("pc、box"));
}

TEST_F(UnitsWindowTest, TheMeasureGridHidesTheGoodsCodeAndName) {
    biz::MeasureGridWindow window(session().workspace());
    window.showFor();
    ASSERT_TRUE(window.isVisible());
    platform::DataGrid* grid = window.probe().dataGrid;
    EXPECT_TRUE(grid->AllowAddNew());
    QStringList shown;
    for (int column = 0; column < grid->ColumnCount(); ++column)
        if (grid->Columns(column).Visible()) shown << grid->Columns(column).DataField();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("T17"), QStringLiteral("T99"), QStringLiteral("T98"), QStringLiteral("T96")}));
    window.close();
}

// The count of smallest units a unit row stores, which the sales order and the cumulative sales
// report read, follows the formula typed: for a unit added, for one changed, and for the units
// counted in a unit whose formula changed.
TEST_F(UnitsWindowTest, EachUnitStoresTheCountOfSmallestUnitsItsFormulaGives) {
    biz::UnitsEditorWindow window(session().workspace(), nullptr);
    ASSERT_TRUE(window.editor().setUp());
    activate(window);
    QLineEdit* unit = box(window, u("计量单位"));
    QLineEdit* formula = box(window, u("计量公式"));
    QLineEdit* floatValue = box(window, u("浮动值"));
    ASSERT_TRUE(unit && formula && floatValue);
    const auto addUnit = [&](const QString& name, const QString& typedFormula) {
        unit->setFocus();
        QTest::keyClicks(unit, name);
        QTest::keyClick(unit, Qt::Key_Return);
        if (!typedFormula.isEmpty()) {
            formula->selectAll();
            QTest::keyClicks(formula, typedFormula);
            QTest::keyClick(formula, Qt::Key_Return);
            QTest::keyClicks(floatValue, QStringLiteral("0"));
            QTest::keyClick(floatValue, Qt::Key_Return);
            button(window, u("加入"))->click();
        }
    };
    const auto counts = [&] { return queryRows(dataDb(), QStringLiteral("Select T17,T99 From Ji4Liang2Gui1Ge2 Order By T99")); };
    ui().answer(platform::vbOK);
    addUnit(u("btl"), QString());  // the smallest unit, offered as such
    addUnit(u("box"), u("12*btl"));
    addUnit(u("case"), u("(box+3*btl)/3"));
    EXPECT_EQ(counts(), (QList<QStringList>{{u("btl"), u("1")}, {u("case"), u("5")}, {u("box"), u("12")}}));

    // The box changed to 24 bottles: the unit counted in boxes changes with it.
    platform::DataGrid* grid = window.probe().grid;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(grid->model()->index(row, 0)).center());
        if (unit->text() == u("box")) break;
    }
    ASSERT_EQ(unit->text(), u("box"));
    formula->setFocus();
    formula->selectAll();
    QTest::keyClicks(formula, u("24*btl"));
    QTest::keyClick(formula, Qt::Key_Return);
    ASSERT_TRUE(button(window, u("修改")));
    button(window, u("修改"))->click();
    EXPECT_EQ(counts(), (QList<QStringList>{{u("btl"), u("1")}, {u("case"), u("9")}, {u("box"), u("24")}}));
}
