// The line grid pane over a real business database: captions from the field dictionary, the
// record counter, the read-only guard, deletion, the copies of a purchase return's cells into
// the property bar, refreshing, and the layout arithmetic.

#include "dao/adodata.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "tests/support/fresh_session.h"
#include "tests/support/property_rows.h"
#include "documents/ui/line_grid_pane.h"
#include "documents/line_grid.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/flexgrid.h"
#include "tests/support/database_fixture.h"
#include "tests/support/input_events.h"
#include "tests/support/recording_ledger_balances.h"
#include "workspace/property_bar.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/work_table.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>
#include <ostream>

namespace {

using biz::LineGridPane;
using platform::DataGrid;

// SetUp makes and fills this working table, and bindPane shows it by default. Several tests spell
// the same name out inside their SQL text, so a rename has to reach those strings too.
const QString kLines = QStringLiteral("JH00000001");

// Outside a running event loop processEvents leaves deferred deletions waiting, so they are sent
// by hand. It goes round three times because handling one batch of events can post the next.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    testsupport::sendKeyPress(w, key, mods);
    settle();
}

// Types into the grid's current cell and presses Enter, as a user does; false when the grid
// opened no editor (updates not allowed).
bool typeIntoCurrentCell(DataGrid& g, const QString& text) {
    // Pending events run first, so that a move of the current cell has had its full effect,
    // including the loss of update rights, before an editor is asked for.
    settle();
    g.edit(g.currentIndex());
    QLineEdit* editor = nullptr;
    // A closed editor stays a child of the viewport until its deferred deletion runs, so finding a
    // line edit is not enough: only a visible one counts as open.
    for (QLineEdit* e : g.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    if (!editor) return false;
    editor->setText(text);
    // The key goes straight to the editor, and settle then runs whatever the commit has posted.
    // The result true says only that an editor was open; the value may still be refused, as
    // BadInputIsRefusedAndNothingIsWritten relies on.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    settle();
    return true;
}

// The three things captioning decides about a column. The defaulted comparison lets a test compare
// whole vectors, which also checks the number of columns and their order.
struct ColumnLook {
    QString caption;
    bool visible;
    QString format;
    bool operator==(const ColumnLook&) const = default;
};
// GoogleTest finds this by argument lookup and uses it when a comparison fails, so the report
// reads as captions and formats and not as raw bytes.
void PrintTo(const ColumnLook& c, std::ostream* os) {
    *os << c.caption.toStdString() << (c.visible ? " shown" : " hidden") << " [" << c.format.toStdString() << "]";
}

// Each test starts with a known dictionary, a working table of three lines and a visible pane that
// is not yet bound to that table. A test calls bindPane itself once the task or table it needs is
// in place.
class LineGridTest : public DatabaseTest {
protected:
    std::unique_ptr<LineGridPane> pane;
    // Collects the name of each book the program rebalances, in order and with repeats, so a test
    // can check both which book was meant and how often.
    testsupport::RecordingLedgerBalances ledger;  // books rebalanced

    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal assertion in the base class leaves only the base function, so without this check
        // the set-up would go on with databases that may not be open.
        if (HasFatalFailure()) return;
        // The dictionary rows these tests rely on, whatever the shipped dictionary holds.
        defineField("T5", "商品编号");
        defineField("T10", "商品名称");
        defineField("T15", "零售价", "0.00", "dbDouble");
        defineField("T51", "销售数量", "", "dbDouble");
        defineField("T52", "折扣", "", "dbDouble");
        defineField("T104", "退出数量", "", "dbDouble");
        defineField("T148", "帐簿名称");
        // T8888 has to stay unknown, since the caption test expects its column to be hidden. A
        // dictionary row for it would give it a caption.
        sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = 'T8888'"));

        // The table and its lines exist before the pane does, so a test can bind at once.
        makeLinesTable(kLines);
        addLine(kLines, "G001", "螺丝刀", 12.5, 2, "现金帐");
        addLine(kLines, "G002", "扳手", 30, 1, "银行帐");
        addLine(kLines, "G003", "钳子", 8.25, 4, "现金帐");

        pane = std::make_unique<LineGridPane>(testsupport::session().documents());
        pane->resize(900, 320);
        // The pane must be visible: DBGrid1_Change leaves the counter labels alone while it is
        // hidden, and the tests read those labels.
        pane->show();
        settle();
    }

    void TearDown() override {
        // The pane goes before the base class tears down, so that no widget is left bound to a
        // data source whose session is being taken apart.
        pane.reset();
        DatabaseTest::TearDown();
    }

    void defineField(const char* code, const char* name, const char* format = "", const char* type = "dbText") {
        const QString c = QString::fromUtf8(code), n = QString::fromUtf8(name);
        // Removes rows that share either the code or the name, not just the same pair. Lookups
        // take the first of several matching rows, so one left over could win against the row
        // inserted below.
        sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = ? Or Name = ?"), QList<runtime::Variant>({c, n}));
        sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,OpenFang1Shi4,Lei4Xeng2,Dia4Xiao3,Formats) "
                           "Values(?,?,'1',?,'50',?)"),
            {c, n, QString::fromUtf8(type), QString::fromUtf8(format)});
    }

    // A working table with a line number, field-code columns, a code the dictionary lacks, a
    // technical name and a Chinese result name.
    void makeLinesTable(const QString& name) {
        dao::TableDef td = dataDb().CreateTableDef(name);
        dao::FieldDef no = td.CreateField(QStringLiteral("NoS"), dao::dbLong);
        // The database numbers the lines itself, which is why addLine leaves NoS out of its column
        // list.
        no.Attributes |= dao::dbAutoIncrField;
        td.AppendField(no);
        td.AppendField(td.CreateField(QStringLiteral("T5"), dao::dbText, 50));
        td.AppendField(td.CreateField(QStringLiteral("T10"), dao::dbText, 50));
        td.AppendField(td.CreateField(QStringLiteral("T15"), dao::dbDouble));
        td.AppendField(td.CreateField(QStringLiteral("T51"), dao::dbDouble));
        td.AppendField(td.CreateField(QStringLiteral("T104"), dao::dbDouble));
        td.AppendField(td.CreateField(QStringLiteral("T52"), dao::dbDouble));
        td.AppendField(td.CreateField(QStringLiteral("T148"), dao::dbText, 50));
        td.AppendField(td.CreateField(QStringLiteral("T8888"), dao::dbText, 50));
        td.AppendField(td.CreateField(QStringLiteral("VisibleS"), dao::dbText, 50));
        td.AppendField(td.CreateField(QStringLiteral("备注说明"), dao::dbText, 50));
        dataDb().TableDefs().Append(td);
    }

    // Price and quantity are written into the SQL text, the other values are bound as parameters.
    // QString::arg writes a double with six significant digits, enough for values such as 12.5 or
    // 8.25, but a longer number would be stored rounded. Returned quantity starts at 0 and
    // discount at 100.
    void addLine(const QString& table, const char* code, const char* name, double price, double qty, const char* book) {
        data(QStringLiteral("Insert Into %1 (T5,T10,T15,T51,T104,T52,T148,T8888,VisibleS,备注说明) "
                            "Values(?,?,%2,%3,0,100,?,'x','y','z')")
                 .arg(table)
                 .arg(price)
                 .arg(qty),
             {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(book)});
    }

    // Binds through the pane's own entry point, as the program does, and settles so that captions
    // and counters are up to date when the caller looks at them.
    void bindPane(const QString& source = QStringLiteral("Select * From ") + kLines) {
        pane->BindLineGrid(testsupport::session().data().businessConnectionString(), source);
        settle();
    }

    DataGrid& grid() { return *pane->probe().grid; }
    int columnOf(const QString& field) { return grid().Columns(field).ColIndex(); }

    // Makes a line and column current, then allows updates there, as the task starters do.
    void allowEditAt(int row, const QString& field) {
        grid().SetRow(row);
        grid().SetCol(columnOf(field));
        // The order matters: a move of the current cell takes update rights away. If they were
        // granted before the move had settled, the guard would cancel them and typeIntoCurrentCell
        // would find no editor.
        settle();
        testsupport::session().workspace().lineGridState().setAllowUpdate(true);
    }

    // Counts in the database, not in the grid, so a deletion passes only if it was really carried
    // out there.
    long lines(const QString& table = kLines) { return count(dataDb(), QStringLiteral("Select * From ") + table); }

    // A grid outside the pane over a one-row table "Result" of number fields with these names.
    struct ResultGrid {
        // Members are destroyed in reverse order, so with the source declared first the grid is
        // gone before the source it points to.
        dao::AdoData source;
        DataGrid grid;
    };
    // Takes exactly five names, because the insert below supplies five values. The table name is
    // fixed, so a test can call this only once.
    std::unique_ptr<ResultGrid> resultGrid(std::initializer_list<const char*> names) {
        dao::TableDef td = dataDb().CreateTableDef(QStringLiteral("Result"));
        for (const char* name : names) td.AppendField(td.CreateField(QString::fromUtf8(name), dao::dbDouble));
        dataDb().TableDefs().Append(td);
        data(QStringLiteral("Insert Into Result Values(1, 2, 3, 4, 5)"));
        // Held on the heap because the grid keeps the address of its neighbour source; returning
        // the pointer leaves both where they are.
        auto result = std::make_unique<ResultGrid>();
        result->source.SetConnectionString(testsupport::session().data().businessConnectionString());
        result->source.SetRecordSource(QStringLiteral("Select * From Result"));
        result->source.Refresh();
        result->grid.SetDataSource(&result->source);
        return result;
    }

    // Reads the columns from left to right, hidden ones included, so an expected list needs an
    // entry for every column of the source.
    static std::vector<ColumnLook> looks(DataGrid& g) {
        std::vector<ColumnLook> out;
        for (int i = 0; i < g.ColumnCount(); ++i) {
            platform::DataGridColumn c = g.Columns(i);
            out.push_back({c.Caption(), c.Visible(), c.NumberFormat()});
        }
        return out;
    }
};

