#pragma once
// An unbound grid of text cells with the surface the forms use: Rows, Cols, fixed rows and
// columns drawn like headers, the current cell (Row, Col), TextMatrix, widths and heights in
// twips, cell and grid colours, and the cell and key events. No merging, no sorting: every cell
// holds one text, and the forms lay their own editors over it.

#include <QHash>
#include <QTableWidget>

namespace platform {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // Cell alignment values (SetColAlignment).
    enum Alignment {
        flexAlignLeftTop = 0,
        flexAlignLeftCenter = 1,
        flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3,
        flexAlignCenterCenter = 4,
        flexAlignCenterBottom = 5,
        flexAlignRightTop = 6,
        flexAlignRightCenter = 7,
        flexAlignRightBottom = 8,
        flexAlignGeneral = 9,  // text to the left, numbers to the right
    };
    // FillStyle: whether Cell* properties change the current cell only or the whole selection.
    enum FillStyleEnum { flexFillSingle = 0, flexFillRepeat = 1 };

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // ---- shape. Rows and Cols may be 0; fixed rows and columns are the first ones.
    int Rows() const { return rowCount(); }
    void SetRows(int n);  // 380 when negative
    int Cols() const { return columnCount(); }
    void SetCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);  // 380 when negative or more than Rows
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);

    // ---- the current cell and the selection. Setting Row or Col runs the cell events as a
    // move by the user does; 30009/30010 when out of range.
    int Row() const { return row_; }
    void SetRow(int r);
    int Col() const { return col_; }
    void SetCol(int c);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int r);
    int ColSel() const { return colSel_; }
    void SetColSel(int c);

    // ---- text. Rows and columns count from 0, fixed ones included; 381 out of range.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    QString Text() const;  // the current cell
    void SetText(const QString& text);  // the current cell, or the selection with flexFillRepeat
    // Empties every cell and its formatting; rows and columns stay.
    void Clear();
    // Appends a row (or inserts it before `index`) whose cells are the tab-separated parts.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);

    // ---- sizes in twips. ColWidth(-1, w) and RowHeight(-1, h) set every column or row.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    void SetColAlignment(int col, int alignment);  // col -1 = all

    // Position and size of the current cell inside the grid, in twips.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // ---- colours, as the forms write them (&HBBGGRR&, system colours &H800000nn&).
    quint32 CellBackColor() const;
    void SetCellBackColor(quint32 color);
    void SetCellForeColor(quint32 color);
    // A cell shown as read-only (grey text on the face colour) unless it is selected; no cell is
    // read-only until marked. The text stays as it is.
    bool CellReadOnlyLook(int row, int col) const;
    void SetCellReadOnlyLook(int row, int col, bool on);
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style) { fillStyle_ = style; }

    void SetBackColor(quint32 c);
    void SetForeColor(quint32 c);
    void SetBackColorSel(quint32 c);
    void SetForeColorSel(quint32 c);
    void SetBackColorBkg(quint32 c);
    void SetGridColor(quint32 c);

    // ---- the rest of the control.
    void Refresh();
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }

    // The state a delegate needs to draw a cell; not for the forms.
    struct CellLook {
        QColor back, fore;
        int alignment;
        bool fixed;
    };
    CellLook lookOf(int row, int col) const;
    QColor gridLineColor() const;

Q_SIGNALS:
    void click();
    void dblClick();
    // A key went down: keyCode may be set to 0 to swallow the key. shift: 1 Shift, 2 Ctrl, 4 Alt.
    void keyDown(int& keyCode, int shift);
    // A character was typed: keyAscii may be set to 0 to swallow it.
    void keyPress(int& keyAscii);
    void keyUp(int keyCode, int shift);
    // Coordinates in twips inside the grid; button 1 left, 2 right, 4 middle.
    void mouseDown(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    // Around a move of the current cell, in this order: leaveCell (Row and Col still the old
    // cell), rowColChange, enterCell, selChange.
    void leaveCell();
    void rowColChange();
    void enterCell();
    void selChange();
    void gotFocus();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void moveTo(int row, int col);  // the one way the current cell changes
    void syncView();
    void checkRow(int r) const;
    void checkCol(int c) const;
    void checkCell(int r, int c) const;
    QTableWidgetItem* itemAt(int r, int c);
    void clampCurrent();
    template <typename F> void forFilledCells(F f);
    void applyPalette();

    int fixedRows_ = 0, fixedCols_ = 0;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    int fillStyle_ = flexFillSingle;
    quint32 backColor_, foreColor_, backColorFixed_, foreColorFixed_, backColorSel_, foreColorSel_,
        backColorBkg_, gridColor_;
    QVector<int> colAlign_;
    QHash<int, int> colTwips_, rowTwips_;
    QString tag_;
    bool moving_ = false;
    int pressedRow_ = -1, pressedCol_ = -1;
};

}  // namespace platform
