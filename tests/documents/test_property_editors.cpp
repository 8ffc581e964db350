// Opening the in-place editors: the click rules of a value cell by kind and field code, the
// starting text by the key that opened the editor, the keys of the grid and of the text, list,
// date and time editors.

#include "data/field_dictionary.h"
#include "tests/documents/property_bar_fixture.h"
#include "tests/documents/property_bar_neighbours_fixture.h"
#include "tests/support/fresh_session.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QCoreApplication>
#include <gtest/gtest.h>

using biz::ValueClick;
using runtime::Variant;
using namespace proptest;

TEST(PropertyClickRules, EachKindPassesOverOrTreatsItsOwnCodes) {
    struct Case {
        const char* kind;
        const char* code;
        ValueClick expected;
    } cases[] = {
        {"部门维护", "T21", ValueClick::Nothing},
        {"报表维护", "", ValueClick::Nothing},
        {"批发制单", "T17", ValueClick::UnitList},
        {"柜台零售", "T17", ValueClick::UnitList},
        {"销售订单", "T17", ValueClick::UnitList},
        {"销售订单", "T5", ValueClick::OpenEditor},
        {"报价方案", "T16", ValueClick::PassOver},
        {"报价方案", "T17", ValueClick::UnitList},
        {"批发退补价", "T75", ValueClick::PassOver},
        {"购进退补价", "T72", ValueClick::PassOver},
        {"购进退补价", "T73", ValueClick::OpenEditor},
        {"货位维护", "T22", ValueClick::PassOver},
        {"购进制单", "T17", ValueClick::PassOver},
        {"购进制单", "T74", ValueClick::PassOver},
        {"产品进仓", "T97", ValueClick::GoodsUnitsDialog},
        {"商品初装", "T71", ValueClick::PassOver},
        {"商品资料维护", "T97", ValueClick::GoodsUnitsDialog},
        {"商品资料维护", "T17", ValueClick::PassOver},
        {"购进退出", "T17", ValueClick::PassOver},
        {"批发退回", "T17", ValueClick::PassOver},
        {"结算", "T119", ValueClick::PassOver},
        {"结算", "T127", ValueClick::AccountTree},
        {"帐簿维护", "T149", ValueClick::PassOver},
        {"帐簿维护", "T150", ValueClick::AccountTree},
        {"损益单", "T163", ValueClick::PassOver},
        {"盘点", "T56", ValueClick::PassOver},
        {"拆装", "T58", ValueClick::PassOver},
        {"考勤单", "T211", ValueClick::PassOver},
        {"交易商维护", "T17", ValueClick::OpenEditor},
        {"查询", "T49", ValueClick::OpenEditor},
        {"购进制单 ", "T17", ValueClick::OpenEditor},  // kinds compare exactly
        {"购进制单", "", ValueClick::OpenEditor},       // a caption outside the dictionary
    };
    for (const Case& c : cases)
        EXPECT_EQ(biz::valueClickRule(biz::taskKindNamed(QString::fromUtf8(c.kind)), QString::fromUtf8(c.code)), c.expected)
            << c.kind << " " << c.code;
}

TEST(ListEditorItems, OffersExactItemsOnlyInALongSortedList) {
    biz::ListEditor list;
    QStringList items;
    for (int i = 0; i < 5000; ++i) items << QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0'));
    items << QStringLiteral("abc") << QStringLiteral("ABC") << QStringLiteral("螺丝钉");
    list.SetItems(items);
    struct Case {
        const char* text;
        bool offered;
    };
    const Case cases[] = {{"G00000", true}, {"G04999", true}, {"g04999", false}, {"G05000", false}, {"ABC", true},
                          {"abc", true},    {"Abc", false},   {" abc", false},   {"螺丝钉", true},  {"", false}};
    for (const Case& c : cases) EXPECT_EQ(list.offers(QString::fromUtf8(c.text)), c.offered) << c.text;
    list.Clear();
    EXPECT_FALSE(list.offers(QStringLiteral("abc")));
}

