// The goods units editor without its window: the set-up of the goods item, the entry checks, add,
// change, delete and clear, the smallest-unit option, the rules of leaving a box, the closing
// check with its unit summary, and the staff click of 部门维护.

#include "dao/testing/statement_faults.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "documents/goods_lookup.h"
#include "masters/goods_units.h"
#include "platform/platform.h"
#include "tests/support/database_fixture.h"

#include <gtest/gtest.h>

using biz::UnitsEditor;
using runtime::Variant;
namespace text = biz::unitstext;

namespace {

// Decodes the source literals as UTF-8, which Chinese text needs on its way from const char* to
// QString.
QString u(const char* s) { return QString::fromUtf8(s); }
// Property bar rows are found by caption, not by field code, so tests take the caption from the
// field dictionary instead of fixing its wording.
QString caption(const char* code) { return biz::FieldCaption(testsupport::session().data(), code); }

// The fixture leaves the editor with a purchase document as current task and goods G1 in the
// property bar, but with no goods or unit rows. Each test adds the rows it needs before setUp
// reads them.
class UnitsEditorTest : public DatabaseTest {
protected:
    // The base check comes first because a fatal failure there does not stop this function. The
    // upgrade must run before any unit row is written, and the task must be set before an editor
    // is set up, since its kind decides the editor's mode.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());  // the unit formula column, as every start-up makes it
        session().workspace().setCurrentTask({biz::TaskKindId::PurchaseDocument, QStringLiteral("JHD00000001")});
        showGoods(QStringLiteral("G1"), u("螺丝钉"));
    }

    // The bar of a purchase line showing a goods item, standing on its 计量规格 row.
    void showGoods(const QString& code, const QString& name) {
        // The order of rows is code, name, smallest unit, unit summary. Index 3 is therefore the
        // T97 row, and the set-up lists units only when the bar stands on it.
        QList<biz::PropertyRow> rows;
        rows << biz::PropertyRow{caption("T5"), code, {}} << biz::PropertyRow{caption("T10"), name, {}}
             << biz::PropertyRow{caption("T17"), QString(), {}} << biz::PropertyRow{caption("T97"), QString(), {}};
        bar().setRows(rows);
        bar().setCurrentRow(3);
    }
    biz::PropertyValues& bar() { return session().workspace().propertyBar().values(); }

    // Writes the row directly, past the editor's checks, so tests can also store formulas the
    // panel would refuse. The float value is 0 and the remark a single blank, as the editor stores
    // an empty remark.
    void addUnitRow(const char* unit, const char* formula, const char* code = "G1") {
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T10,T17,T318,T98,T96) Values(?,'螺丝钉',?,?,0,' ')"),
             {QString::fromUtf8(code), u(unit), u(formula)});
    }
    // A null pointer stores Null and " " stores a blank. The two are kept apart because the
    // closing check has to treat both as no smallest unit.
    void addGoods(const char* smallest) {
        data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T17) Values('G1','螺丝钉',?)"),
             {smallest ? Variant(u(smallest)) : Variant::null()});
    }
    // The units of G1 as "name formula float", in table order.
    QStringList units() {
        QStringList out;
        for (const QStringList& r : queryRows(dataDb(), QStringLiteral("Select T17,T318,T98 From Ji4Liang2Gui1Ge2 Where T5 = 'G1'")))
            out << r.join(QLatin1Char(' '));
        return out;
    }
    // A missing goods row gives "<no goods>", which cannot be confused with a row whose unit is
    // Null, shown as "<Null>".
    QString smallestOfGoods() {
        const auto rows = queryRows(dataDb(), QStringLiteral("Select T17 From Shang1Pin3 Where T5 = 'G1'"));
        return rows.isEmpty() ? QStringLiteral("<no goods>") : rows.first().first();
    }
    // Types a unit into the panel.
    void type(UnitsEditor& e, const char* unit, const char* formula, const char* floatValue, const char* remark = "") {
        // Sets the texts alone. The rules for leaving a box do not run, so what reaches the button
        // is exactly what was typed.
        e.setText(UnitsEditor::UnitBox, u(unit));
        e.setText(UnitsEditor::FormulaBox, u(formula));
        e.setText(UnitsEditor::FloatBox, u(floatValue));
        e.setText(UnitsEditor::RemarkBox, u(remark));
    }
    // Moves the grid to the unit of that name and loads it into the panel.
    void load(UnitsEditor& e, const char* unit) {
        // There is no grid here to report a row change, so the record is moved by hand and
        // rowChanged is called after it. The assertion ends this helper only; a test whose unit is
        // missing is marked failed but runs on.
        dao::AdoRecordset* rs = e.data().Recordset();
        rs->MoveFirst();
        while (!rs->Eof() && rs->Value(QStringLiteral("T17")).displayText() != u(unit)) rs->MoveNext();
        ASSERT_FALSE(rs->Eof()) << unit;
        e.rowChanged();
    }
};

}  // namespace