// ---------------------------------------------------------------- captions

TEST_F(LineGridTest, CaptionsComeFromTheDictionaryAndTechnicalNamesAreHidden) {
    bindPane();
    const std::vector<ColumnLook> expected = {
        {"NoS", false, ""},           // the line number
        {"商品编号", true, ""},
        {"商品名称", true, ""},
        {"零售价", true, "0.00"},     // the dictionary's number format
        {"销售数量", true, ""},
        {"退出数量", true, ""},
        {"折扣", true, ""},
        {"帐簿名称", true, ""},
        {"T8888", false, ""},         // a code the dictionary lacks
        {"VisibleS", false, ""},      // a Latin name after known columns
        {"备注说明", true, ""},       // a Chinese name the dictionary lacks
    };
    EXPECT_EQ(looks(grid()), expected);
    grid().SetRow(0);
    grid().SetCol(columnOf("T15"));
    // The stored 12.5 is shown as 12.50, which proves that the dictionary's format 0.00 reaches
    // the cell text and is not merely noted on the column.
    EXPECT_EQ(grid().Text(), "12.50");

    // A second run over a captioned grid changes nothing.
    LineGridPane::DbgrideText(testsupport::session().workspace(), &grid());
    EXPECT_EQ(looks(grid()), expected);
}