namespace {

class EditorTest : public PropertyBarTest {
protected:
    void SetUp() override {
        PropertyBarTest::SetUp();
        if (HasFatalFailure()) return;
        unitCaption = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T17"));
        amountCaption = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T71"));
        ASSERT_FALSE(unitCaption.isEmpty());
        ASSERT_FALSE(amountCaption.isEmpty());
        addProperty(QStringLiteral("数量"), QStringLiteral("T99"), QStringLiteral("1"));           // 0
        addProperty(QStringLiteral("商品名称"), QStringLiteral("T10"), QStringLiteral("2"), QStringLiteral("DataVOV.mdb"),
                    QStringLiteral("Shang1Pin3"), QStringLiteral("T10"));                          // 1
        addProperty(QStringLiteral("开单日期"), QStringLiteral("T49"), QStringLiteral("3"));         // 2
        addProperty(QStringLiteral("开单时间"), QStringLiteral("T212"), QStringLiteral("4"));        // 3
        addProperty(QStringLiteral("只读"), QStringLiteral("T0"), QStringLiteral("0"));              // 4
        addProperty(QStringLiteral("怪种"), QStringLiteral("T0"), QStringLiteral("7"));              // 5
        addProperty(unitCaption, QStringLiteral("T17"), QStringLiteral("2"));                     // 6
        addProperty(amountCaption, QStringLiteral("T71"), QStringLiteral("1"));                   // 7
        addProperty(QStringLiteral("备注"), QStringLiteral("T96"), QStringLiteral("1"));             // 8
        fill();
        testsupport::session().documents().fieldChecks().add(biz::TaskKindId::PurchaseDocument, [this](biz::DocumentSession&, biz::CheckVerdict, const QString& old) {
            ++checks;
            return biz::CheckResult{biz::CheckVerdict::Accepted, old, {}};
        });
    }

    // A character typed on the grid, as the grid's key press hands it on.
    void typeOnGrid(int row, int col, QChar ch) {
        grid()->SetCol(col);
        grid()->SetRow(row);
        press(grid(), ch.unicode() < 128 ? Qt::Key(QChar(ch).toUpper().unicode()) : Qt::Key_unknown, QString(ch));
    }

    QString unitCaption, amountCaption;
    int checks = 0;
};

}  // namespace

TEST_F(EditorTest, TheStartingTextDependsOnTheKeyThatOpenedTheEditor) {
    setValue(0, QStringLiteral(" 15 "));
    typeOnGrid(0, 1, QLatin1Char('7'));
    ASSERT_EQ(bar->editCycle().probe().edit->kind, 1);
    EXPECT_FALSE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(bar->editCycle().probe().textEditor->text(), QStringLiteral("7"));
    EXPECT_EQ(bar->editCycle().probe().textEditor->cursorPosition(), 1);
    EXPECT_EQ(bar->editCycle().probe().edit->oldValue, QStringLiteral(" 15 "));  // the text box keeps the cell untrimmed
    bar->editCycle().FanHui();

    // The space bar and a mouse click show the trimmed value with the caret at its end.
    for (qint16 key : {qint16(32), qint16(13)}) {
        setValue(0, QStringLiteral(" 15 "));
        goTo(0);
        bar->editCycle().probe().edit->key = key;
        bar->editCycle().MSFlexGrid1_Click();
        EXPECT_EQ(bar->editCycle().probe().textEditor->text(), QStringLiteral("15")) << key;
        EXPECT_EQ(bar->editCycle().probe().textEditor->cursorPosition(), 2) << key;
        bar->editCycle().probe().textEditor->hide();
        bar->editCycle().FanHui();
    }

    // A Chinese character typed on a list row starts the list editor's text.
    typeOnGrid(1, 1, QChar(0x87BA));  // 螺
    ASSERT_EQ(bar->editCycle().probe().edit->kind, 2);
    EXPECT_FALSE(bar->editCycle().probe().list->isHidden());
    EXPECT_EQ(bar->editCycle().probe().list->Text(), QString(QChar(0x87BA)));
    EXPECT_EQ(bar->editCycle().probe().edit->oldValue, QString());
}