TEST(UnitSummary, NamesJoinedAndCutAtAWholeName) {
    const QString ten(10, QLatin1Char('x'));
    QStringList many;
    // The names run from U00000000 to U00000011, so the tenth, the last that fits, is U00000009.
    for (int i = 0; i < 12; ++i) many << QStringLiteral("U%1").arg(i, 8, 10, QLatin1Char('0'));  // 9 characters each
    const QString cut = biz::UnitSummary(many);
    EXPECT_EQ(biz::UnitSummary({u("个"), u("盒"), u("箱")}), u("个、盒、箱"));
    EXPECT_EQ(biz::UnitSummary({}), QString());
    // Ten names of 9 and nine separators make 99; the eleventh would pass 100.
    EXPECT_EQ(cut.size(), 99);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("U00000009")));
    // A first name that alone is longer than the limit cannot be dropped without leaving the
    // summary empty, so it is cut to 100 characters.
    EXPECT_EQ(biz::UnitSummary({QString(120, QLatin1Char('a'))}).size(), 100);
    // Two names of 10 and one separator need 21 characters. A limit of 21 keeps both, and with 20
    // the second is left out whole.
    EXPECT_EQ(biz::UnitSummary({ten, ten}, 21), ten + u("、") + ten);
    EXPECT_EQ(biz::UnitSummary({ten, ten}, 20), ten);
}

