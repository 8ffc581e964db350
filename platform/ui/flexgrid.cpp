/*
 * Runs a table of text cells with fixed leading rows and columns, a current cell and a selected
 * block, on a QTableWidget whose own headers, selection, grid lines and editors are switched off.
 * Text and colours set on a cell live in its item, made on first write; grid-wide settings live in
 * members, and the delegate asks lookOf how to paint a cell. Row, Col, mouse and keys move the
 * current cell through moveTo, which raises the events, while changes of shape go through
 * clampCurrent, which raises none of them. Both end in syncView, which brings Qt's current index
 * into line.
 */
#include "platform/ui/flexgrid.h"

#include "platform/ui/grid_common.h"
#include "runtime/variant.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// Item data roles holding what the forms set on a cell, in their own values.
constexpr int BackOleRole = Qt::UserRole + 1;
constexpr int ForeOleRole = Qt::UserRole + 2;
// A bool. Where it is true, lookOf ignores the cell's own two colours, though the selection still
// shows over it.
constexpr int ReadOnlyRole = Qt::UserRole + 4;

// Serves both as the header's default and as the width a negative SetColWidth stands for, so the
// two agree. At 96 dots per inch it makes 65 pixels.
constexpr int kDefaultColWidthTwips = 975;

// Callers test their arguments with this before they change anything, so a refused call leaves the
// grid as it was.
[[noreturn]] void raiseGrid(int number, const char* description) {
    throw runtime::RuntimeError(number, QString::fromLatin1(description));
}

Qt::Alignment qtAlignment(int a, const QString& text) {
    switch (a) {
    case FlexGrid::flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case FlexGrid::flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case FlexGrid::flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case FlexGrid::flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case FlexGrid::flexAlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case FlexGrid::flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case FlexGrid::flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case FlexGrid::flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case FlexGrid::flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: {
        bool number = false;
        text.trimmed().toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

// Draws every cell from the grid's own colours: the grid shows its selection, fixed cells and
// grid lines the way the forms set them, not the way the style would.
class FlexDelegate : public QStyledItemDelegate {
public:
    explicit FlexDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const FlexGrid::CellLook look = grid_->lookOf(index.row(), index.column());
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, look.back);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            p->setPen(look.fore);
            p->setFont(option.font);
            // Cuts a long text at the cell's edge, so that it does not run over the neighbouring
            // cells.
            p->setClipRect(r);
            p->drawText(r.adjusted(3, 1, -3, -1), int(qtAlignment(look.alignment, text)), text);
            p->setClipping(false);
        }
        // Each cell draws just its right and bottom edge; the left and top lines come from its
        // neighbours, so lines are not doubled.
        p->setPen(look.fixed ? grid_->palette().color(QPalette::Dark) : grid_->gridLineColor());
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        // State_HasFocus marks Qt's current index, so the dotted frame sits on the right cell only
        // because syncView keeps that index at row_ and col_.
        if (!look.fixed && (option.state & QStyle::State_HasFocus) && grid_->hasFocus()) {
            QPen pen(look.fore);
            pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            p->drawRect(r.adjusted(1, 1, -2, -2));
        }
        p->restore();
    }

private:
    FlexGrid* grid_;
};

}  // namespace

// The defaults of the form 0x800000xx are OLE system colour numbers, kept as numbers and turned
// into a real colour by colorFromOle when needed.
FlexGrid::FlexGrid(QWidget* parent)
    : QTableWidget(parent),
      backColor_(0x80000005u),
      foreColor_(0x80000008u),
      backColorFixed_(0x8000000Fu),
      foreColorFixed_(0x80000012u),
      backColorSel_(0x8000000Du),
      foreColorSel_(0x8000000Eu),
      backColorBkg_(0x8000000Cu),
      gridColor_(0xC0C0C0u) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    // The selected block is row_/col_ to rowSel_/colSel_ and is painted through lookOf; a
    // selection kept by Qt as well would compete with it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of stepping through the cells.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    horizontalHeader()->setDefaultSectionSize(twipsToPixelsX(this, kDefaultColWidthTwips));
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setItemDelegate(new FlexDelegate(this));
    // Two rows and two columns, one of each fixed, as a new grid has.
    setRowCount(2);
    setColumnCount(2);
    // colAlign_ keeps one entry per column. The count was set directly here, not through SetCols,
    // so the entries have to be made by hand.
    colAlign_.fill(flexAlignGeneral, 2);
    fixedRows_ = 1;
    fixedCols_ = 1;
    row_ = rowSel_ = 1;
    col_ = colSel_ = 1;
    applyPalette();
    syncView();
}