TEST_F(EditorTest, ReadOnlyAndUnknownKindsOpenNothingButResetTheMessageLine) {
    showBar();
    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("错误！"));
    clickValue(4);
    EXPECT_EQ(grid()->Row(), 5);  // passed over to the next row
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + kTaskKey);
    EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());

    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("错误！"));
    clickValue(5);
    EXPECT_EQ(bar->editCycle().probe().edit->kind, 7);
    EXPECT_EQ(bar->editCycle().gridTag(), QStringLiteral("Open"));
    EXPECT_EQ(grid()->Row(), 5);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + kTaskKey);
    for (QWidget* editor : {static_cast<QWidget*>(bar->editCycle().probe().textEditor), static_cast<QWidget*>(bar->editCycle().probe().list),
                            static_cast<QWidget*>(bar->editCycle().probe().datePicker), static_cast<QWidget*>(bar->editCycle().probe().timePicker)})
        EXPECT_TRUE(editor->isHidden());
    bar->editCycle().FanHui();
    EXPECT_EQ(bar->editCycle().gridTag(), QString());
}

TEST_F(EditorTest, RowsThatCannotBeEditedLookReadOnlyAndKeysOnThemDoNothing) {
    showBar();
    QCoreApplication::processEvents();  // the look follows the filling of the rows
    // Read-only: the layout's kind 0 (4) and an unknown kind (5), and the rows the purchase
    // voucher passes over (6: unit, 7: amount).
    const bool readOnly[] = {false, false, false, false, true, true, true, true, false};
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(bar->editCycle().rowIsReadOnly(row), readOnly[row]);
        EXPECT_EQ(grid()->CellReadOnlyLook(row, 1), readOnly[row]);
        EXPECT_FALSE(grid()->CellReadOnlyLook(row, 0));
    }
    goTo(0);  // no read-only row is selected now
    EXPECT_NE(grid()->lookOf(4, 1).fore, grid()->lookOf(8, 1).fore);
    EXPECT_NE(grid()->lookOf(4, 1).back, grid()->lookOf(8, 1).back);

    // Typing on a read-only row changes nothing: no editor, no move, no value.
    for (int row : {4, 6, 7}) {
        SCOPED_TRACE(row);
        setValue(row, QStringLiteral("原值"));
        typeOnGrid(row, 1, QLatin1Char('9'));
        typeOnGrid(row, 1, QLatin1Char('8'));
        EXPECT_EQ(grid()->Row(), row);
        EXPECT_EQ(bar->editCycle().gridTag(), QString());
        EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());
        EXPECT_TRUE(bar->editCycle().probe().list->isHidden());
        EXPECT_EQ(grid()->TextMatrix(row, 1), QStringLiteral("原值"));
        EXPECT_EQ(grid()->TextMatrix(row + 1, 1), QString());
    }
    // An editable row still takes the key.
    typeOnGrid(8, 1, QLatin1Char('7'));
    ASSERT_FALSE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(bar->editCycle().probe().textEditor->text(), QStringLiteral("7"));

    // Another kind, other rules: the look follows when the rows are filled again.
    press(bar->editCycle().probe().textEditor, Qt::Key_Escape);
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Traders, testsupport::session().workspace().currentTaskKey()});
    fill();
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid()->CellReadOnlyLook(6, 1));
    EXPECT_TRUE(grid()->CellReadOnlyLook(4, 1));
}