// A unit may not be measured by itself, so its name is searched as a whole word in the formula.
// Digits, blanks, operators, brackets and commas end a word: 3箱 names 箱. Other characters do not:
// 大箱 and 箱子 are different units. A name written twice in a row, 箱箱, still counts.
TEST(FormulaNamesItself, WholeNamesOnly) {
    const struct {
        const char* formula;
        const char* unit;
        bool names;
    } cases[] = {
        {"箱", "箱", true},        {"12*箱", "箱", true},    {"(箱)*2", "箱", true},  {"2 箱", "箱", true},
        {"箱,2", "箱", true},      {"3箱", "箱", true},      {"大箱*2", "箱", false}, {"箱子*2", "箱", false},
        {"箱箱", "箱", true},      {"12*盒", "箱", false},   {" 箱 ", " 箱", true},   {"大箱+箱子", "箱", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(biz::FormulaNamesItself(u(c.formula), u(c.unit)), c.names) << c.formula << " / " << c.unit;
}

// The goods item is identified by its code. The first set-up creates the missing goods row with
// the name from the bar; the second finds that row although the name in the bar differs. The unit
// row added between the two appears only because setUp reads the list again.
TEST_F(UnitsEditorTest, SetUpFindsTheGoodsByCodeAloneAndListsItsUnits) {
    // A goods code without a goods row: the row is made on the spot under this workstation's mark.
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    EXPECT_EQ(editor.mode(), UnitsEditor::Mode::Goods);
    EXPECT_EQ(editor.text(UnitsEditor::CodeBox), QStringLiteral("G1"));
    EXPECT_EQ(editor.label(UnitsEditor::UnitBox), caption("T17"));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T10,DeleteKey From Shang1Pin3 Where T5 = 'G1'")),
              (QList<QStringList>{{u("螺丝钉"), biz::StationKey()}}));
    EXPECT_EQ(editor.data().Recordset()->RecordCount(), 0);

    // Another name under the same code is the same goods item: no second row.
    addUnitRow("个", "1");
    showGoods(QStringLiteral("G1"), u("螺丝钉（新）"));
    ASSERT_TRUE(editor.setUp());
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3 Where T5 = 'G1'")), 1);
    EXPECT_EQ(editor.data().Recordset()->RecordCount(), 1);
    EXPECT_TRUE(ui().messages().isEmpty());
}

// Three ways to leave the unit list unbound: the bar stands on another row, the goods name is
// blank, or the task is not a goods kind. Only the blank name is an error, with a message, a
// request to hide and a false result.
TEST_F(UnitsEditorTest, SetUpOffTheMeasureRowOrWithoutANameBindsNothing) {
    UnitsEditor editor(session().workspace());
    // Row 0 is the goods code. The panel still takes the code from the bar, but no record source
    // is set.
    bar().setCurrentRow(0);
    ASSERT_TRUE(editor.setUp());
    EXPECT_EQ(editor.text(UnitsEditor::CodeBox), QStringLiteral("G1"));
    EXPECT_EQ(editor.data().RecordSource(), QString());
    EXPECT_EQ(editor.windowCaption(), QString());

    showGoods(QStringLiteral("G1"), QStringLiteral("  "));
    bool hidden = false;
    QObject::connect(&editor, &UnitsEditor::hideRequested, [&] { hidden = true; });
    EXPECT_FALSE(editor.setUp());
    EXPECT_TRUE(hidden);
    EXPECT_EQ(ui().lastMessage().text, text::kNoCodeOrName);
    EXPECT_EQ(ui().lastMessage().title, text::kNoCodeOrNameTitle);
    // The set-up at the measure row would have created a goods row for G1. The refusal has to come
    // before that.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3")), 0);

    // Outside the goods kinds the set-up does nothing.
    session().workspace().setCurrentTask({biz::TaskKindId::WholesaleDocument, QStringLiteral("PFD00000001")});
    // A new editor is needed because the first one already went through a goods set-up, and a
    // set-up that does nothing would leave its mode as it was.
    UnitsEditor other(session().workspace());
    EXPECT_TRUE(other.setUp());
    EXPECT_EQ(other.mode(), UnitsEditor::Mode::None);
}

// The checks run on pressing the button and stop at the first failure. A digit, dot or comma is
// refused only as the first character, so 盒2 and 盒,大 pass, while an operator is refused anywhere.
// 6*大盒 is accepted although no unit 大盒 exists; unknown units are reported when the editor closes.
TEST_F(UnitsEditorTest, EntryChecksRefuseBeforeAnythingIsWritten) {
    const QString unitCaption = caption("T17");
    const struct {
        const char* unit;
        const char* formula;
        const char* floatValue;
        QString refusal;  // empty: added
    } cases[] = {
        {"", "1", "0", unitCaption + u("不能为Null值")},
        {"盒", " ", "0", caption("T318") + u("不能为Null值")},
        {"盒", "6", "", caption("T98") + u("不能为Null值")},
        {"1盒", "6", "0", unitCaption + u("中第一个字符不能是以下符号\r‘ ( ) + - * / , . 1 2 3 4 5 6 7 8 9 0 ’")},
        {".盒", "6", "0", unitCaption + u("中第一个字符不能是以下符号\r‘ ( ) + - * / , . 1 2 3 4 5 6 7 8 9 0 ’")},
        {"盒-大", "6", "0", unitCaption + u("中不能包含以下符号\r‘ ( ) + - * / ’")},
        {"盒", "2*盒", "0", u("计量公式错！计量单位 ‘盒’ 自身不能参加计算。")},
        {"盒", "(盒)", "0", u("计量公式错！计量单位 ‘盒’ 自身不能参加计算。")},
        {"盒", "6*大盒", "0", QString()},
        {"盒2", "6", "0", QString()},
        {"盒,大", "6", "0", QString()},
    };
    for (const auto& c : cases) {
        UnitsEditor editor(session().workspace());
        ASSERT_TRUE(editor.setUp());
        // Messages of the set-up are dropped, so the checks below see only those of addOrChange.
        ui().clear();
        type(editor, c.unit, c.formula, c.floatValue);
        int focused = -1;
        QObject::connect(&editor, &UnitsEditor::focusRequested, [&](int box) { focused = box; });
        editor.addOrChange();
        // Only a required box left empty takes the focus.
        const int empty = QString::fromUtf8(c.unit).isEmpty() ? UnitsEditor::UnitBox
                          : QString::fromUtf8(c.formula).trimmed().isEmpty() ? UnitsEditor::FormulaBox
                          : QString::fromUtf8(c.floatValue).isEmpty() ? UnitsEditor::FloatBox
                                                                      : -1;
        EXPECT_EQ(focused, empty) << c.unit;
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(ui().messages().isEmpty()) << c.unit;
            EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Ji4Liang2Gui1Ge2 Where T17 = ?"), {u(c.unit)}), 1) << c.unit;
            EXPECT_EQ(editor.text(UnitsEditor::UnitBox), QString()) << "the panel is emptied after an add";
            EXPECT_EQ(editor.addCaption(), u("加入"));
        } else {
            EXPECT_EQ(ui().lastMessage().text, c.refusal) << c.unit << " " << c.formula;
            EXPECT_EQ(editor.text(UnitsEditor::UnitBox), u(c.unit)) << "the panel keeps what was typed";
        }
        // Several cases add or try the unit 盒. A row left over would be refused as a duplicate
        // name instead of meeting the check under test.
        data(QStringLiteral("Delete From Ji4Liang2Gui1Ge2"));
    }
}

