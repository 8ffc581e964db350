// The data grid bound to a data source over a real database: typed cells reach the database,
// permissions hold, requery shows new rows, the current row follows the recordset.

#include "dao/testing/model_cache.h"
#include "platform/ui/datagrid.h"
#include "tests/support/ado_fixture.h"
#include "tests/support/input_events.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

using adotest::AdoFixture;
using platform::DataGrid;
using runtime::Variant;

namespace {

// The view commits a typed value from a queued call, and the grid follows the data source from
// another one: let both run.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QLineEdit* openEditor(DataGrid& g, int row, int col) {
    settle();
    const QModelIndex idx = g.model()->index(row, col);
    g.setCurrentIndex(idx);
    g.edit(idx);
    for (QLineEdit* e : g.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

// Types `text` into a cell and presses Enter, as a user does. False when no editor opened.
bool typeInto(DataGrid& g, int row, int col, const QString& text) {
    QLineEdit* ed = openEditor(g, row, col);
    if (!ed) return false;
    ed->setText(text);
    testsupport::sendKeyPress(ed, Qt::Key_Return);
    settle();
    return true;
}

using testsupport::sendKeyPress;

struct GridFixture : AdoFixture {
    dao::AdoData data;
    DataGrid grid;
    QStringList errors;

    void SetUp() override {
        AdoFixture::SetUp();
        addLines(3);
        bind(data);
        grid.resize(600, 400);
        grid.SetDataSource(&data);
        grid.show();
        QObject::connect(&grid, &DataGrid::error, [this](int n, const QString& d, bool& handled) {
            errors << QString("%1 %2").arg(n).arg(d);
            handled = true;
        });
        settle();
    }
};

}  // namespace

TEST_F(GridFixture, ATypedCellIsWrittenToTheDatabase) {
    QStringList seen;
    QObject::connect(&grid, &DataGrid::beforeColUpdate, [&](int col, const Variant& old, bool&) {
        seen << QString("before %1 %2 -> %3").arg(col).arg(old.displayText(), grid.Text());
    });
    QObject::connect(&grid, &DataGrid::afterColUpdate, [&](int col) {
        seen << QString("after %1 %2").arg(col).arg(grid.Text());
    });
    ASSERT_TRUE(typeInto(grid, 1, 3, "12.25"));
    EXPECT_EQ(valueOf("T99", "T5 = 'G002'"), "12.25");
    EXPECT_EQ(seen, QStringList({"before 3 2.5 -> 12.25", "after 3 12.25"}));
    EXPECT_EQ(grid.Text(), "12.25");
    EXPECT_TRUE(errors.isEmpty());

    // Emptying a number cell stores Null.
    ASSERT_TRUE(typeInto(grid, 1, 3, ""));
    EXPECT_EQ(valueOf("T99", "T5 = 'G002'"), "");
}

TEST_F(GridFixture, CancelledOrRefusedEditsWriteNothing) {
    QObject::connect(&grid, &DataGrid::beforeColUpdate, [](int col, const Variant&, bool& cancel) {
        cancel = col == 2;  // the name column refuses every change
    });
    ASSERT_TRUE(typeInto(grid, 0, 2, "新名"));
    EXPECT_EQ(valueOf("T10", "T5 = 'G001'"), "品名1");
    EXPECT_EQ(grid.sourceModel()->value(0, 2).toString(), "品名1");

    // The engine refuses a code longer than its field: reported, nothing written.
    ASSERT_TRUE(typeInto(grid, 0, 1, "G0000000001"));
    EXPECT_EQ(count("T5 = 'G001'"), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("3163"));
    EXPECT_EQ(data.Recordset()->EditMode(), dao::adEditNone);
}

TEST_F(GridFixture, PermissionsDecideWhatCanBeTyped) {
    grid.SetAllowUpdate(false);
    EXPECT_FALSE(typeInto(grid, 0, 2, "x"));
    EXPECT_EQ(grid.sourceModel()->rowCount(), 3);  // no new-record row without AllowAddNew

    grid.SetAllowAddNew(true);
    ASSERT_EQ(grid.model()->rowCount(), 4);
    ASSERT_TRUE(typeInto(grid, 3, 1, "G010"));
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(count("T5 = 'G010'"), 1);
    EXPECT_EQ(grid.model()->rowCount(), 5);  // the new record, and a new empty row below it
    EXPECT_EQ(grid.Bookmark().toString(), "4");
    EXPECT_EQ(data.Recordset()->Value("T5").toString(), "G010");
}

TEST_F(GridFixture, DeletingTheSelectedRecordAsksFirst) {
    bool refuse = true;
    int asked = 0;
    QObject::connect(&grid, &DataGrid::beforeDelete, [&](bool& cancel) {
        ++asked;
        cancel = refuse;
    });
    grid.selectRow(1);
    sendKeyPress(&grid, Qt::Key_Delete);
    EXPECT_EQ(asked, 0);  // AllowDelete is off
    EXPECT_EQ(count(), 3);

    grid.SetAllowDelete(true);
    grid.selectRow(1);
    sendKeyPress(&grid, Qt::Key_Delete);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count(), 3);
    refuse = false;
    grid.selectRow(1);
    sendKeyPress(&grid, Qt::Key_Delete);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count("T5 = 'G002'"), 0);
    EXPECT_EQ(grid.model()->rowCount(), 2);
}

