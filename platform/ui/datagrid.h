#pragma once
// The data grid bound to a data source (dao::AdoData): its current row is the data source's
// current record, typed cells are written through the recordset, and the permissions, columns
// and events are those the forms use: AllowAddNew / AllowDelete / AllowUpdate, Row and Col,
// Bookmark, column Caption / Visible / NumberFormat / Width (twips), before and after column
// update, row-column change, key down, before delete.

#include "dao/adodata.h"

#include <QTableView>
#include <climits>
#include <functional>
#include <vector>

namespace platform {

class DataGrid;

// One column of the grid, as the forms address it (grid.Columns(i).Caption = ...). A handle:
// it stays valid while the grid lives; a column index past the bound fields raises 9.
class DataGridColumn {
public:
    int ColIndex() const { return index_; }
    QString DataField() const;  // the field name
    QString Caption() const;    // the field name until set
    void SetCaption(const QString& caption);
    bool Visible() const;
    void SetVisible(bool visible);
    // A Format pattern applied to the shown values ("0.00", "yyyy-mm-dd", ...); "" for none.
    QString NumberFormat() const;
    void SetNumberFormat(const QString& pattern);
    // A column of money amounts that the program computes in double precision: a Single or
    // Double value without a number format is shown to the fourth decimal, the precision money is
    // kept in (as a Currency shows), so that the binary rest of a computation does not show
    // (3 x 21.06 - 3 x 18 shows 9.18, not 9.17999999999999). The stored value is left as it is.
    void SetShowsAmount(bool on);
    int Width() const;  // twips
    void SetWidth(int twips);
    // The current row's value: as shown (formatted), and as stored.
    QString Text() const;
    runtime::Variant Value() const;

private:
    friend class DataGrid;
    DataGridColumn(DataGrid* grid, int index) : grid_(grid), index_(index) {}
    DataGrid* grid_;
    int index_;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;
    using QTableView::edit;

    // Binds the grid to a data source (nullptr unbinds). The grid follows its Refresh and
    // Requery: a new record source resets the columns, a requery keeps them.
    void SetDataSource(dao::AdoData* source);
    dao::AdoData* DataSource() const { return source_; }

    bool AllowAddNew() const { return allowAddNew_; }
    void SetAllowAddNew(bool on);
    bool AllowDelete() const { return allowDelete_; }
    void SetAllowDelete(bool on) { allowDelete_ = on; }
    bool AllowUpdate() const { return allowUpdate_; }
    void SetAllowUpdate(bool on);

    // The current cell: Row counts among the rows shown, from the top one (0); Col is the
    // column index. Setting either moves the current record as a click does (380 out of range).
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    // Rows shown in the grid's window, a partly shown last row and the new-record row included.
    int VisibleRows() const;
    // The bookmark of the current row (Null when there is none or it is the new-record row).
    runtime::Variant Bookmark() const;
    void SetBookmark(const runtime::Variant& bookmark);
    // The current cell as shown; setting it writes the value as a typed edit does.
    QString Text() const;
    void SetText(const QString& text);

    int ColumnCount() const;
    DataGridColumn Columns(int index);              // 9 out of range
    DataGridColumn Columns(const QString& name);    // by field name or caption; 9 when none

    // While one lives, the captions set on the columns reach the header together when it ends:
    // the header lays itself out again after each announcement, once per column otherwise.
    class ColumnChanges {
    public:
        explicit ColumnChanges(DataGrid& grid);
        ~ColumnChanges();
        ColumnChanges(const ColumnChanges&) = delete;
        ColumnChanges& operator=(const ColumnChanges&) = delete;

    private:
        DataGrid& grid_;
    };

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }
    // Repaints with the values read again from the data source.
    void Refresh();

    // Internal: the column settings the shown model reads.
    struct ColumnState {
        QString caption;
        bool captionSet = false;
        QString format;
        bool amount = false;
        bool visible = true;
        int widthTwips = -1;  // -1: the default width
    };
    const ColumnState* columnState(int index) const;
    dao::AdoTableModel* sourceModel() const;
    QString shownText(int row, int column) const;

Q_SIGNALS:
    // A typed value is about to be written into column `colIndex` of the current row; set
    // `cancel` to keep the old value. Text() gives the typed text meanwhile.
    void beforeColUpdate(int colIndex, const runtime::Variant& oldValue, bool& cancel);
    // The typed value was written.
    void afterColUpdate(int colIndex);
    // The current cell moved (by the user, by Row/Col/Bookmark, or because the data source
    // moved its current record); not raised when a refresh or requery lays the rows out anew.
    void rowColChange(const runtime::Variant& lastBookmark, int lastCol);
    // A key went down (keyCode may be set to 0 to swallow it); shift: 1 Shift, 2 Ctrl, 4 Alt.
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    // The user asked to delete the selected record (Delete with the row selected).
    void beforeDelete(bool& cancel);
    void afterDelete();
    // The rows or values shown changed: a cell written, a record added or deleted, a refresh.
    void change();
    // New data has just been bound (after a refresh or requery): the moment to fit columns.
    void dataBound();
    // The data source refused a write; set `handled` to show no message.
    void error(int number, const QString& description, bool& handled);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Hiding a grid that has the focus hands the focus on; that must not move the current cell
    // as a Tab key does (a refresh hides the grid and puts its current line back).
    bool focusNextPrevChild(bool next) override;

private:
    friend class DataGridColumn;
    class ShownModel;
    class CellDelegate;
    class CaptionHeader;

    void commitEdit(const QModelIndex& index, const QString& text);
    void deleteCurrentRecord();
    void followSource(int row);
    void afterReset();
    void applyColumnStates();
    void reportError(int number, const QString& description);
    // Runs a step on the data source; a database or runtime error it raises is reported as the
    // grid reports its errors, and gives false.
    bool reportingErrors(const std::function<void()>& step);
    ColumnState& stateOf(int index);
    void checkColumn(int index) const;
    runtime::Variant bookmarkOfRow(int row) const;

    dao::AdoData* source_ = nullptr;
    ShownModel* shown_ = nullptr;
    CaptionHeader* header_ = nullptr;
    std::vector<ColumnState> columns_;
    QList<QMetaObject::Connection> links_;
    bool allowAddNew_ = false, allowDelete_ = false, allowUpdate_ = true;
    bool following_ = false;   // moving the view because the data source moved
    bool resetting_ = false;
    bool hasPending_ = false;
    bool committing_ = false;  // a typed value is being written
    bool followQueued_ = false;
    QString pendingText_;
    QString caption_, tag_;
    int lastCol_ = 0;
    int columnChanges_ = 0;                         // ColumnChanges alive
    int captionsFrom_ = INT_MAX, captionsTo_ = -1;  // captions they hold back
};

}  // namespace platform