TEST_F(LineGridTest, AnyDataGridCanBeCaptioned) {
    // A grid the pane does not own, with names chosen to reach different rules: a near match of
    // NoS, two dictionary codes, a technical name and a Chinese name without a dictionary row.
    const auto result = resultGrid({"Nos", "T51", "T15", "No_S", "金额合计"});
    DataGrid& other = result->grid;
    other.Columns(QStringLiteral("T51")).SetNumberFormat(QStringLiteral("0.0"));  // kept: no format in the dictionary
    other.Columns(QStringLiteral("T15")).SetNumberFormat(QStringLiteral("0.000"));  // replaced by the dictionary's

    LineGridPane::DbgrideText(testsupport::session().workspace(), &other);
    const std::vector<ColumnLook> expected = {
        {"Nos", false, ""},  // hidden by the caption check, not by the NoS rule
        {"销售数量", true, "0.0"},
        {"零售价", true, "0.00"},
        {"No_S", false, ""},
        {"金额合计", true, ""},
    };
    EXPECT_EQ(looks(other), expected);
    // Whatever the pointer shows during the run, captioning has to leave it at the default.
    EXPECT_EQ(ui().pointer(), platform::Pointer::Default);
}

TEST_F(LineGridTest, CaptionLookupsCompareAndPickAsTheDictionaryQueryDoes) {
    // Codes and names match blind to letter case; of two rows with one code or name the first
    // counts; a name whose row has no code does not make its column a dictionary column.
    sysDb().Execute(QStringLiteral("Insert Into Shu3Xing4Lan2(Index, Name) Values('T51', '另一名称')"));
    sysDb().Execute(QStringLiteral("Insert Into Shu3Xing4Lan2(Index, Name) Values('T9001', 'Abc')"));
    // Two codes now share the name Abc. The column ABC must still count as known and stay visible,
    // and it keeps its own spelling as caption.
    sysDb().Execute(QStringLiteral("Insert Into Shu3Xing4Lan2(Index, Name) Values('T9002', 'Abc')"));
    sysDb().Execute(QStringLiteral("Insert Into Shu3Xing4Lan2(Name) Values('Xyz')"));
    // The lower-case t51 must find T51 and take 销售数量, the name defined in SetUp, over the second
    // row's name. The column xyz matches only a row without a code and T9003 matches none, so both
    // are hidden.
    const auto result = resultGrid({"t51", "T15", "ABC", "xyz", "T9003"});
    DataGrid& other = result->grid;

    LineGridPane::DbgrideText(testsupport::session().workspace(), &other);
    const std::vector<ColumnLook> expected = {
        {"销售数量", true, ""},
        {"零售价", true, "0.00"},
        {"ABC", true, ""},
        {"xyz", false, ""},
        {"T9003", false, ""},
    };
    EXPECT_EQ(looks(other), expected);
}

// ---------------------------------------------------------------- record counter