FlexGrid::~FlexGrid() = default;

// ---------------------------------------------------------------- shape

void FlexGrid::SetRows(int n) {
    // Fixed rows shrink with the grid. With 5 rows, 2 of them fixed, SetRows(1) leaves 1 fixed
    // row, and clampCurrent puts the current row at 0.
    if (n < 0) raiseGrid(380, "Invalid property value");
    setRowCount(n);
    if (fixedRows_ > n) fixedRows_ = n;
    clampCurrent();
}

void FlexGrid::SetCols(int n) {
    if (n < 0) raiseGrid(380, "Invalid property value");
    setColumnCount(n);
    // Columns that stay keep their alignment, and new ones start as general. The size must follow
    // the column count, since SetColAlignment indexes the list after checking only the column.
    const int old = colAlign_.size();
    colAlign_.resize(n);
    for (int c = old; c < n; ++c) colAlign_[c] = flexAlignGeneral;
    if (fixedCols_ > n) fixedCols_ = n;
    clampCurrent();
}

void FlexGrid::SetFixedRows(int n) {
    // n may equal the row count. Every row is then fixed, and keys and mouse can no longer move
    // the current cell.
    if (n < 0 || n > rowCount()) raiseGrid(380, "Invalid property value");
    fixedRows_ = n;
    clampCurrent();
    viewport()->update();
}

void FlexGrid::SetFixedCols(int n) {
    if (n < 0 || n > columnCount()) raiseGrid(380, "Invalid property value");
    fixedCols_ = n;
    clampCurrent();
    viewport()->update();
}

// Pulls the current cell back inside the grid after a change of shape and shrinks the selection to
// that cell. With 1 fixed row of 3, row 5 becomes 2; with 2 fixed of 5, row 0 becomes 2. If all
// rows are fixed, the row is only held within the count.
void FlexGrid::clampCurrent() {
    const int rows = rowCount(), cols = columnCount();
    auto clamp = [](int v, int fixed, int count) {
        // An empty grid gives 0, an index past its end. This is why syncView, Text and
        // forFilledCells compare row_ and col_ with the counts first.
        if (count <= 0) return 0;
        if (v >= count) v = count - 1;
        if (v < fixed && count > fixed) v = fixed;
        return v < 0 ? 0 : v;
    };
    row_ = clamp(row_, fixedRows_, rows);
    col_ = clamp(col_, fixedCols_, cols);
    rowSel_ = row_;
    colSel_ = col_;
    syncView();
}

// ---------------------------------------------------------------- current cell

void FlexGrid::checkRow(int r) const {
    // Fixed rows pass this check, so a program can make a fixed cell current, which the mouse and
    // the keys cannot.
    if (r < 0 || r >= rowCount()) raiseGrid(30009, "Invalid Row value");
}
void FlexGrid::checkCol(int c) const {
    if (c < 0 || c >= columnCount()) raiseGrid(30010, "Invalid Column value");
}
void FlexGrid::checkCell(int r, int c) const {
    if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount()) raiseGrid(381, "Subscript out of range");
}

void FlexGrid::SetRow(int r) {
    checkRow(r);
    moveTo(r, col_);
}

void FlexGrid::SetCol(int c) {
    checkCol(c);
    moveTo(row_, c);
}