// A successful add empties the panel and disables both buttons. A second 箱 is refused even with
// another formula, as the name alone must be unique within the goods item.
TEST_F(UnitsEditorTest, AddStoresTheUnitAndRefusesANameTheGoodsHas) {
    addGoods("个");
    addUnitRow("个", "1");
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    type(editor, "箱", "12*个", "1.5", "");
    editor.addOrChange();
    EXPECT_EQ(units(), (QStringList{u("个 1 0"), u("箱 12*个 1.5")}));
    // T99 holds the value of the formula: 个 is 1, so 12*个 gives 12. The empty remark is stored as
    // a blank, and the goods name comes from the item and not from the panel.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T10,T96,T99 From Ji4Liang2Gui1Ge2 Where T17 = '箱'")),
              (QList<QStringList>{{u("螺丝钉"), u(" "), u("12")}}));
    EXPECT_EQ(editor.data().Recordset()->RecordCount(), 2);
    EXPECT_FALSE(editor.addEnabled());
    EXPECT_FALSE(editor.deleteEnabled());

    type(editor, "箱", "10*个", "0");
    editor.addOrChange();
    EXPECT_EQ(ui().lastMessage().text, u("发现重名！已经存在同名计量单位 ‘箱’。"));
    EXPECT_EQ(units(), (QStringList{u("个 1 0"), u("箱 12*个 1.5")}));
}

// Loading a unit turns the add button into a change button. The name it was loaded with is kept in
// the box's tag, apart from the text, so an unchanged name can be told from one that clashes with
// another unit.
TEST_F(UnitsEditorTest, ChangeRewritesTheLoadedUnitAndCarriesTheSmallestUnitsName) {
    addGoods("个");
    addUnitRow("个", "1");
    addUnitRow("盒", "6*个");
    addUnitRow("箱", "4*盒");
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());

    load(editor, "盒");
    EXPECT_EQ(editor.addCaption(), u("修改"));
    EXPECT_TRUE(editor.deleteEnabled());
    EXPECT_FALSE(editor.smallestUnit());
    EXPECT_EQ(editor.text(UnitsEditor::FormulaBox), u("6*个"));
    EXPECT_EQ(editor.tag(UnitsEditor::UnitBox), u("盒"));
    // Unchanged name, new formula: accepted.
    editor.setText(UnitsEditor::FormulaBox, u("8*个"));
    editor.addOrChange();
    EXPECT_EQ(units(), (QStringList{u("个 1 0"), u("盒 8*个 0"), u("箱 4*盒 0")}));
    EXPECT_EQ(editor.addCaption(), u("加入"));

    // Another unit's name is refused.
    load(editor, "盒");
    // 箱 belongs to another row, so this is a clash although a loaded unit is being changed.
    // Neither row may be altered.
    editor.setText(UnitsEditor::UnitBox, u("箱"));
    editor.addOrChange();
    EXPECT_EQ(ui().lastMessage().text, u("发现重名！已经存在同名计量单位 ‘箱’。"));
    EXPECT_EQ(units(), (QStringList{u("个 1 0"), u("盒 8*个 0"), u("箱 4*盒 0")}));

    // Renaming the smallest unit renames the goods item's smallest unit along; a name too long
    // for it is refused.
    editor.clearPanel();
    load(editor, "个");
    EXPECT_TRUE(editor.smallestUnit());
    // The name has eleven characters, which is more than the smallest unit of the goods record
    // takes. The refusal comes before any write, and the unit stays loaded, so the shorter name
    // below goes to the same row.
    editor.setText(UnitsEditor::UnitBox, u("一二三四五六七八九十一"));
    editor.addOrChange();
    EXPECT_EQ(ui().lastMessage().text, text::kSmallestTooLong.arg(u("一二三四五六七八九十一")));
    EXPECT_EQ(smallestOfGoods(), u("个"));
    editor.setText(UnitsEditor::UnitBox, u("只"));
    editor.addOrChange();
    // The rename reaches the unit's own row and the goods record. The formula 8*个 keeps its text.
    EXPECT_EQ(units(), (QStringList{u("只 1 0"), u("盒 8*个 0"), u("箱 4*盒 0")}));
    EXPECT_EQ(smallestOfGoods(), u("只"));
}

// The smallest unit is the one the goods record names, and stock is counted in it, so deleting it
// needs a confirmation. Other units are deleted without a question.
TEST_F(UnitsEditorTest, DeleteAsksForTheSmallestUnitOnly) {
    addGoods("个");
    addUnitRow("个", "1");
    addUnitRow("盒", "6*个");
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());

    load(editor, "个");
    // The answer is set before the call because deleteUnit asks and goes on in the same call.
    ui().answer(platform::vbCancel);
    editor.deleteUnit();
    EXPECT_EQ(ui().lastMessage().text, u("‘个’是最小计量单位，确认删除吗？"));
    EXPECT_EQ(units().size(), 2);
    EXPECT_EQ(smallestOfGoods(), u("个"));

    load(editor, "盒");
    // Clearing the message list makes the next check prove that 盒 went without a question, not
    // that the earlier question was the last one.
    ui().clear();
    editor.deleteUnit();
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(units(), QStringList{u("个 1 0")});

    // An empty panel deletes nothing, not even a unit row left blank, and ends as every button does.
    data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T10) Values('G1','螺丝钉')"));
    editor.clearPanel();
    editor.deleteUnit();
    // The blank row shows as a blank name, the separating blank, <Null> for the formula and 0 for
    // the float value, hence the two leading blanks.
    EXPECT_EQ(units(), (QStringList{u("个 1 0"), u("  <Null> 0")}));
    data(QStringLiteral("Delete From Ji4Liang2Gui1Ge2 Where T17 = ' '"));

    load(editor, "个");
    ui().answer(platform::vbOK);
    editor.deleteUnit();
    EXPECT_TRUE(units().isEmpty());
    // After the confirmed delete the goods record may not name a unit that no longer exists, so
    // its smallest unit becomes Null. The goods row remains.
    EXPECT_EQ(smallestOfGoods(), u("<Null>"));
    EXPECT_EQ(editor.text(UnitsEditor::CodeBox), QStringLiteral("G1"));
}