TEST_F(LineGridTest, RecordCounterShowsTheCountAndTheCurrentLine) {
    // At load the grid shows the empty placeholder table.
    pane->DBGrid1_Change();
    EXPECT_EQ(pane->probe().counters[0]->text(), " 记录数目:0");
    // With no current record the number is left out, so its two surrounding spaces stand side by
    // side.
    EXPECT_EQ(pane->probe().counters[1]->text(), "第  条记录");

    bindPane();
    EXPECT_EQ(pane->probe().counters[0]->text(), " 记录数目:3");
    EXPECT_EQ(pane->probe().counters[1]->text(), "第 1 条记录");
    // Grid rows count from 0 and the label from 1, so row 2 reads as record 3.
    grid().SetRow(2);
    settle();
    EXPECT_EQ(pane->probe().counters[1]->text(), "第 3 条记录");

    // A hidden pane leaves its counter alone.
    pane->hide();
    // The record really moves to the first line, so an update would write 1 into the label. That
    // it still reads 3 shows the hidden pane skipped the work.
    pane->Data1()->Recordset()->MoveFirst();
    pane->DBGrid1_Change();
    EXPECT_EQ(pane->probe().counters[1]->text(), "第 3 条记录");
}

TEST_F(LineGridTest, EveryMoveOfTheCurrentCellMakesTheGridReadOnly) {
    bindPane();
    // All three rights are granted after binding and the message is checked to be empty, so that
    // what changes below can come only from the move of the cell.
    testsupport::session().workspace().lineGridState().setAllowUpdate(true);
    testsupport::session().workspace().lineGridState().setAllowDelete(true);
    testsupport::session().workspace().lineGridState().setAllowAddNew(true);
    EXPECT_EQ(pane->probe().message->text(), "");
    grid().SetCol(columnOf("T10"));
    settle();
    EXPECT_FALSE(grid().AllowUpdate());
    // The guard takes away updates only.
    EXPECT_TRUE(grid().AllowDelete());
    EXPECT_TRUE(grid().AllowAddNew());
    EXPECT_EQ(pane->probe().message->text(), "不可修改！");
    // Checked twice over: the grid opens no editor, and the table holds no line with the new name.
    EXPECT_FALSE(typeIntoCurrentCell(grid(), "改名"));
    EXPECT_EQ(count(dataDb(), "Select * From JH00000001 Where T10 = '改名'"), 0);
}

// ---------------------------------------------------------------- cell edits

TEST_F(LineGridTest, AnEditedCellIsStoredAndTheCountersFollow) {
    bindPane();
    // Row 1 is G002, the second line, which is why the counter is expected to read 2 after the
    // edit.
    allowEditAt(1, "T51");
    ASSERT_TRUE(typeIntoCurrentCell(grid(), "7"));
    EXPECT_EQ(count(dataDb(), "Select * From JH00000001 Where T5 = 'G002' And T51 = 7"), 1);
    EXPECT_EQ(pane->probe().counters[1]->text(), "第 2 条记录");
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(LineGridTest, BadInputIsRefusedAndNothingIsWritten) {
    bindPane();
    // A picture of the data before the edit. Comparing it afterwards catches a write to another
    // field or line, which a query for the edited cell alone would miss.
    const QString before = testsupport::snapshot(dataDb());
    allowEditAt(0, "T15");
    // The editor opens and accepts the text, so this is true; the refusal comes at the commit,
    // with one message, and the cell goes back to showing 12.50.
    ASSERT_TRUE(typeIntoCurrentCell(grid(), "十二元"));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_FALSE(ui().messages().first().text.isEmpty());
    EXPECT_EQ(testsupport::snapshot(dataDb()), before);
    EXPECT_EQ(grid().Text(), "12.50");
}

TEST_F(LineGridTest, PurchaseReturnCellsAreCopiedIntoThePropertyBar) {
    struct Case {
        const char* kind;
        const char* field;
        const char* typed;
        const char* returned;  // the bar's rows afterwards
        const char* discount;
        const char* name;
    };
    const Case cases[] = {
        {"购进退出", "T104", "3", "3", "", ""},
        {"购进退出", "T52", "95", "", "95", ""},
        {"购进退出", "T10", "新名", "", "", ""},  // not a copied column
        {"购进制单", "T104", "3", "", "", ""},    // another kind copies nothing
    };
    // Taken once and read after each edit, so this has to be the bar's live collection. A copy
    // would still hold the values from before the loop.
    const biz::PropertyValues& rows = testsupport::session().workspace().propertyBar().values();
    bindPane();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.field);
        // The bar's rows are emptied for each case, so a value copied by an earlier case cannot
        // make a later one pass or fail.
        testsupport::setBarLines({{"退出数量", ""}, {"折扣", ""}, {"商品名称", ""}});
        // Only the kind of the task changes; its key is carried over.
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(QString::fromUtf8(c.kind)), testsupport::session().workspace().currentTaskKey()});
        allowEditAt(0, QString::fromUtf8(c.field));
        ASSERT_TRUE(typeIntoCurrentCell(grid(), QString::fromUtf8(c.typed)));
        EXPECT_EQ(rows.value(runtime::Variant(QStringLiteral("退出数量"))), QString::fromUtf8(c.returned));
        EXPECT_EQ(rows.value(runtime::Variant(QStringLiteral("折扣"))), QString::fromUtf8(c.discount));
        EXPECT_EQ(rows.value(runtime::Variant(QStringLiteral("商品名称"))), QString::fromUtf8(c.name));
    }
}