// Moves only the far corner of the selection, which may lie on either side of row_. The current
// cell stays, so no cell events are raised.
void FlexGrid::SetRowSel(int r) {
    checkRow(r);
    rowSel_ = r;
    viewport()->update();
    Q_EMIT selChange();
}

void FlexGrid::SetColSel(int c) {
    checkCol(c);
    colSel_ = c;
    viewport()->update();
    Q_EMIT selChange();
}

// Expects a cell already checked by the caller. Moving to the cell that is already current only
// collapses a larger selection, with selChange and no leave or enter events.
void FlexGrid::moveTo(int r, int c) {
    if (r == row_ && c == col_) {
        if (rowSel_ != r || colSel_ != c) {
            rowSel_ = r;
            colSel_ = c;
            viewport()->update();
            Q_EMIT selChange();
        }
        return;
    }
    // Must come before row_ and col_ change: handlers still see the old cell here, and the new one
    // in the three events below.
    Q_EMIT leaveCell();
    row_ = r;
    col_ = c;
    rowSel_ = r;
    colSel_ = c;
    syncView();
    Q_EMIT rowColChange();
    Q_EMIT enterCell();
    Q_EMIT selChange();
}

void FlexGrid::syncView() {
    if (row_ < rowCount() && col_ < columnCount()) {
        const QModelIndex idx = model()->index(row_, col_);
        // moveCursor starts from this index and the focus frame is drawn on it. NoUpdate leaves
        // Qt's selection alone.
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        scrollTo(idx);
    }
    viewport()->update();
}

// ---------------------------------------------------------------- text

QTableWidgetItem* FlexGrid::itemAt(int r, int c) {
    // Cells have no item until something is written to them. The table owns the item once setItem
    // has taken it.
    QTableWidgetItem* it = item(r, c);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled);
        setItem(r, c, it);
    }
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const {
    checkCell(row, col);
    const QTableWidgetItem* it = item(row, col);
    // Reading does not create an item; a cell never written to reads as an empty string.
    return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    checkCell(row, col);
    itemAt(row, col)->setText(text);
}

QString FlexGrid::Text() const {
    if (row_ >= rowCount() || col_ >= columnCount()) return QString();
    return TextMatrix(row_, col_);
}

// Applies a write to the current cell or, with flexFillRepeat, to the whole selected block. The
// corners may be in any order: row_ 4 with rowSel_ 2 fills rows 2, 3 and 4. Unlike reading Text,
// it raises 381 when there is no current cell.
template <typename F> void FlexGrid::forFilledCells(F f) {
    if (row_ >= rowCount() || col_ >= columnCount()) raiseGrid(381, "Subscript out of range");
    if (fillStyle_ == flexFillRepeat) {
        for (int r = qMin(row_, rowSel_); r <= qMax(row_, rowSel_); ++r)
            for (int c = qMin(col_, colSel_); c <= qMax(col_, colSel_); ++c) f(itemAt(r, c));
    } else {
        f(itemAt(row_, col_));
    }
}

void FlexGrid::SetText(const QString& text) {
    forFilledCells([&](QTableWidgetItem* it) { it->setText(text); });
}

void FlexGrid::Clear() {
    // Deletes the items, so cell colours and read-only marks go with the text. Counts, sizes,
    // column alignments and the current cell stay.
    clearContents();
    viewport()->update();
}

void FlexGrid::AddItem(const QString& text, int index) {
    // A negative index appends, as does one equal to the row count.
    const int at = index < 0 ? rowCount() : index;
    if (at > rowCount()) raiseGrid(381, "Subscript out of range");
    insertRow(at);
    const QStringList parts = text.split(QLatin1Char('\t'));
    // Parts beyond the last column are dropped, and an empty part creates no item: "a", tab, tab,
    // "c" fills columns 0 and 2 only.
    for (int c = 0; c < columnCount() && c < parts.size(); ++c)
        if (!parts[c].isEmpty()) itemAt(at, c)->setText(parts[c]);
    // Qt's current index shifts along with its row when one is inserted above it. This puts it
    // back at row_, which keeps its number, and collapses the selection.
    clampCurrent();
}