TEST_F(GridFixture, RequeryShowsAnExecuteInsertAndKeepsTheColumns) {
    grid.Columns(1).SetCaption("商品编号");
    grid.Columns("T99").SetNumberFormat("0.00");
    grid.Columns(0).SetVisible(false);
    grid.Columns(2).SetWidth(1500);
    int bound = 0;
    QObject::connect(&grid, &DataGrid::dataBound, [&] { ++bound; });

    db->Execute("Insert Into Lines (T5, T10, T99) Values ('G004', '新品', 4)");
    data.Recordset()->Requery();
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.shownText(3, 1), "G004");
    EXPECT_EQ(grid.shownText(3, 3), "4.00");
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "商品编号");
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.Columns(2).Width(), 1500);
    EXPECT_EQ(bound, 1);

    // A new record source is a new binding: the columns start over from the field names.
    data.SetRecordSource("Select T5, T99 From Lines");
    data.Refresh();
    EXPECT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.Columns(0).Caption(), "T5");
    EXPECT_EQ(grid.Columns(1).NumberFormat(), "");
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_EQ(bound, 2);
}

TEST_F(GridFixture, ColumnsAsTheCaptioningReadsThem) {
    EXPECT_EQ(grid.ColumnCount(), 4);
    EXPECT_EQ(grid.Columns(1).Caption(), "T5");  // a fresh grid shows the field names
    EXPECT_EQ(grid.Columns(1).DataField(), "T5");
    grid.Columns(1).SetCaption("商品编号");
    EXPECT_EQ(grid.Columns("商品编号").ColIndex(), 1);
    grid.Columns(3).SetNumberFormat("#,##0.000");
    data.Recordset()->MoveFirst();
    grid.SetCol(3);
    EXPECT_EQ(grid.Columns(3).Text(), "1.500");
    EXPECT_EQ(grid.Text(), "1.500");
    EXPECT_EQ(grid.Columns(3).Value().toDouble(), 1.5);
    grid.Columns(2).SetVisible(false);
    EXPECT_FALSE(grid.Columns(2).Visible());
    grid.Columns(2).SetWidth(900);
    EXPECT_EQ(grid.Columns(2).Width(), 900);
    try {
        (void)grid.Columns(4);
        ADD_FAILURE() << "no error";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(GridFixture, TheCurrentRowFollowsTheRecordsetBothWays) {
    struct Move {
        QString lastBookmark;
        int lastCol;
    };
    QList<Move> moves;
    QObject::connect(&grid, &DataGrid::rowColChange, [&](const Variant& bm, int col) {
        moves << Move{bm.displayText(), col};
    });
    EXPECT_EQ(grid.Bookmark().toString(), "1");

    // Code moves the record: the grid follows and tells.
    data.Recordset()->MoveLast();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.Bookmark().toString(), "3");
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].lastBookmark, "1");

    // The user moves the cell: the record follows.
    grid.setCurrentIndex(grid.model()->index(0, 2));
    EXPECT_EQ(data.Recordset()->Value("T5").toString(), "G001");
    EXPECT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[1].lastBookmark, "3");
    grid.SetCol(3);  // another cell of the same row: a cell move, the record stays
    EXPECT_EQ(moves.size(), 3);
    EXPECT_EQ(moves[2].lastCol, 2);
    EXPECT_EQ(data.Recordset()->AbsolutePosition(), 1);

    // Row counts from the top row shown.
    grid.SetRow(1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(data.Recordset()->Value("T5").toString(), "G002");
    EXPECT_GE(grid.VisibleRows(), 3);

    // A requery lays the rows out anew without a cell move.
    moves.clear();
    data.Recordset()->Requery();
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST_F(GridFixture, KeysReachTheForm) {
    int code = 0, shift = -1;
    QObject::connect(&grid, &DataGrid::keyDown, [&](int& k, int s) {
        code = k;
        shift = s;
    });
    grid.setFocus();
    sendKeyPress(&grid, Qt::Key_Y, Qt::ControlModifier, QString(QChar(25)));
    EXPECT_EQ(code, 89);
    EXPECT_EQ(shift, 2);
    sendKeyPress(&grid, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(shift, 6);
}

// The grid paints its cells itself for speed: what it draws must be what the style draws, pixel
// for pixel, for left (text) and right (number) aligned cells, Chinese text, an empty cell, a text
// too long for its column (elided), a selected row and the current cell with the focus.
TEST_F(GridFixture, CellsArePaintedAsTheStylePaintsThem) {
    db->Execute(QStringLiteral("Insert Into Lines (T5, T10, T99) Values ('G9', '一个放不下这一列的很长很长很长很长的商品名称', 123456789.25)"));
    db->Execute(QStringLiteral("Insert Into Lines (T5, T10) Values ('', '')"));
    data.Refresh();
    settle();
    grid.setColumnWidth(2, 120);
    grid.Columns(3).SetNumberFormat("#,##0.00");
    grid.setFocus();
    grid.activateWindow();
    struct Case {
        const char* what;
        int row, col;
        bool selectRow;
    };
    const Case cases[] = {{"current text cell", 0, 1, false},
                          {"current number cell", 1, 3, false},
                          {"selected row", 2, 2, true},
                          {"elided and empty cells", 4, 1, false}};
    QStyledItemDelegate plain;
    QAbstractItemDelegate* own = grid.itemDelegate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.setCurrentIndex(grid.model()->index(c.row, c.col));
        if (c.selectRow) grid.selectRow(c.row);
        settle();
        const QImage painted = grid.viewport()->grab().toImage();
        grid.setItemDelegate(&plain);
        const QImage byStyle = grid.viewport()->grab().toImage();
        grid.setItemDelegate(own);
        ASSERT_EQ(painted.size(), byStyle.size());
        EXPECT_TRUE(painted == byStyle);
    }
}

// The headers keep the sizes their captions need; they must stay what plain headers measure as
// captions change (a caption of two lines is taller), rows come and the font changes.
TEST_F(GridFixture, TheHeadersMeasureTheirCaptionsAsPlainHeadersDo) {
    QHeaderView plain(Qt::Horizontal), plainRows(Qt::Vertical);
    plain.setModel(grid.model());
    plain.setMinimumSectionSize(0);
    plainRows.setModel(grid.model());
    QHeaderView* header = grid.horizontalHeader();
    const auto sameSize = [&] {
        EXPECT_EQ(header->sizeHint(), plain.sizeHint());
        for (int i = 0; i < grid.ColumnCount(); ++i) EXPECT_EQ(header->sectionSizeHint(i), plain.sectionSizeHint(i)) << i;
        EXPECT_EQ(grid.verticalHeader()->sizeHint(), plainRows.sizeHint());
    };
    sameSize();
    grid.Columns(1).SetCaption("商品编号");
    grid.Columns(2).SetCaption("商品\n名称");
    sameSize();
    const int twoLines = header->sizeHint().height();
    grid.Columns(2).SetCaption("T5");  // a caption another column had: the same measure
    sameSize();
    EXPECT_LT(header->sizeHint().height(), twoLines);
    {
        // Captions set together reach the header when they are all set.
        DataGrid::ColumnChanges together(grid);
        grid.Columns(1).SetCaption("编号\n一\n二");
        grid.Columns(2).SetCaption("名称");
    }
    sameSize();
    EXPECT_GT(header->sizeHint().height(), twoLines);
    grid.Columns(1).SetCaption("商品编号");
    const int fewRows = grid.verticalHeader()->sizeHint().width();
    addLines(120, 10);
    data.Refresh();
    settle();
    sameSize();
    EXPECT_GT(grid.verticalHeader()->sizeHint().width(), fewRows);
    QFont bigger = header->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    for (QHeaderView* h : {header, grid.verticalHeader(), &plain, &plainRows}) h->setFont(bigger);
    sameSize();
    // The row after the last is headed by "*", not by a number, once rows can be added.
    grid.SetAllowAddNew(true);
    settle();
    ASSERT_EQ(grid.model()->headerData(grid.model()->rowCount() - 1, Qt::Vertical).toString(), "*");
    sameSize();
}

TEST_F(AdoFixture, AGridOverManyRowsFetchesAsItGoes) {
    addLines(3000);
    dao::AdoData data;
    bind(data);
    DataGrid grid;
    grid.resize(600, 400);
    grid.SetDataSource(&data);
    grid.show();
    settle();
    EXPECT_LT(grid.model()->rowCount(), 3000);
    data.Recordset()->MoveLast();
    EXPECT_EQ(grid.currentIndex().row(), 2999);
    EXPECT_EQ(grid.Bookmark().toString(), "3000");
    EXPECT_EQ(grid.Columns(1).Text(), "G3000");
    EXPECT_LE(dao::testing::ModelCache::rows(*data.model()), 2 * dao::AdoTableModel::kBlockRows * 8);
}