// ---------------------------------------------------------------- deletion

TEST_F(LineGridTest, CtrlYDeletesTheCurrentLineOnlyWhenAllowed) {
    bindPane();
    grid().SetRow(1);
    settle();

    // The right is switched off explicitly, so the first Ctrl+Y must leave all three lines.
    testsupport::session().workspace().lineGridState().setAllowDelete(false);
    press(&grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lines(), 3);

    testsupport::session().workspace().lineGridState().setAllowDelete(true);
    // Deletion is now allowed, so only the modifiers can stop it: plain Y, Ctrl+Shift+Y and
    // Ctrl+Alt+Y must each do nothing.
    for (Qt::KeyboardModifiers other : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::ControlModifier | Qt::ShiftModifier,
                                        Qt::ControlModifier | Qt::AltModifier})
        press(&grid(), Qt::Key_Y, other);
    EXPECT_EQ(lines(), 3);

    press(&grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(count(dataDb(), "Select * From JH00000001 Where T5 = 'G002'"), 0);
    EXPECT_EQ(pane->probe().counters[0]->text(), " 记录数目:2");
    // Ctrl+Y deletes without a question, and outside an account book it rebalances nothing.
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_TRUE(ledger.books.isEmpty());
}

TEST_F(LineGridTest, TheLinesOfASubmittedDocumentCanBeNeitherChangedNorAddedNorDeleted) {
    bindPane();
    // The rights are granted first so that the lock has something to take away; otherwise the
    // checks below could pass without it.
    testsupport::session().workspace().lineGridState().setAllowUpdate(true);
    testsupport::session().workspace().lineGridState().setAllowDelete(true);
    testsupport::session().workspace().lineGridState().setAllowAddNew(true);
    testsupport::session().workspace().lineGridState().lockSubmittedLines();
    settle();
    EXPECT_FALSE(grid().AllowUpdate());
    EXPECT_FALSE(grid().AllowAddNew());
    EXPECT_FALSE(grid().AllowDelete());
    EXPECT_EQ(pane->probe().message->text(), "不可修改！");

    grid().SetRow(1);
    settle();
    press(&grid(), Qt::Key_Y, Qt::ControlModifier);  // Ctrl+Y
    EXPECT_EQ(lines(), 3);
    // The grid's own deletion works on selected rows, not on the current cell, so the row is
    // selected before Delete is pressed.
    grid().selectRow(1);
    press(&grid(), Qt::Key_Delete);  // the grid's own deletion
    EXPECT_EQ(lines(), 3);
    grid().SetRow(0);
    settle();
    EXPECT_FALSE(typeIntoCurrentCell(grid(), "改名"));
    // The three lines and nothing more: a grid that allowed adding would have a fourth row here
    // for the new record.
    EXPECT_EQ(grid().sourceModel()->rowCount(), 3) << "no new-record row";
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(LineGridTest, CtrlYInAnAccountBookRebalancesTheLinesBookWithoutAsking) {
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::AccountBooks, testsupport::session().workspace().currentTaskKey()});
    bindPane();
    grid().SetRow(1);
    settle();

    testsupport::session().workspace().lineGridState().setAllowDelete(false);
    press(&grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lines(), 3);
    // The line was not deleted, yet its book is rebalanced: in an account book Ctrl+Y does this
    // even without the right to delete. The name is that of the current line, G002.
    EXPECT_EQ(ledger.books, QStringList{"银行帐"});

    testsupport::session().workspace().lineGridState().setAllowDelete(true);
    press(&grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lines(), 2);
    // Both lines that are left belong to 现金帐, so the second 银行帐 can only come from the deleted
    // line. Its book name has to be read before the line goes.
    EXPECT_EQ(ledger.books, (QStringList{"银行帐", "银行帐"}));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(LineGridTest, TheGridsOwnDeletionAsksOnlyInAnAccountBook) {
    struct Case {
        const char* kind;
        std::optional<int> answer;  // none: no question expected
        long linesLeft;
    };
    const Case cases[] = {
        {"帐簿维护", platform::vbNo, 3},
        {"帐簿维护", platform::vbYes, 2},
        {"购进制单", std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The cases share one database and two of them delete a line, so each begins with the same
        // three lines again and then binds anew to read them.
        data(QStringLiteral("Delete From JH00000001"));
        addLine(kLines, "G001", "螺丝刀", 12.5, 2, "现金帐");
        addLine(kLines, "G002", "扳手", 30, 1, "银行帐");
        addLine(kLines, "G003", "钳子", 8.25, 4, "现金帐");
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(QString::fromUtf8(c.kind)), testsupport::session().workspace().currentTaskKey()});
        bindPane();
        testsupport::session().workspace().lineGridState().setAllowDelete(true);
        // Messages of earlier cases are dropped, and the answer is set before the key press
        // because the question is asked while the key is being handled.
        ui().clear();
        if (c.answer) ui().answer(*c.answer);
        grid().SetRow(0);
        grid().selectRow(0);
        settle();
        press(&grid(), Qt::Key_Delete);
        EXPECT_EQ(lines(), c.linesLeft);
        if (c.answer) {
            ASSERT_EQ(ui().messages().size(), 1);
            EXPECT_EQ(ui().lastMessage().text, "是否真的删除？");
            EXPECT_EQ(ui().lastMessage().title, "帐簿维护");
            // The low three bits of a message box style hold its button set. Masking with 7
            // ignores the icon and default-button flags: 4 for Yes/No plus 32 for a question icon
            // is 36, and 36 & 7 is 4 again.
            EXPECT_EQ(ui().lastMessage().buttons & 7, platform::vbYesNo);
        } else {
            EXPECT_TRUE(ui().messages().isEmpty());
        }
    }
}