void FlexGrid::RemoveItem(int index) {
    checkRow(index);
    removeRow(index);
    // The number of fixed rows is otherwise kept, so after a fixed row is removed the row that
    // follows the fixed ones becomes fixed.
    if (fixedRows_ > rowCount()) fixedRows_ = rowCount();
    clampCurrent();
}

// ---------------------------------------------------------------- sizes

// Widths and heights keep the twips the form set, as long as the user has not resized the
// column since: a form that sets 1520 reads 1520 back, not the nearest whole pixel.
int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    const int px = columnWidth(col);
    const auto it = colTwips_.constFind(col);
    // The remembered twips count only while they still convert to the actual pixel width. At 96
    // dots per inch 1520 twips make 101 pixels, which alone would read back as 1515.
    if (it != colTwips_.cend() && twipsToPixelsX(this, *it) == px) return *it;
    return pixelsToTwipsX(this, px);
}

void FlexGrid::SetColWidth(int col, int twips) {
    const int px = twips < 0 ? twipsToPixelsX(this, kDefaultColWidthTwips) : twipsToPixelsX(this, twips);
    // A negative width is remembered as the default, so ColWidth then gives 975 and not -1.
    const int keep = twips < 0 ? kDefaultColWidthTwips : twips;
    // Column -1 means all columns present now; columns added later start at the header's default
    // size.
    if (col == -1) {
        for (int c = 0; c < columnCount(); ++c) {
            setColumnWidth(c, px);
            colTwips_[c] = keep;
        }
        return;
    }
    checkCol(col);
    setColumnWidth(col, px);
    colTwips_[col] = keep;
}

int FlexGrid::RowHeight(int row) const {
    checkRow(row);
    const int px = rowHeight(row);
    const auto it = rowTwips_.constFind(row);
    if (it != rowTwips_.cend() && twipsToPixelsY(this, *it) == px) return *it;
    return pixelsToTwipsY(this, px);
}

void FlexGrid::SetRowHeight(int row, int twips) {
    // The default height comes from the font, in pixels, so a negative height has no twips to
    // remember. Any earlier entry is removed below, and RowHeight converts from the pixels.
    const int px = twips < 0 ? verticalHeader()->defaultSectionSize() : twipsToPixelsY(this, twips);
    if (row == -1) {
        for (int r = 0; r < rowCount(); ++r) setRowHeight(r, px);
        rowTwips_.clear();
        if (twips >= 0)
            for (int r = 0; r < rowCount(); ++r) rowTwips_[r] = twips;
        return;
    }
    checkRow(row);
    setRowHeight(row, px);
    if (twips >= 0) rowTwips_[row] = twips;
    else rowTwips_.remove(row);
}

void FlexGrid::SetColAlignment(int col, int alignment) {
    if (col == -1) {
        // fill also sets the list's size to the column count. Values outside the nine named
        // alignments are accepted and act as general when drawn.
        colAlign_.fill(alignment, columnCount());
    } else {
        checkCol(col);
        colAlign_[col] = alignment;
    }
    viewport()->update();
}

int FlexGrid::CellLeft() const {
    // visualRect is relative to the viewport; adding the viewport's own position makes the result
    // relative to the grid widget.
    const QRect r = visualRect(model()->index(row_, col_));
    return pixelsToTwipsX(this, viewport()->geometry().left() + r.left());
}
int FlexGrid::CellTop() const {
    const QRect r = visualRect(model()->index(row_, col_));
    return pixelsToTwipsY(this, viewport()->geometry().top() + r.top());
}
int FlexGrid::CellWidth() const {
    return pixelsToTwipsX(this, visualRect(model()->index(row_, col_)).width());
}
int FlexGrid::CellHeight() const {
    return pixelsToTwipsY(this, visualRect(model()->index(row_, col_)).height());
}

// ---------------------------------------------------------------- colours

quint32 FlexGrid::CellBackColor() const {
    const QTableWidgetItem* it = item(row_, col_);
    const QVariant v = it ? it->data(BackOleRole) : QVariant();
    // Gives 0 for a cell without a colour of its own as well as for one set to black.
    return v.isValid() ? v.toUInt() : 0;
}