TEST_F(EditorTest, EditorsTakeNoMoreCharactersThanTheFieldHolds) {
    EXPECT_EQ(biz::PropertyBarEditCycle::valueSizeLimit(QStringLiteral("T10")), 50);  // goods name, text of 50
    EXPECT_EQ(biz::PropertyBarEditCycle::valueSizeLimit(QStringLiteral("t10")), 50);
    EXPECT_EQ(biz::PropertyBarEditCycle::valueSizeLimit(QStringLiteral("T96")), 50);  // a memo in some tables, 50 in others
    EXPECT_EQ(biz::PropertyBarEditCycle::valueSizeLimit(QStringLiteral("T92")), 0);   // a memo wherever it is
    EXPECT_EQ(biz::PropertyBarEditCycle::valueSizeLimit(QStringLiteral("T71")), 0);   // a number
    EXPECT_EQ(biz::PropertyBarEditCycle::valueSizeLimit(QStringLiteral("T99999")), 0);

    showBar();
    typeOnGrid(1, 1, QLatin1Char('x'));  // the goods name's list editor opens with the key
    QLineEdit* line = bar->editCycle().probe().list->lineEdit();
    ASSERT_TRUE(line && !bar->editCycle().probe().list->isHidden());
    for (int i = 0; i < 70; ++i) press(line, Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(line->text().size(), 50);
    press(line, Qt::Key_Escape);

    // The text editor too: the remark goes where it holds 50 characters.
    typeOnGrid(8, 1, QLatin1Char('x'));
    ASSERT_FALSE(bar->editCycle().probe().textEditor->isHidden());
    for (int i = 0; i < 299; ++i) press(bar->editCycle().probe().textEditor, Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(bar->editCycle().probe().textEditor->text().size(), 50);
    // A value stored before that is longer stays whole when its editor opens.
    press(bar->editCycle().probe().textEditor, Qt::Key_Escape);
    setValue(8, QString(60, QLatin1Char('z')));
    goTo(8);
    press(grid(), Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_FALSE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(bar->editCycle().probe().textEditor->text().size(), 60);
}

TEST_F(EditorTest, ClickRulesOfThePurchaseVoucher) {
    // The unit row and the amounts are passed over, nothing opens.
    clickValue(6);
    EXPECT_EQ(grid()->Row(), 7);
    EXPECT_TRUE(bar->editCycle().probe().list->isHidden());
    clickValue(7);
    EXPECT_EQ(grid()->Row(), 8);
    // A click on the caption column changes nothing.
    grid()->SetCol(0);
    grid()->SetRow(0);
    bar->editCycle().MSFlexGrid1_Click();
    EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(grid()->Row(), 0);
    // A passed-over last row: nothing happens.
    addProperty(unitCaption, QStringLiteral("T17"), QStringLiteral("2"));
    fill();
    clickValue(9);
    EXPECT_EQ(grid()->Row(), 9);

    // 部门维护: clicks and keys do nothing.
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Departments, testsupport::session().workspace().currentTaskKey()});
    clickValue(0);
    EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(bar->editCycle().gridTag(), QString());
    EXPECT_EQ(grid()->Row(), 0);
}

TEST_F(EditorTest, TheUnitsDialogRowNeedsTheGoodsCodeAndName) {
    addProperty(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T5")), QStringLiteral("T5"), QStringLiteral("2"));
    addProperty(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T97")), QStringLiteral("T97"), QStringLiteral("1"));
    fill();
    RecordingPropertyBarNeighbours neighbours;
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T5")), Variant("G01"));
    clickValue(10);
    EXPECT_EQ(neighbours.count("goods units dialog"), 0);
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("商品编号、名称没有填写，不能编辑计量规格。"));
    EXPECT_EQ(grid()->Row(), 10);

    testsupport::session().workspace().propertyBar().values().setValue(QStringLiteral("商品名称"), Variant("螺丝钉"));
    clickValue(10);
    EXPECT_EQ(neighbours.count("goods units dialog"), 1);
    EXPECT_EQ(grid()->Row(), 10);
    EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());
}

TEST_F(EditorTest, TheUnitListOffersTheUnitsOfTheBarsGoods) {
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::WholesaleDocument, testsupport::session().workspace().currentTaskKey()});
    testsupport::session().documents().fieldChecks().add(biz::TaskKindId::WholesaleDocument, [](biz::DocumentSession&, biz::CheckVerdict, const QString& old) {
        return biz::CheckResult{biz::CheckVerdict::Refused, old, {}};
    });
    addProperty(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T5")), QStringLiteral("T5"), QStringLiteral("2"));
    fill();
    data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T17) Values('G01','箱')"));
    data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T17) Values('G01',' 个')"));
    data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T17) Values('G02','吨')"));
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T5")), Variant("G01"));

    clickValue(6);
    ASSERT_EQ(bar->editCycle().probe().edit->kind, 2);
    EXPECT_EQ(bar->editCycle().gridTag(), QStringLiteral("Open"));
    const QStringList units = bar->editCycle().probe().list->items();
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(QStringList(units).filter(QStringLiteral("箱")).size(), 1);
    QStringList sorted = units;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(units, sorted);
    // An empty cell opened by a click shows nothing, and the first unit is what a refusal
    // writes back.
    EXPECT_EQ(bar->editCycle().probe().list->Text(), QString());
    EXPECT_EQ(bar->editCycle().probe().edit->oldValue, units.first());
    bar->editCycle().probe().list->SetText(QStringLiteral("吨"));
    bar->editCycle().FanHui();
    EXPECT_EQ(value(6), units.first());

    // A goods code with a quote is a value: the list is simply empty.
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T5")), Variant("G'01"));
    clickValue(6);
    EXPECT_EQ(bar->editCycle().probe().list->ListCount(), 0);
    EXPECT_FALSE(bar->editCycle().probe().list->isHidden());
}