// ---------------------------------------------------------------- refresh and binding

TEST_F(LineGridTest, RefreshShowsNewLinesAndKeepsTheCurrentLine) {
    bindPane();
    grid().SetRow(1);
    settle();
    // Lines added by the document commands through the program's own connection.
    addLine(kLines, "G004", "锤子", 20, 1, "现金帐");
    addLine(kLines, "G005", "锯子", 45, 1, "现金帐");
    pane->Command1_Click(0);
    settle();
    EXPECT_TRUE(grid().isVisible());
    EXPECT_EQ(pane->probe().counters[0]->text(), " 记录数目:5");
    EXPECT_EQ(pane->probe().counters[1]->text(), "第 2 条记录");
    // The re-read must be followed by captioning, or the column would show its bare code T5 here.
    EXPECT_EQ(grid().Columns(1).Caption(), "商品编号");
    EXPECT_EQ(pane->Data1()->model()->value(4, columnOf("T10")).displayText(), "锯子");

    // The current line deleted by another station: the rows that are left, the grid shown.
    grid().SetRow(4);
    settle();
    // Removes the very line the grid stands on, so the refresh cannot return to it. It has to
    // manage without a message, and 4 of the 5 lines remain.
    data(QStringLiteral("Delete From JH00000001 Where T5 = 'G005'"));
    pane->Command1_Click(0);
    settle();
    EXPECT_TRUE(grid().isVisible());
    EXPECT_EQ(pane->probe().counters[0]->text(), " 记录数目:4");
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(LineGridTest, RefreshingAFocusedGridKeepsItsCurrentCell) {
    bindPane();
    const int lastColumn = columnOf(QStringLiteral("备注说明"));
    grid().SetRow(1);
    // The last column is the telling place: a Tab from here would wrap to another line, so a stray
    // one shows up in the line counter as well as in the column.
    grid().SetCol(lastColumn);
    // A widget gets keyboard focus only in an active window. The assertion below stops the test if
    // that failed, since the refresh would then prove nothing about focus.
    pane->activateWindow();
    grid().setFocus();
    settle();
    ASSERT_TRUE(grid().hasFocus());
    // Hiding a focused grid hands its focus on: no Tab may move the cell meanwhile.
    pane->Command1_Click(0);
    settle();
    EXPECT_EQ(pane->probe().counters[1]->text(), "第 2 条记录");
    EXPECT_EQ(grid().Col(), lastColumn);
}

TEST_F(LineGridTest, MovingTheCurrentLineReturnsThePropertyBarToNewMode) {
    bindPane();
    biz::PropertyBar& bar = testsupport::session().workspace().propertyBar();
    // While this counter is above zero, ticking the option does not run its click handling. It is
    // raised and lowered, not set, so that nested uses do not release each other.
    ++bar.suppressOptionClick;
    bar.setOptionChecked(1, true);
    --bar.suppressOptionClick;
    // The move goes through the recordset, not the grid, and nothing settles afterwards: the bar
    // must be back at its first option by the time MoveNext returns.
    pane->Data1()->Recordset()->MoveNext();
    EXPECT_TRUE(bar.optionChecked(0));
}

TEST_F(LineGridTest, ThePaneIsTheLineGridViewAndShowsItsState) {
    biz::LineGridView* view = &testsupport::session().workspace().lineGridView();
    // Creating the pane is enough to make it the workspace's line grid view; the test registers
    // nothing itself.
    ASSERT_EQ(view, static_cast<biz::LineGridView*>(pane.get()));
    // The source is given with a leading space, in the form the starters use, and through the view
    // interface instead of the pane's own method.
    view->bind(testsupport::session().data().businessConnectionString(), QStringLiteral(" SELECT T5,T10 FROM ") + kLines);
    settle();
    EXPECT_EQ(testsupport::session().workspace().lineGridState().recordCount(), 3);
    EXPECT_EQ(grid().Columns(0).Caption(), "商品编号");
    EXPECT_TRUE(biz::lineGridShown(testsupport::session().workspace().lineGridView()));

    // The property bar locks the grid after a submit and re-reads it after its commands.
    testsupport::session().workspace().lineGridState().setAllowUpdate(true);
    testsupport::session().workspace().lineGridState().lockSubmittedLines();
    // Checked without settling, because the lock must act on the grid at once.
    EXPECT_FALSE(grid().AllowUpdate());
    EXPECT_EQ(pane->probe().message->text(), "不可修改！");
    addLine(kLines, "G004", "锤子", 20, 1, "现金帐");
    view->reread();
    settle();
    EXPECT_EQ(testsupport::session().workspace().lineGridState().recordCount(), 4);
    EXPECT_EQ(pane->probe().counters[0]->text(), " 记录数目:4");

    pane->hide();
    EXPECT_FALSE(biz::lineGridShown(testsupport::session().workspace().lineGridView()));
    pane.reset();
    // With the pane gone the workspace still hands out a view, one that reports itself as not
    // present, so callers need no null check. The pointer taken above must not be used from here
    // on.
    EXPECT_FALSE(testsupport::session().workspace().lineGridView().isPresent());
}

TEST_F(LineGridTest, ClosingThePaneUnticksItsMenuItemUnlessTheProgramExits) {
    QList<bool> ticks;
    QObject::connect(pane.get(), &LineGridPane::closedByUser, [&] { ticks << false; });
    // While the program exits, closing the pane must not emit closedByUser, so the menu item keeps
    // its tick.
    testsupport::session().data().state().programExiting = 1;
    pane->close();
    EXPECT_TRUE(ticks.isEmpty());
    pane->show();
    testsupport::session().data().state().programExiting = 0;
    pane->close();
    // Exactly one entry: the second close is reported once and the first not at all.
    EXPECT_EQ(ticks, QList<bool>{false});
}

// A started document: its working table made from the kind's field codes, lines in it, the grid
// bound as the starters bind it. Set BIZ_SCREENSHOT_DIR to keep a picture of the pane.
TEST_F(LineGridTest, ADocumentsLinesShowWithChineseCaptionsAndFormats) {
    // The kind is set first because the working table is created for the current kind.
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::PurchaseDocument, testsupport::session().workspace().currentTaskKey()});
    const QString key = QStringLiteral("JH00000002");
    const QStringList codes = {"T5", "T10", "T15", "T51"};
    biz::CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), key, codes);
    const char* goods[][2] = {{"G1001", "十字螺丝刀"}, {"G1002", "活动扳手 8寸"}, {"G1003", "尖嘴钳"}, {"G1004", "卷尺 5米"}};
    double price = 9.5;
    for (const auto& g : goods) {
        data(QStringLiteral("Insert Into %1 (T5,T10,T15,T51) Values(?,?,%2,2)").arg(key).arg(price),
             {QString::fromUtf8(g[0]), QString::fromUtf8(g[1])});
        // Gives four different prices, 9.5, 19.25, 38.75 and 77.75, all short enough for
        // QString::arg to write them exactly.
        price = price * 2 + 0.25;
    }
    bindPane(QStringLiteral(" SELECT T5,T10,T15,T51 FROM ") + key);
    const std::vector<ColumnLook> expected = {
        {"商品编号", true, ""}, {"商品名称", true, ""}, {"零售价", true, "0.00"}, {"销售数量", true, ""}};
    EXPECT_EQ(looks(grid()), expected);
    grid().SetRow(0);
    grid().SetCol(2);
    EXPECT_EQ(grid().Text(), "9.50");
    EXPECT_EQ(pane->probe().counters[0]->text(), " 记录数目:4");
    // The name column must be wide enough for at least the first four characters of 活动扳手 8寸, so
    // columns are not left at a width that cuts off the goods' names.
    EXPECT_GT(grid().columnWidth(1), grid().fontMetrics().horizontalAdvance(QStringLiteral("活动扳手")));

    const QString dir = qEnvironmentVariable("BIZ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) { EXPECT_TRUE(pane->grab().save(QDir(dir).filePath(QStringLiteral("form5.png")))); }
}