void FlexGrid::SetCellBackColor(quint32 color) {
    forFilledCells([&](QTableWidgetItem* it) { it->setData(BackOleRole, color); });
    viewport()->update();
}

void FlexGrid::SetCellForeColor(quint32 color) {
    forFilledCells([&](QTableWidgetItem* it) { it->setData(ForeOleRole, color); });
    viewport()->update();
}

void FlexGrid::SetBackColor(quint32 c) { backColor_ = c; viewport()->update(); }
void FlexGrid::SetForeColor(quint32 c) { foreColor_ = c; viewport()->update(); }
void FlexGrid::SetBackColorSel(quint32 c) { backColorSel_ = c; viewport()->update(); }
void FlexGrid::SetForeColorSel(quint32 c) { foreColorSel_ = c; viewport()->update(); }
void FlexGrid::SetGridColor(quint32 c) { gridColor_ = c; viewport()->update(); }
void FlexGrid::SetBackColorBkg(quint32 c) {
    backColorBkg_ = c;
    applyPalette();
}

void FlexGrid::applyPalette() {
    QPalette pal = viewport()->palette();
    // The area beyond the last row and column has no cell for the delegate to paint, so its colour
    // has to come from the viewport's palette.
    pal.setColor(QPalette::Base, colorFromOle(backColorBkg_));
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

QColor FlexGrid::gridLineColor() const { return colorFromOle(gridColor_); }

bool FlexGrid::CellReadOnlyLook(int r, int c) const {
    const QTableWidgetItem* it = item(r, c);
    return it && it->data(ReadOnlyRole).toBool();
}

void FlexGrid::SetCellReadOnlyLook(int r, int c, bool on) {
    // Cells outside the grid are passed over silently here, where the other cell setters raise an
    // error.
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) return;
    QTableWidgetItem* it = item(r, c);
    if (!it) {
        if (!on) return;
        it = new QTableWidgetItem;
        setItem(r, c, it);
    }
    // Only the look changes: SetText still writes to such a cell. Turning off a look that was
    // never on stores nothing.
    if (it->data(ReadOnlyRole).toBool() != on) it->setData(ReadOnlyRole, on);
}

// Settles the colours in this order: selection, read-only look, the cell's own colours, then the
// grid's fixed or ordinary ones. A fixed cell never shows as selected, even inside the block.
FlexGrid::CellLook FlexGrid::lookOf(int r, int c) const {
    CellLook look;
    look.fixed = r < fixedRows_ || c < fixedCols_;
    const QTableWidgetItem* it = item(r, c);
    const QVariant back = it ? it->data(BackOleRole) : QVariant();
    const QVariant fore = it ? it->data(ForeOleRole) : QVariant();
    const bool selected = !look.fixed && r >= qMin(row_, rowSel_) && r <= qMax(row_, rowSel_) &&
                          c >= qMin(col_, colSel_) && c <= qMax(col_, colSel_);
    if (selected) {
        look.back = colorFromOle(backColorSel_);
        look.fore = colorFromOle(foreColorSel_);
    } else if (it && it->data(ReadOnlyRole).toBool()) {
        look.back = colorFromOle(0x8000000Fu);  // the face colour of controls
        look.fore = colorFromOle(0x80000011u);  // grey text
    } else {
        // Tests for a stored value, not for a nonzero one, so that a cell set to black (0) is not
        // taken for one without a colour.
        look.back = colorFromOle(back.isValid() ? back.toUInt() : (look.fixed ? backColorFixed_ : backColor_));
        look.fore = colorFromOle(fore.isValid() ? fore.toUInt() : (look.fixed ? foreColorFixed_ : foreColor_));
    }
    look.alignment = colAlign_.value(c, flexAlignGeneral);
    return look;
}

// ---------------------------------------------------------------- the rest

void FlexGrid::Refresh() { viewport()->update(); }