// Clear resets the tag and the option as well as the text, which brings the panel back to adding.
// The goods code stays, because the next unit still belongs to the same item. The snapshot covers
// the database as a whole.
TEST_F(UnitsEditorTest, ClearEmptiesThePanelAndTouchesNoData) {
    addGoods("个");
    addUnitRow("个", "1");
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    load(editor, "个");
    const QString before = snapshot(dataDb());
    editor.command(UnitsEditor::ClearCommand);
    EXPECT_EQ(editor.text(UnitsEditor::UnitBox), QString());
    EXPECT_EQ(editor.tag(UnitsEditor::UnitBox), QString());
    EXPECT_EQ(editor.text(UnitsEditor::CodeBox), QStringLiteral("G1"));
    EXPECT_FALSE(editor.deleteEnabled());
    EXPECT_FALSE(editor.smallestUnit());
    EXPECT_EQ(editor.addCaption(), u("加入"));
    EXPECT_EQ(snapshot(dataDb()), before);
    // The same row loads again after a button.
    load(editor, "个");
    EXPECT_EQ(editor.text(UnitsEditor::UnitBox), u("个"));
}

// Choosing the option checks the panel, asks, and then writes the unit and the goods record
// together. The steps share one panel, and each starts from what the one before left in it.
TEST_F(UnitsEditorTest, TheOptionMakesThePanelsUnitTheSmallest) {
    addGoods(" ");
    addUnitRow("盒", "6");
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    const QString question = u("设置个为最小计量单位时，计量公式值为 1 浮动值为 0 ，\r\n系统将以此计量单位计算商品的库存数量。 确认改变吗？");

    // Cancel writes nothing and leaves the option set.
    type(editor, "个", "", "");
    editor.chooseSmallestUnit();
    EXPECT_EQ(ui().lastMessage().text, caption("T318") + u("不能为Null值"));
    // Formula 2 and float value 3 are typed so that the stored 1 and 0 below can only come from
    // the option itself.
    type(editor, "个", "2", "3");
    ui().answer(platform::vbCancel);
    editor.chooseSmallestUnit();
    EXPECT_EQ(ui().lastMessage().text, question);
    EXPECT_TRUE(editor.smallestUnit());
    EXPECT_EQ(units(), QStringList{u("盒 6 0")});

    // OK: a new unit row with formula 1 and float value 0, named as the goods' smallest unit.
    ui().answer(platform::vbOK);
    // The cancelled call left 个 in the panel, so this one starts from the same input. No row of
    // that name exists and none is loaded, so a new row is added next to 盒.
    editor.chooseSmallestUnit();
    EXPECT_EQ(units(), (QStringList{u("盒 6 0"), u("个 1 0")}));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T10 From Ji4Liang2Gui1Ge2 Where T17 = '个'")), QList<QStringList>{{u("螺丝钉")}});
    EXPECT_EQ(smallestOfGoods(), u("个"));
    EXPECT_FALSE(editor.smallestUnit());
    EXPECT_EQ(editor.text(UnitsEditor::UnitBox), QString());

    // A loaded unit renamed in the box takes the new name; the one smallest before keeps its row.
    load(editor, "盒");
    editor.setText(UnitsEditor::UnitBox, u("包"));
    ui().answer(platform::vbOK);
    editor.chooseSmallestUnit();
    // The loaded row is changed in place: 盒 with formula 6 becomes 包 with formula 1. 个 keeps its
    // row and formula, and only the goods record shows which of the two is smallest.
    EXPECT_EQ(units(), (QStringList{u("包 1 0"), u("个 1 0")}));
    EXPECT_EQ(smallestOfGoods(), u("包"));

    // Already the smallest: nothing is asked.
    load(editor, "包");
    ui().clear();
    editor.chooseSmallestUnit();
    EXPECT_TRUE(ui().messages().isEmpty());

    // A name longer than the goods item's smallest unit holds is refused before the question.
    editor.clearPanel();
    type(editor, "一二三四五六七八九十一", "1", "0");
    editor.chooseSmallestUnit();
    EXPECT_EQ(ui().lastMessage().text, text::kSmallestTooLong.arg(u("一二三四五六七八九十一")));
    EXPECT_EQ(smallestOfGoods(), u("包"));
    EXPECT_FALSE(ui().ended());
}