TEST_F(EditorTest, TextEditorKeysCommitMoveOrAbandon) {
    showBar();
    setValue(0, QStringLiteral("15"));
    // Escape: the row keeps its value, no check, the row stays.
    clickValue(0);
    ASSERT_TRUE(bar->editCycle().probe().textEditor->hasFocus());
    bar->editCycle().probe().textEditor->setText(QStringLiteral("99"));
    press(bar->editCycle().probe().textEditor, Qt::Key_Escape);
    EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(value(0), QStringLiteral("15"));
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(grid()->Row(), 0);
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_EQ(bar->editCycle().gridTag(), QString());

    // Enter: checked, written, next row current, nothing typed into the box.
    clickValue(0);
    bar->editCycle().probe().textEditor->setText(QStringLiteral("16"));
    press(bar->editCycle().probe().textEditor, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(value(0), QStringLiteral("16"));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());

    // Up ends on the edited row, Down two rows below it.
    clickValue(0);
    bar->editCycle().probe().textEditor->setText(QStringLiteral("3"));
    press(bar->editCycle().probe().textEditor, Qt::Key_Up);
    EXPECT_EQ(value(0), QStringLiteral("3"));
    EXPECT_EQ(grid()->Row(), 0);
    clickValue(0);
    press(bar->editCycle().probe().textEditor, Qt::Key_Down);
    EXPECT_EQ(grid()->Row(), 2);
    EXPECT_EQ(checks, 3);
}

TEST_F(EditorTest, GridKeysOpenEditorsOnTheValueColumnOnly) {
    showBar();
    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("旧消息"));
    typeOnGrid(0, 0, QLatin1Char('5'));
    EXPECT_EQ(grid()->Col(), 1);
    EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QString());  // typing on the grid empties the message line

    // Enter and Backspace typed on the value column open the editor with the cell's text.
    setValue(0, QStringLiteral("15"));
    goTo(0);
    press(grid(), Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_FALSE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(bar->editCycle().probe().textEditor->text(), QStringLiteral("15"));
    press(bar->editCycle().probe().textEditor, Qt::Key_Escape);
    press(grid(), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(bar->editCycle().probe().textEditor->text(), QStringLiteral("15"));
    press(bar->editCycle().probe().textEditor, Qt::Key_Escape);

    // Counter retail: every selection change shows the document key.
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::CounterRetail, testsupport::session().workspace().currentTaskKey()});
    testsupport::session().workspace().propertyBar().setMessage(QString());
    goTo(2);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + kTaskKey);
}