TEST_F(LineGridTest, ComputedAmountsShowWithoutTheBinaryRestOfTheirComputation) {
    defineField("T71", "金额", "", "dbDouble");
    defineField("T72", "税额", "", "dbDouble");
    defineField("T73", "价税合计", "", "dbDouble");
    // The only one of these four fields with a format. It gets the same kind of amounts, to show
    // that 0.00 wins over the general rule for money.
    defineField("T149", "余额", "0.00", "dbDouble");
    const QString key = QStringLiteral("PFD00000001");
    biz::CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), key, {"T5", "T51", "T71", "T72", "T73", "T149"});
    // A wholesale line as its add computes it: 3 at 18 and at 21.06 with tax, 54 and
    // 63.17999999999999, the tax their difference 9.179999999999993; a quantity that is no
    // amount keeps all its digits.
    const double quantity = 3, withTax = 21.06 * quantity, without = 18 * quantity;
    const QString insert = QStringLiteral("Insert Into %1 (T5,T51,T71,T72,T73,T149) Values(?,?,?,?,?,?)").arg(key);
    data(insert, {QStringLiteral("G1"), runtime::Variant(100 / 1.17), runtime::Variant(without), runtime::Variant(withTax - without),
                  runtime::Variant(withTax), runtime::Variant(withTax - without)});
    // Money is kept to the fourth decimal, and so shown: 3 at 1.2345 is 3.7035, a tax of 3 x
    // 0.0125 is 0.0375, and their sum 3.741.
    const double amount = 3 * 1.2345, tax = 3 * 0.0125;
    // Here T149 holds 3.7035 and is shown as 3.70 under its format, while T71 with the same value
    // and no format shows all four decimals.
    data(insert, {QStringLiteral("G2"), runtime::Variant(3.0), runtime::Variant(amount), runtime::Variant(tax),
                  runtime::Variant(amount + tax), runtime::Variant(amount)});
    // The order is fixed so that G1 is row 0 and G2 row 1, as the expected lists and the edit
    // below assume.
    bindPane(QStringLiteral("Select T5,T51,T71,T72,T73,T149 From ") + key + QStringLiteral(" Order By T5"));
    QList<QStringList> shown(2);
    // Column 0 holds the goods code, which is text, so only the number columns are collected.
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c < grid().ColumnCount(); ++c) shown[r] << grid().shownText(r, c);
    // The dictionary's own format comes first.
    EXPECT_EQ(shown, (QList<QStringList>{{"85.4700854700855", "54", "9.18", "63.18", "9.18"},
                                         {"3", "3.7035", "0.0375", "3.741", "3.70"}}));
    // Stored as computed, and edited as stored.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T72 From ") + key + QStringLiteral(" Where T5 = 'G1'")),
              (QList<QStringList>{{"9.17999999999999"}}));
    allowEditAt(0, QStringLiteral("T72"));
    grid().edit(grid().currentIndex());
    settle();
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid().viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    // The editor starts from the stored value. If it offered the shown 9.18, confirming it without
    // typing would change the record.
    EXPECT_EQ(editor->text(), QStringLiteral("9.17999999999999"));
}