// Leaving a box puts its text into the form that will be stored. A number is read as far as it
// goes: 2.5元 gives 2.5, and abc gives 0. An empty remark becomes a blank, other texts are trimmed.
TEST_F(UnitsEditorTest, LeavingABoxKeepsItsValueReadable) {
    addGoods("个");
    addUnitRow("个", "1");
    addUnitRow("盒", "6*个");
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    const struct {
        int box;
        const char* typed;
        const char* left;
    } cases[] = {
        {UnitsEditor::FloatBox, "1.50", "1.5"}, {UnitsEditor::FloatBox, "abc", "0"}, {UnitsEditor::FloatBox, "2.5元", "2.5"},
        {UnitsEditor::RemarkBox, "", " "},      {UnitsEditor::RemarkBox, " 注 ", "注"}, {UnitsEditor::FormulaBox, " 6*个 ", "6*个"},
        {UnitsEditor::UnitBox, " 盒 ", "盒"},
    };
    for (const auto& c : cases) {
        editor.setText(c.box, u(c.typed));
        editor.leave(c.box);
        EXPECT_EQ(editor.text(c.box), u(c.left)) << c.typed;
    }
    // Leaving the unit box with 盒, a name the goods item already has, raises no message; nor do
    // the corrected numbers.
    EXPECT_TRUE(ui().messages().isEmpty());

    // The loaded smallest unit keeps formula 1 and float value 0.
    load(editor, "个");
    editor.setText(UnitsEditor::FormulaBox, u("2"));
    editor.leave(UnitsEditor::FormulaBox);
    EXPECT_EQ(ui().lastMessage().text, text::kFormulaOfSmallest);
    EXPECT_EQ(editor.text(UnitsEditor::FormulaBox), u("1"));
    editor.setText(UnitsEditor::FloatBox, u("3"));
    editor.leave(UnitsEditor::FloatBox);
    EXPECT_EQ(ui().lastMessage().text, text::kFloatOfSmallest);
    EXPECT_EQ(editor.text(UnitsEditor::FloatBox), u("0"));

    // Enter moves from box to box and from the remark on to the add button. The code box has no
    // successor.
    EXPECT_EQ(UnitsEditor::nextOnEnter(UnitsEditor::UnitBox), UnitsEditor::FormulaBox);
    EXPECT_EQ(UnitsEditor::nextOnEnter(UnitsEditor::FloatBox), UnitsEditor::RemarkBox);
    EXPECT_EQ(UnitsEditor::nextOnEnter(UnitsEditor::RemarkBox), UnitsEditor::kAddButton);
    EXPECT_EQ(UnitsEditor::nextOnEnter(UnitsEditor::CodeBox), UnitsEditor::kNoMove);
}

// With no units yet, leaving the unit box with a name opens the smallest-unit question at once. No
// formula or float value has been typed, and OK stores 1 and 0. The name is trimmed first, so " 个
// " is stored as 个.
TEST_F(UnitsEditorTest, TheFirstUnitOfAGoodsItemIsOfferedAsItsSmallest) {
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    // Leaving the empty unit box: the required name is reported, nothing written.
    editor.leave(UnitsEditor::UnitBox);
    EXPECT_EQ(ui().lastMessage().text, caption("T17") + u("不能为Null值"));
    editor.setText(UnitsEditor::UnitBox, u(" 个 "));
    ui().answer(platform::vbOK);
    editor.leave(UnitsEditor::UnitBox);
    EXPECT_EQ(units(), QStringList{u("个 1 0")});
    EXPECT_EQ(smallestOfGoods(), u("个"));
}