// At the till a selection change shows the document key, but the move that ends a commit (Enter,
// Up, Down) leaves the reason a check gave for a refusal in view.
TEST_F(EditorTest, AtTheTillTheReasonOfARefusalOutlastsTheCommitsOwnMove) {
    showBar();
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::CounterRetail, testsupport::session().workspace().currentTaskKey()});
    testsupport::session().documents().fieldChecks().add(biz::TaskKindId::CounterRetail, [this](biz::DocumentSession&, biz::CheckVerdict, const QString& old) {
        ++checks;
        const bool refused = value(0) == QStringLiteral("bad");
        if (refused) testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("错误！"));
        return biz::CheckResult{refused ? biz::CheckVerdict::Refused : biz::CheckVerdict::Accepted, old, {}};
    });
    const QString keyLine = QStringLiteral("当前单据号: ") + kTaskKey;
    setValue(0, QStringLiteral("15"));
    const struct {
        Qt::Key key;
        const char* text;
        int rowAfter;
    } commits[] = {{Qt::Key_Return, "\r", 1}, {Qt::Key_Up, "", 0}, {Qt::Key_Down, "", 2}};
    for (const auto& c : commits) {
        SCOPED_TRACE(c.key);
        clickValue(0);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), keyLine);
        bar->editCycle().probe().textEditor->setText(QStringLiteral("bad"));
        press(bar->editCycle().probe().textEditor, c.key, QString::fromLatin1(c.text));
        EXPECT_EQ(grid()->Row(), c.rowAfter);
        EXPECT_EQ(value(0), QStringLiteral("15"));
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("错误！"));
    }
    // The user's own move brings the key back; an accepted value leaves it there.
    goTo(3);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), keyLine);
    clickValue(0);
    bar->editCycle().probe().textEditor->setText(QStringLiteral("16"));
    press(bar->editCycle().probe().textEditor, Qt::Key_Down);
    EXPECT_EQ(value(0), QStringLiteral("16"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), keyLine);
    EXPECT_EQ(checks, 4);
}

TEST_F(EditorTest, DatePickerKeysCommitOrEmptyAndChoosingAnotherCellAbandonsIt) {
    showBar();
    // Escape commits the date, with the check.
    clickValue(2);
    ASSERT_TRUE(bar->editCycle().probe().datePicker->hasFocus());
    EXPECT_EQ(value(2), QStringLiteral("2004-2-29"));  // the cell follows the picker from its focus on
    // The first arrow drops the calendar down; the key itself still steps the picker.
    press(bar->editCycle().probe().datePicker, Qt::Key_Down);
    EXPECT_EQ(bar->editCycle().probe().edit->dropDownOpened, 1);
    QApplication::processEvents();
    QCalendarWidget* calendar = bar->editCycle().probe().datePicker->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    calendar->window()->hide();
    QApplication::processEvents();
    EXPECT_FALSE(bar->editCycle().probe().datePicker->isHidden());
    bar->editCycle().probe().datePicker->setDate(QDate(2004, 3, 1));
    EXPECT_EQ(value(2), QStringLiteral("2004-3-1"));
    EXPECT_EQ(bar->editCycle().probe().datePicker->text(), value(2));  // the picker shows the date as the cell keeps it
    press(bar->editCycle().probe().datePicker, Qt::Key_Escape);
    EXPECT_EQ(value(2), QStringLiteral("2004-3-1"));
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(bar->editCycle().probe().datePicker->isHidden());

    // Delete empties the cell without a check and leaves the picker open, empty, for a date to
    // be typed; Enter with none typed leaves the cell empty, still unchecked.
    clickValue(2);
    press(bar->editCycle().probe().datePicker, Qt::Key_Delete);
    EXPECT_EQ(value(2), QString());
    ASSERT_FALSE(bar->editCycle().probe().datePicker->isHidden());
    EXPECT_EQ(bar->editCycle().probe().datePicker->text(), QString());
    press(bar->editCycle().probe().datePicker, Qt::Key_Return);
    EXPECT_EQ(value(2), QString());
    EXPECT_TRUE(bar->editCycle().probe().datePicker->isHidden());
    EXPECT_EQ(checks, 1);
    bar->editCycle().FanHui();
    EXPECT_EQ(value(2), QString());
    EXPECT_EQ(checks, 1);

    // Another cell while the date picker is open: hidden, the date stays, no check.
    clickValue(2);
    bar->editCycle().probe().datePicker->setDate(QDate(2004, 5, 6));
    grid()->setFocus();
    grid()->SetRow(0);
    EXPECT_TRUE(bar->editCycle().probe().datePicker->isHidden());
    EXPECT_EQ(value(2), QStringLiteral("2004-5-6"));
    EXPECT_EQ(checks, 1);

    // The time picker is committed with its check when another cell is chosen.
    clickValue(3);
    bar->editCycle().probe().timePicker->setTime(QTime(8, 0, 0));
    grid()->setFocus();
    EXPECT_TRUE(bar->editCycle().probe().timePicker->isHidden());
    EXPECT_EQ(value(3), QStringLiteral("8:00:00"));
    EXPECT_EQ(checks, 2);
}