// ---------------------------------------------------------------- layout

TEST(LineGridLayout, FollowsThePanesArithmetic) {
    biz::LineGridLayoutInput in;
    in.label10Width = 1500;
    in.label11Width = 1500;
    in.labelHeight = 255;
    in.commandWidth = 735;
    in.commandHeight = 300;

    in.width = 9000;
    in.height = 4000;
    biz::LineGridLayout l = biz::lineGridLayout(in);
    EXPECT_TRUE(l.complete);
    // The grid takes the pane's width less 247 and its height less 800: 9000 - 247 = 8753 and 4000
    // - 800 = 3200. The row below starts 30 under the grid, at 395 + 3200 + 30 = 3625.
    EXPECT_EQ(l.grid, QRect(60, 395, 8753, 3200));
    EXPECT_EQ(l.label10, QRect(50, 3625, 1500, 255));
    EXPECT_EQ(l.label11, QRect(1550, 3625, 1500, 255));
    // The grid's right edge is 60 + 8753 = 8813; less 10 and the button's own 735 that gives 8068.
    EXPECT_EQ(l.command10, QRect(8068, 3625, 735, 300));  // ends 10 inside the grid's right edge
    // Starts where the second label ends, at 1550 + 1500 = 3050, and fills the space up to 8068 -
    // 60 = 8008, which makes it 4958 wide.
    EXPECT_EQ(l.label2, QRect(3050, 3625, 4958, 255));    // ends 60 before the button

    // A pane too small is widened to 1632 both ways; the message line no longer fits.
    in.width = 1000;
    in.height = 1000;
    l = biz::lineGridLayout(in);
    EXPECT_EQ(l.width, 1632);
    EXPECT_EQ(l.height, 1632);
    EXPECT_EQ(l.grid.size(), QSize(1385, 832));
    // The grid now ends at 60 + 1385 = 1445, which puts the button at 700. The message line would
    // have to run from 3050 back to 640, a negative width, so the layout is reported as
    // incomplete.
    EXPECT_FALSE(l.complete);
}

TEST(LineGridTexts, CountAndCurrentLine) {
    EXPECT_EQ(biz::recordCountText(12), " 记录数目:12");
    // A negative count is shown as 0, so the label never displays -1.
    EXPECT_EQ(biz::recordCountText(-1), " 记录数目:0");
    EXPECT_EQ(biz::currentLineText("3"), "第 3 条记录");
    // An empty position is allowed and leaves the two spaces, the text the pane shows before it is
    // bound.
    EXPECT_EQ(biz::currentLineText(""), "第  条记录");
}

}  // namespace