// Closing is allowed only if the goods item has a smallest unit and the formulas can be worked out
// from its own units. Then the joined names go to the unit rows, the goods record and the property
// bar. A refusal must leave the rows and the summary in the bar untouched.
TEST_F(UnitsEditorTest, ClosingChecksTheUnitsAndWritesTheSummary) {
    const struct {
        const char* name;
        const char* smallest;  // nullptr: Null
        QList<std::pair<const char*, const char*>> units;
        QString refusal;  // empty: closes
    } cases[] = {
        {"three units", "个", {{"个", "1"}, {"盒", "6*个"}, {"箱", "4*盒"}}, QString()},
        {"blank smallest unit", " ", {{"个", "1"}}, text::kNoSmallestUnit},
        {"no smallest unit", nullptr, {{"个", "1"}}, text::kNoSmallestUnit},
        {"unknown unit", "个", {{"个", "1"}, {"箱", "2*件"}}, u("检查计量单位‘箱’时‘箱’包含以下问题：    公式中发现未知计量单位： 件")},
        {"comma", "个", {{"个", "1"}, {"箱", "2,5"}}, u("检查计量单位‘箱’时‘箱’包含以下问题：    公式中发现非法符号‘，’ ")},
    };
    for (const auto& c : cases) {
        // Both tables are emptied and the bar is rebuilt for each case, so a summary from the case
        // that closes cannot satisfy or spoil the checks of the next.
        data(QStringLiteral("Delete From Shang1Pin3"));
        data(QStringLiteral("Delete From Ji4Liang2Gui1Ge2"));
        addGoods(c.smallest);
        for (const auto& [unit, formula] : c.units) addUnitRow(unit, formula);
        showGoods(QStringLiteral("G1"), u("螺丝钉"));
        ui().clear();
        UnitsEditor editor(session().workspace());
        ASSERT_TRUE(editor.setUp());
        const bool closes = editor.mayClose();
        EXPECT_EQ(closes, c.refusal.isEmpty()) << c.name;
        if (!closes) {
            EXPECT_EQ(ui().lastMessage().text, c.refusal) << c.name;
            // A blank TextAll in each row shows that the refusal came before the summary was
            // written.
            EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Ji4Liang2Gui1Ge2 Where TextAll <> ' '")), 0) << c.name;
            EXPECT_EQ(bar().value(caption("T97")), QString()) << c.name;
            continue;
        }
        EXPECT_TRUE(ui().messages().isEmpty()) << c.name;
        // Distinct must give a single value: the same summary stands in all three unit rows. The
        // expected texts fit the first case, the one that closes.
        EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select Distinct TextAll From Ji4Liang2Gui1Ge2")), QList<QStringList>{{u("个、盒、箱")}});
        EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T97 From Shang1Pin3")), QList<QStringList>{{u("个、盒、箱")}});
        EXPECT_EQ(bar().value(caption("T97")), u("个、盒、箱"));
        EXPECT_EQ(bar().value(caption("T17")), u("个"));
    }
}

// An item without units may close even though it names a smallest unit. The two values in the bar
// are emptied, but those in the goods record are kept.
TEST_F(UnitsEditorTest, ClosingWithoutUnitsEmptiesTheBarOnlyAndOtherKindsCloseAtOnce) {
    data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T17,T97) Values('G1','螺丝钉','个','个、箱')"));
    bar().setValue(caption("T97"), Variant(u("个、箱")));
    bar().setValue(caption("T17"), Variant(u("个")));
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    EXPECT_TRUE(editor.mayClose());
    EXPECT_EQ(bar().value(caption("T97")), QString());
    EXPECT_EQ(bar().value(caption("T17")), QString());
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T17,T97 From Shang1Pin3")), (QList<QStringList>{{u("个"), u("个、箱")}}));

    session().workspace().setCurrentTask({biz::TaskKindId::Departments, QString()});
    // This editor is never set up. For a task that is not a goods kind, closing must work without
    // it and ask nothing.
    UnitsEditor staff(session().workspace());
    EXPECT_TRUE(staff.mayClose());
    EXPECT_TRUE(ui().messages().isEmpty());
}

// 个 takes 1 character and each further name 10 with its separator. Nine names make 91, and a tenth
// would make 101, over the limit of 100, so the summary ends with U00000009.
TEST_F(UnitsEditorTest, ALongSummaryIsCutAtAWholeName) {
    addGoods("个");
    addUnitRow("个", "1");
    QStringList names{u("个")};
    for (int i = 1; i <= 12; ++i) {
        const QString name = QStringLiteral("U%1").arg(i, 8, 10, QLatin1Char('0'));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T10,T17,T318,T98,T96) Values('G1','螺丝钉',?,'2*个',0,' ')"), {name});
        names << name;
    }
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    ASSERT_TRUE(editor.mayClose());
    const QString summary = queryRows(dataDb(), QStringLiteral("Select T97 From Shang1Pin3")).first().first();
    EXPECT_EQ(summary, biz::UnitSummary(names));
    EXPECT_LE(summary.size(), 100);
    EXPECT_TRUE(summary.endsWith(QStringLiteral("U00000009")));
    EXPECT_FALSE(ui().ended());
}

namespace {

// Stands in for the main window and answers for pane 2, the task bar. The flag lets one test show
// and hide it without a window.
class TaskBarShown : public biz::IdleMainWindowView {
public:
    bool shown = true;
    bool paneVisible(int number) const override { return number == 2 && shown; }
};

}  // namespace