TEST_F(EditorTest, ATypedDateIsReadWholeAndOneThatDoesNotExistIsRefused) {
    showBar();
    auto type = [&](const QString& keys) {
        for (QChar ch : keys) {
            const Qt::Key key = ch.isDigit() ? Qt::Key(Qt::Key_0 + ch.digitValue())
                                : ch == QLatin1Char('-') ? Qt::Key_Minus
                                : ch == QLatin1Char('/') ? Qt::Key_Slash
                                                         : Qt::Key_Period;
            press(bar->editCycle().probe().datePicker, key, QString(ch));
        }
    };
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused, the old date stays
    } cases[] = {
        {"2024-2-29", "2024-2-29"},
        {"2024-2-30", nullptr},
        {"2-30-2024", nullptr},  // neither month-day nor day-month gives a date
        {"20240230", nullptr},
        {"20240203", "2024-2-3"},
        {"3/5/2023", "2023-3-5"},
        {"2024", nullptr},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        setValue(2, QStringLiteral("2004-2-29"));
        clickValue(2);
        ASSERT_TRUE(bar->editCycle().probe().datePicker->hasFocus()) << c.typed;
        ui().clear();
        const int checksBefore = checks;
        type(typed);
        EXPECT_EQ(bar->editCycle().probe().datePicker->text(), typed) << c.typed;  // shown as typed, not part by part
        press(bar->editCycle().probe().datePicker, Qt::Key_Return);
        if (c.stored) {
            EXPECT_EQ(value(2), QString::fromLatin1(c.stored)) << c.typed;
            EXPECT_EQ(checks, checksBefore + 1) << c.typed;
            EXPECT_TRUE(bar->editCycle().probe().datePicker->isHidden()) << c.typed;
            EXPECT_TRUE(ui().messages().isEmpty()) << c.typed;
        } else {
            EXPECT_EQ(ui().lastMessage().text, QStringLiteral("错误！输入的日期不存在，请重新录入。")) << c.typed;
            EXPECT_EQ(value(2), QStringLiteral("2004-2-29")) << c.typed;
            EXPECT_EQ(bar->editCycle().probe().datePicker->text(), QStringLiteral("2004-2-29")) << c.typed;
            EXPECT_EQ(checks, checksBefore) << c.typed;
            EXPECT_FALSE(bar->editCycle().probe().datePicker->isHidden()) << c.typed;  // open for the next try
            press(bar->editCycle().probe().datePicker, Qt::Key_Escape);
            EXPECT_EQ(value(2), QStringLiteral("2004-2-29")) << c.typed;
        }
    }

    // Backspace takes back a typed character; leaving the picker keeps a typed date that exists
    // and drops one that does not.
    setValue(2, QStringLiteral("2004-2-29"));
    clickValue(2);
    type(QStringLiteral("2024-2-299"));
    press(bar->editCycle().probe().datePicker, Qt::Key_Backspace);
    EXPECT_EQ(bar->editCycle().probe().datePicker->text(), QStringLiteral("2024-2-29"));
    grid()->setFocus();
    EXPECT_TRUE(bar->editCycle().probe().datePicker->isHidden());
    EXPECT_EQ(value(2), QStringLiteral("2024-2-29"));
    bar->editCycle().FanHui();

    clickValue(2);
    type(QStringLiteral("2023-2-29"));
    grid()->setFocus();
    EXPECT_EQ(value(2), QStringLiteral("2024-2-29"));
    bar->editCycle().FanHui();

    // The date cleared first, as a user empties a box before typing: a date typed after Delete is
    // taken with its check; one that does not exist is refused and the picker stays empty and
    // open for the next try.
    for (const char* typed : {"2026-3-9", "2026-03-09", "2026/3/9", "3-9-2026"}) {
        setValue(2, QStringLiteral("2004-2-29"));
        clickValue(2);
        ui().clear();
        const int checksBefore = checks;
        testsupport::sendKey(bar->editCycle().probe().datePicker, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
        press(bar->editCycle().probe().datePicker, Qt::Key_Delete);
        type(QString::fromLatin1(typed));
        EXPECT_EQ(bar->editCycle().probe().datePicker->text(), QString::fromLatin1(typed));
        press(bar->editCycle().probe().datePicker, Qt::Key_Return);
        EXPECT_EQ(value(2), QStringLiteral("2026-3-9")) << typed;
        EXPECT_EQ(checks, checksBefore + 1) << typed;
        EXPECT_TRUE(bar->editCycle().probe().datePicker->isHidden()) << typed;
        EXPECT_TRUE(ui().messages().isEmpty()) << typed;
    }
    setValue(2, QStringLiteral("2004-2-29"));
    clickValue(2);
    ui().clear();
    const int checksBefore = checks;
    press(bar->editCycle().probe().datePicker, Qt::Key_Delete);
    type(QStringLiteral("2026-2-30"));
    press(bar->editCycle().probe().datePicker, Qt::Key_Return);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("错误！输入的日期不存在，请重新录入。"));
    EXPECT_EQ(value(2), QString());
    EXPECT_EQ(bar->editCycle().probe().datePicker->text(), QString());
    EXPECT_FALSE(bar->editCycle().probe().datePicker->isHidden());
    type(QStringLiteral("2026-3-1"));
    press(bar->editCycle().probe().datePicker, Qt::Key_Return);
    EXPECT_EQ(value(2), QStringLiteral("2026-3-1"));
    EXPECT_EQ(checks, checksBefore + 1);
}