// ---------------------------------------------------------------- events

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    int code = vbKeyCode(e);
    const int shift = vbShiftState(e->modifiers());
    if (code != 0) {
        // A handler may set the code to 0 to swallow the key; neither the move nor keyPress
        // follows then.
        Q_EMIT keyDown(code, shift);
        if (code == 0) return;
    }
    CursorAction action;
    bool navigate = true;
    switch (e->key()) {
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_Left: action = MoveLeft; break;
    case Qt::Key_Right: action = MoveRight; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home: action = MoveHome; break;
    case Qt::Key_End: action = MoveEnd; break;
    default: navigate = false; action = MoveHome; break;
    }
    if (navigate) {
        // Without a cell outside the fixed ones there is nowhere to go, and the key is used up
        // without effect.
        if (rowCount() > fixedRows_ && columnCount() > fixedCols_) {
            syncView();
            // moveCursor only works out the target; the move and its events are left to moveTo.
            const QModelIndex to = moveCursor(action, e->modifiers());
            // Qt knows nothing of fixed cells. With 1 fixed column, Home gives column 0, which is
            // raised to 1 here.
            if (to.isValid()) moveTo(qMax(to.row(), fixedRows_), qMax(to.column(), fixedCols_));
        }
        return;
    }
    int ascii = vbKeyAscii(e);
    if (ascii != 0) Q_EMIT keyPress(ascii);
}

void FlexGrid::keyReleaseEvent(QKeyEvent* e) {
    const int code = vbKeyCode(e);
    if (code != 0) Q_EMIT keyUp(code, vbShiftState(e->modifiers()));
}

namespace {
int vbButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}
}  // namespace

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // Raised before the current cell moves, so a handler still sees the old one. The cell under
    // the mouse is looked up afterwards, in the grid as the handler left it.
    Q_EMIT mouseDown(vbButton(e->button()), vbShiftState(e->modifiers()),
                     pixelsToTwipsX(this, pos.x() + viewport()->x()),
                     pixelsToTwipsY(this, pos.y() + viewport()->y()));
    pressedRow_ = pressedCol_ = -1;
    const QModelIndex idx = indexAt(pos);
    // A press on a fixed cell leaves pressedRow_ at -1, so it neither moves the current cell nor
    // starts a drag.
    if (e->button() == Qt::LeftButton && idx.isValid() && idx.row() >= fixedRows_ && idx.column() >= fixedCols_) {
        pressedRow_ = idx.row();
        pressedCol_ = idx.column();
        moveTo(idx.row(), idx.column());
    }
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton) || pressedRow_ < 0) return;
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid() || idx.row() < fixedRows_ || idx.column() < fixedCols_) return;
    // row_ and col_ stay as the anchor while the far corner follows the mouse. selChange comes
    // once per cell entered, not for every mouse movement.
    if (idx.row() != rowSel_ || idx.column() != colSel_) {
        rowSel_ = idx.row();
        colSel_ = idx.column();
        viewport()->update();
        Q_EMIT selChange();
    }
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    Q_EMIT mouseUp(vbButton(e->button()), vbShiftState(e->modifiers()),
                   pixelsToTwipsX(this, pos.x() + viewport()->x()),
                   pixelsToTwipsY(this, pos.y() + viewport()->y()));
    // Follows mouseUp, and only if the button is released inside the viewport; a release over a
    // fixed cell counts too.
    if (e->button() == Qt::LeftButton && viewport()->rect().contains(pos)) Q_EMIT click();
    pressedRow_ = pressedCol_ = -1;
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends the second press of a double click here and not to mousePressEvent, so it raises no
    // mouseDown.
    if (e->button() == Qt::LeftButton) Q_EMIT dblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
    QTableWidget::focusInEvent(e);
    // The base class may choose a current index of its own when it has none, so row_ and col_ are
    // applied again before gotFocus is raised.
    syncView();
    Q_EMIT gotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
    QTableWidget::focusOutEvent(e);
    Q_EMIT lostFocus();
}

}  // namespace platform