// A click copies number, name and post of the current staff record into the table of the
// department in the task bar. That table's name ends with the key of the list item, ID1.
TEST_F(UnitsEditorTest, AStaffClickAddsTheMemberToTheSelectedDepartmentOnce) {
    TaskBarShown taskBar;
    session().workspace().setMainWindowView(&taskBar);
    data(QStringLiteral("Create Table Bu4Men2_ID1 (T20 Char(50), T37 Char(50), T40 Char(50))"));
    data(QStringLiteral("Insert Into Zhi2Yuan2 (T20,T37,T40) Values('Z01','张三','仓管')"));
    session().workspace().setCurrentTask({biz::TaskKindId::Departments, QString()});
    session().workspace().taskBarList().setItems({{QStringLiteral("ID1"), u("销售部"), QString()}});
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    EXPECT_EQ(editor.mode(), UnitsEditor::Mode::Departments);
    // The seeded administrator is listed first.
    editor.data().Recordset()->Find(QStringLiteral("T20 = 'Z01'"));
    editor.staffClicked();
    // The second click finds Z01 already in the department and must not add the row again.
    editor.staffClicked();
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T20,T37,T40 From Bu4Men2_ID1")), (QList<QStringList>{{u("Z01"), u("张三"), u("仓管")}}));

    // The task bar hidden: nothing happens.
    data(QStringLiteral("Delete From Bu4Men2_ID1"));
    taskBar.shown = false;
    editor.staffClicked();
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Bu4Men2_ID1")), 0);
    // The view is a local object, so the workspace has to let go of the pointer before it is
    // destroyed.
    session().workspace().setMainWindowView(nullptr);
}

TEST_F(UnitsEditorTest, AWriteThatFailsAnywhereLeavesNothingAndABusyOneRunsWhole) {
    // Renaming the smallest unit writes the unit row and the goods record in one transaction: a
    // failure at any statement leaves the tables as they were before or as they are after the
    // whole change, never in between.
    const auto prepare = [&](UnitsEditor& editor) {
        data(QStringLiteral("Delete From Shang1Pin3"));
        data(QStringLiteral("Delete From Ji4Liang2Gui1Ge2"));
        addGoods("个");
        addUnitRow("个", "1");
        addUnitRow("箱", "12*个");
        ASSERT_TRUE(editor.setUp());
        load(editor, "个");
        editor.setText(UnitsEditor::UnitBox, u("只"));
    };
    // Puts the goods and unit rows into one text, so a half-done change, with one table new and
    // the other old, equals neither the state before nor the one after.
    const auto state = [&] {
        QString text;
        for (const char* sql : {"Select T5,T10,T17,T97 From Shang1Pin3", "Select T5,T17,T318,T98,T96,TextAll From Ji4Liang2Gui1Ge2"})
            for (const QStringList& row : queryRows(dataDb(), QString::fromLatin1(sql))) text += row.join(QLatin1Char('|')) + QLatin1Char('\n');
        return text;
    };
    QString before, after;
    {
        UnitsEditor editor(session().workspace());
        prepare(editor);
        before = state();
        // Position 0 with an empty action sets no failure and only starts the count, so this round
        // runs undisturbed and gives the finished state.
        dao::testing::atStatement(session().dao(), 0, {});
        editor.addOrChange();
        after = state();
    }
    const int statements = dao::testing::statementsCounted(session().dao());
    // Guards the loop below: with too few statements, or with no visible change, it would pass
    // without testing anything.
    ASSERT_GT(statements, 2);
    ASSERT_NE(before, after);
    for (int at = 1; at <= statements; ++at) {
        UnitsEditor editor(session().workspace());
        prepare(editor);
        // The failure moves one statement further each round. A database error may end the
        // program, which the tests see as the ProgramEnded exception, so that is caught and the
        // tables are compared afterwards.
        dao::testing::atStatement(session().dao(), at, [] { throw dao::DaoError(3044, QStringLiteral("forced")); });
        try {
            editor.addOrChange();
        } catch (const platform::ProgramEnded&) {
        }
        // The fault is taken away before state reads the tables, so that those queries cannot set
        // it off.
        dao::testing::atStatement(session().dao(), 0, {});
        const QString now = state();
        EXPECT_TRUE(now == before || now == after) << "failure at statement " << at;
    }

    // A busy database while closing: the message, then the whole write once.
    data(QStringLiteral("Delete From Shang1Pin3"));
    data(QStringLiteral("Delete From Ji4Liang2Gui1Ge2"));
    addGoods("个");
    addUnitRow("个", "1");
    addUnitRow("箱", "12*个");
    UnitsEditor editor(session().workspace());
    ASSERT_TRUE(editor.setUp());
    ui().clear();
    // The failure hits one statement, once. mayClose must still return true, with the complete
    // summary 个、箱 in both tables.
    dao::testing::failNextStatement(session().dao(), 3262);
    EXPECT_TRUE(editor.mayClose());
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T97 From Shang1Pin3")), QList<QStringList>{{u("个、箱")}});
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select Distinct TextAll From Ji4Liang2Gui1Ge2")), QList<QStringList>{{u("个、箱")}});
}