TEST_F(EditorTest, ArrowKeysDropTheListDownOnceUntilEscape) {
    showBar();
    data(QStringLiteral("Insert Into Shang1Pin3(T5,T10) Values('G01','螺丝钉')"));
    data(QStringLiteral("Insert Into Shang1Pin3(T5,T10) Values('G02','螺母')"));
    clickValue(1);
    ASSERT_TRUE(bar->editCycle().probe().list->hasFocus());
    press(bar->editCycle().probe().list, Qt::Key_Down);
    EXPECT_EQ(bar->editCycle().probe().edit->dropDownOpened, 1);
    QApplication::processEvents();
    EXPECT_TRUE(bar->editCycle().probe().list->view()->isVisible());
    bar->editCycle().probe().list->hidePopup();
    QApplication::processEvents();
    EXPECT_TRUE(bar->editCycle().probe().list->hasFocus());  // its own popup is not a loss of focus
    EXPECT_FALSE(bar->editCycle().probe().list->isHidden());
    press(bar->editCycle().probe().list, Qt::Key_Escape);
    EXPECT_EQ(bar->editCycle().probe().edit->dropDownOpened, 0);

    // Enter commits and hands the focus back to the grid; the loss of focus commits nothing more.
    bar->editCycle().probe().list->SetText(QStringLiteral("螺母"));
    press(bar->editCycle().probe().list, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(value(1), QStringLiteral("螺母"));
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(bar->editCycle().probe().list->isHidden());
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_EQ(grid()->Row(), 2);
}
