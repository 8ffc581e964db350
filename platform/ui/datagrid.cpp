/*
 * Shows the model of an ADO data source in a table view and keeps the view's current row and the
 * source's current record in step. ShownModel lays the grid's captions and formats over the
 * source's model; CellDelegate paints the cells and hands typed text to commitEdit, which runs the
 * column events around the write. currentChanged moves the source and followSource moves the view;
 * following_, resetting_ and committing_ keep the two from answering each other. DataGridColumn is
 * a handle on the ColumnState kept for a column index.
 */
#include "platform/ui/datagrid.h"

#include "platform/ui/grid_common.h"
#include "platform/platform.h"
#include "runtime/format.h"
#include "runtime/functions.h"

#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace platform {

using runtime::Variant;

namespace {
// For misuse by the calling code, which gets the exception; failures of the recordset during user
// actions go through reportingErrors instead.
[[noreturn]] void raiseGrid(int number, const char* description) {
    throw runtime::RuntimeError(number, QString::fromLatin1(description));
}
}  // namespace

// ---------------------------------------------------------------- pieces of the grid

// What the grid shows of the data source's model: captions and number formats of the grid.
class DataGrid::ShownModel : public QIdentityProxyModel {
public:
    explicit ShownModel(DataGrid* grid) : QIdentityProxyModel(grid), grid_(grid) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.isValid()) {
            // Null while the model has a column the grid keeps no state for yet; the cell then
            // shows what the source's model gives. A format wins over the amount setting.
            const ColumnState* st = grid_->columnState(index.column());
            if (st && !st->format.isEmpty()) {
                const Variant v = grid_->sourceModel()->value(index.row(), index.column());
                try {
                    return runtime::Format(v, st->format);
                } catch (const std::exception&) {
                    // This runs while the view paints, and Qt does not let exceptions pass through
                    // its event handling: a value the format cannot take is shown plain.
                    return v.displayText();
                }
            }
            if (st && st->amount) {
                const Variant v = grid_->sourceModel()->value(index.row(), index.column());
                // Other types are left to the source's model, even in a column that shows amounts.
                if (v.type() == runtime::VarType::Double || v.type() == runtime::VarType::Single) {
                    try {
                        return runtime::CStr(Variant(runtime::CCur(v)));
                    } catch (const runtime::RuntimeError&) {  // beyond the range of money: as stored
                    }
                }
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const ColumnState* st = grid_->columnState(section);
            // captionSet, not an empty caption, decides: a caption set to "" gives a blank header,
            // one never set gives the header of the source's model.
            if (st && st->captionSet) return st->caption;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    // Captions live in the grid, so the source's model cannot report their change; without this
    // signal the header would keep the old text and size.
    void announceHeaders(int first, int last) { Q_EMIT headerDataChanged(Qt::Horizontal, first, last); }

private:
    DataGrid* grid_;
};

// Typed values go to the grid, which runs the column events and writes through the recordset.
//
// A cell of one line of text is painted here rather than by the style's item drawing, to the same
// pixels: the style lays the cell's text out five times over (its size for each of the check,
// icon, text and focus areas, its elision, its drawing), and that shaping was most of a grid's
// first paint. The text is shaped once; a cell the style would elide, or one with a check,
// icon, wrapped or edited text, goes to the style.
class DataGrid::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // paintOneLine returns false only before its first stroke, so the style never paints over
        // a half-drawn cell.
        if (!paintOneLine(painter, opt, style)) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

    // The model passed in is left alone: writing through it would go past the column events. An
    // editor that is no line edit writes nothing.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        grid_->commitEdit(index, line->text());
    }

private:
    // What the style draws for a cell without check or icon whose text fits on one line: the
    // item panel, the text in the text colour of the state, aligned in the cell less the focus
    // margins, and the focus frame. False, having drawn nothing, for any other cell.
    static bool paintOneLine(QPainter* painter, const QStyleOptionViewItem& opt, QStyle* style) {
        constexpr auto kStyleDrawn = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                                     QStyleOptionViewItem::WrapText;
        // Both kinds of line break are looked for, because the styled delegate turns the newlines
        // of a string into line separators when it makes the display text.
        if ((opt.features & kStyleDrawn) || (opt.state & QStyle::State_Editing) || opt.direction != Qt::LeftToRight ||
            !opt.showDecorationSelected || opt.decorationPosition != QStyleOptionViewItem::Left ||
            opt.text.contains(QChar::LineSeparator) || opt.text.contains(QLatin1Char('\n')))
            return false;
        const QWidget* widget = opt.widget;
        // With a focus margin of 2 pixels this is 3 on each side, and a cell 100 pixels wide
        // leaves 94 for its text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        QTextLayout layout(opt.text, opt.font);
        layout.setTextOption(textOption);
        // Kept past endLayout: the drawing uses the glyphs the layout shaped.
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(textRect.width());
            line.setPosition(QPointF(0, 0));
        }
        // A second line means a break the checks above did not find. With manual wrapping a long
        // text stays on one line, so its natural width is compared as well: 95 pixels of text in
        // 94 would be elided and goes to the style. An empty text passes, as its panel and focus
        // frame are still to be drawn.
        const bool oneLine = !layout.createLine().isValid();
        layout.endLayout();
        if (!opt.text.isEmpty() && (!line.isValid() || !oneLine || line.naturalTextWidth() > textRect.width())) return false;

        // From here on the cell counts as drawn and the result must be true. The clip and the pen
        // are undone by the restore at the end.
        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        if (!opt.text.isEmpty()) {
            // Disabled goes before inactive; a selected cell in a window that is not active takes
            // the inactive highlight colours.
            QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
            painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            const QRect placed =
                QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, layout.boundingRect().size().toSize(), textRect);
            // Only the height comes from `placed`: a text 14 pixels high centred in a cell of 20
            // starts 3 pixels down. The horizontal alignment was already done by the layout within
            // its line width, so the line starts at the left edge of the text area.
            layout.draw(painter, QPointF(textRect.x(), placed.top()));
        }
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies just the common part (state, rectangle, palette); the two options are of
            // different classes beyond it.
            focus.QStyleOption::operator=(opt);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
            // Some styles leave the focus frame out when the focus did not come by the keyboard;
            // this state makes them draw it.
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            focus.backgroundColor = opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
        return true;
    }

    DataGrid* grid_;
};

// A header that measures each section text once: the header asks the size of every section
// (the first and last hundred) each time a caption, the columns or the rows change, and each
// measure lays the text out. Only the text varies between our sections: the grid's models give
// a header its text and nothing else (no icon, font or size of its own), so nothing else is
// asked for each section. A new font or style measures again: both reach the header as an event,
// which is cheaper than comparing the font at every measure.
namespace {
// A measure kept by its key; past a thousand keys, the kept ones are let go together.
template <typename Key, typename Measure>
QSize keptMeasure(QHash<Key, QSize>& kept, const Key& key, const Measure& measure) {
    // The key must hold whatever the size depends on, apart from font and style, whose change
    // empties the hash through forget().
    const auto known = kept.constFind(key);
    if (known != kept.constEnd()) return *known;
    const QSize size = measure();
    if (kept.size() >= 1024) kept.clear();
    kept.insert(key, size);
    return size;
}

class MeasuredHeader : public QHeaderView {
public:
    MeasuredHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
        // QTableView switches these two on for the headers it makes itself. A header of our own
        // starts without them, and clicks on it would not select columns or rows.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        QAbstractItemModel* m = model();
        // The sort indicator takes room that the text does not tell of, so a header showing one is
        // measured each time.
        if (!m || isSortIndicatorShown()) return QHeaderView::sectionSizeFromContents(logicalIndex);
        // The text alone is the key: two columns with the same caption share one measure.
        const QString text = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        return keptMeasure(measured_, text, [&] { return QHeaderView::sectionSizeFromContents(logicalIndex); });
    }
    // The viewport hears of a new font before the header does, and the header measures its
    // sections again as soon as its viewport hears: forgotten at the first of the two.
    bool event(QEvent* e) override {
        forgetOn(e);
        return QHeaderView::event(e);
    }
    bool viewportEvent(QEvent* e) override {
        forgetOn(e);
        return QHeaderView::viewportEvent(e);
    }

    // Virtual so that a header with a second store of measures drops both at the same event.
    virtual void forget() { measured_.clear(); }

private:
    void forgetOn(const QEvent* e) {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) forget();
    }

    mutable QHash<QString, QSize> measured_;
};

// The row header: a numbered row's measure is kept by its number, without making its text. The
// header's size is measured over two hundred rows after each requery and each fetch.
class RowHeader : public MeasuredHeader {
public:
    explicit RowHeader(DataGrid* grid) : MeasuredHeader(Qt::Vertical, grid), grid_(grid) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        const dao::AdoTableModel* rows = grid_->sourceModel();
        // A row that is not headed by its number goes by its text, since its index would not tell
        // what it shows.
        if (!rows || isSortIndicatorShown() || !rows->headedByNumber(logicalIndex))
            return MeasuredHeader::sectionSizeFromContents(logicalIndex);
        return keptMeasure(numbered_, logicalIndex, [&] { return MeasuredHeader::sectionSizeFromContents(logicalIndex); });
    }
    void forget() override {
        // Both stores go together: a size kept by number was taken from the one kept by text, and
        // either left over would bring back the old font's size.
        numbered_.clear();
        MeasuredHeader::forget();
    }

private:
    const DataGrid* grid_;
    mutable QHash<int, QSize> numbered_;
};
}  // namespace

// The column header with the grid's caption in a strip above the column captions.
class DataGrid::CaptionHeader : public MeasuredHeader {
public:
    explicit CaptionHeader(QWidget* parent) : MeasuredHeader(Qt::Horizontal, parent) {}

    void setCaption(const QString& c) {
        caption_ = c;
        // Tells of the new size hint, but the view gives its header a height only in
        // updateGeometries, which DataGrid::SetCaption calls after this.
        updateGeometry();
        viewport()->update();
    }
    // With a font 16 pixels high the strip takes 22; without a caption it takes none, and the
    // header looks like a plain one.
    int captionHeight() const { return caption_.isEmpty() ? 0 : fontMetrics().height() + 6; }

    QSize sizeHint() const override {
        // The hint and the minimum grow by the same strip; otherwise the column captions, which
        // paintSection moves down by it, would lose their room.
        QSize s = MeasuredHeader::sizeHint();
        s.rheight() += captionHeight();
        return s;
    }
    QSize minimumSizeHint() const override {
        QSize s = MeasuredHeader::minimumSizeHint();
        s.rheight() += captionHeight();
        return s;
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override {
        QHeaderView::paintSection(p, rect.adjusted(0, captionHeight(), 0, 0), logicalIndex);
    }
    void paintEvent(QPaintEvent* e) override {
        // The sections come first and the strip goes over them. Its own painter is opened only
        // after the base class has finished painting on the viewport.
        QHeaderView::paintEvent(e);
        const int ch = captionHeight();
        if (ch == 0) return;
        QPainter p(viewport());
        const QRect strip(0, 0, viewport()->width(), ch);
        p.fillRect(strip, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(strip, Qt::AlignCenter, caption_);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(strip.bottomLeft(), strip.bottomRight());
    }

private:
    QString caption_;
};

// ---------------------------------------------------------------- DataGrid

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    header_ = new CaptionHeader(this);
    setHorizontalHeader(header_);
    setVerticalHeader(new RowHeader(this));
    shown_ = new ShownModel(this);
    // The view keeps this one model for good. SetDataSource only exchanges the model behind it, so
    // the selection model and the header's connections last.
    setModel(shown_);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Wrapped cells would also miss the one-line painting of CellDelegate.
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Resizing during a reset is not the user's doing and must not replace the widths kept in
        // the column states.
        if (resetting_ || !source_ || logical < 0 || logical >= int(columns_.size())) return;
        // Hiding a column resizes it to 0; taken as its width, that would make it come back with
        // no width.
        if (!columns_[size_t(logical)].visible) return;
        columns_[size_t(logical)].widthTwips = pixelsToTwipsX(this, size);
    });
}

DataGrid::~DataGrid() {
    // The handlers use members that are gone before QObject's own destructor would cut the
    // connections.
    for (const auto& c : links_) disconnect(c);
}

dao::AdoTableModel* DataGrid::sourceModel() const { return source_ ? source_->model() : nullptr; }

void DataGrid::SetDataSource(dao::AdoData* source) {
    for (const auto& c : links_) disconnect(c);
    links_.clear();
    source_ = source;
    // Captions, widths and formats belong to the former source and are not carried over to the new
    // one.
    columns_.clear();
    resetting_ = true;
    // Done before the connections below: Qt calls receivers in the order they were connected, so
    // the proxy has passed a reset on to the view by the time afterReset runs.
    shown_->setSourceModel(source ? source->model() : nullptr);
    if (source) {
        dao::AdoTableModel* m = source->model();
        // Set before connecting, so that what the model reports about this row does not reach the
        // grid's handlers.
        m->setNewRecordRow(allowAddNew_);
        links_ << connect(m, &dao::AdoTableModel::currentRowChanged, this, [this](int row) { followSource(row); });
        links_ << connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] { resetting_ = true; });
        links_ << connect(m, &QAbstractItemModel::modelReset, this, [this] { afterReset(); });
        links_ << connect(source, &dao::AdoData::recordChangeComplete, this, [this] { Q_EMIT change(); });
        // The source can go first. Dropping the pointer and the states makes later calls act as on
        // a grid without a source.
        links_ << connect(source, &QObject::destroyed, this, [this] {
            source_ = nullptr;
            columns_.clear();
            links_.clear();
        });
        columns_.resize(size_t(m->columnCount()));
    }
    resetting_ = false;
    // Called with resetting_ off, unlike in afterReset, so taking up the first current cell also
    // raises rowColChange.
    if (source) followSource(source->currentRow());
}

void DataGrid::afterReset() {
    dao::AdoTableModel* m = sourceModel();
    if (!m) {
        resetting_ = false;
        return;
    }
    // A rebinding brings other columns, which start with default states. A mere requery keeps
    // captions, widths and formats.
    if (m->rebinding()) columns_.assign(size_t(m->columnCount()), ColumnState());
    else columns_.resize(size_t(m->columnCount()));
    applyColumnStates();
    // resetting_ is still on: the view takes the source's row without raising rowColChange, and
    // listeners hear change and dataBound once all is in place.
    followSource(source_->currentRow());
    resetting_ = false;
    Q_EMIT change();
    Q_EMIT dataBound();
}

void DataGrid::applyColumnStates() {
    for (int i = 0; i < int(columns_.size()); ++i) {
        const ColumnState& st = columns_[size_t(i)];
        setColumnHidden(i, !st.visible);
        // A negative width means that none was set, and the column keeps the width the view gave
        // it.
        if (st.widthTwips >= 0) setColumnWidth(i, twipsToPixelsX(this, st.widthTwips));
    }
}

void DataGrid::followSource(int row) {
    if (!source_) return;
    if (committing_) {
        // The view is closing an editor: move once it is done.
        if (!followQueued_) {
            followQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    followQueued_ = false;
                    // The source may have been taken away between queueing and running.
                    if (source_) followSource(source_->currentRow());
                },
                Qt::QueuedConnection);
        }
        return;
    }
    const QModelIndex cur = currentIndex();
    const int cols = shown_->columnCount();
    if (cols == 0) return;
    if (row < 0) {
        // The source has no current record, so the view gives up its current cell. A cell on the
        // new-record row stays: it stands for no record yet.
        if (cur.isValid() && !sourceModel()->isNewRecordRow(cur.row())) {
            following_ = true;
            selectionModel()->clearCurrentIndex();
            selectionModel()->clearSelection();
            following_ = false;
        }
        return;
    }
    if (cur.isValid() && cur.row() == row) return;
    // Keeps the column the user was in, clamped to those there are: a last column of 7 in a grid
    // of 5 gives 4.
    const int col = cur.isValid() ? cur.column() : qBound(0, lastCol_, cols - 1);
    // Tells currentChanged that this move came from the source and must not be sent back to it.
    following_ = true;
    setCurrentIndex(shown_->index(row, col));
    following_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!source_ || resetting_) {
        if (current.isValid()) lastCol_ = current.column();
        return;
    }
    dao::AdoTableModel* m = sourceModel();
    // A step from column 1 to column 3 of the same row is no row move; going from no cell to any
    // cell is one.
    const bool rowMoved = current.isValid() && !(previous.isValid() && previous.row() == current.row());
    if (!following_ && rowMoved && !m->isNewRecordRow(current.row())) {
        // If the source reports this move in turn, followSource finds the view already on the row
        // and stops. The new-record row is not sent, since there is no record to move to.
        reportingErrors([&] { source_->moveToRow(current.row()); });
    }
    if (current == previous) return;
    const Variant lastBookmark = previous.isValid() ? bookmarkOfRow(previous.row()) : Variant::null();
    const int lastCol = previous.isValid() ? previous.column() : lastCol_;
    if (current.isValid()) lastCol_ = current.column();
    // Raised after the source has moved, so a handler reads the new record and gets the old place
    // as bookmark and column.
    if (current.isValid()) Q_EMIT rowColChange(lastBookmark, lastCol);
}

bool DataGrid::focusNextPrevChild(bool next) {
    // The table view takes Tab as a step to the next cell. A hidden grid passes the focus on along
    // the widgets instead of holding it.
    if (isHidden()) return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!source_ || !index.isValid()) return false;
    const bool newRow = sourceModel()->isNewRecordRow(index.row());
    // The two permissions do not mix: with adding allowed and updating not, only the new-record
    // row opens an editor.
    if (newRow ? !allowAddNew_ : !allowUpdate_) return false;
    if (!(index.flags() & Qt::ItemIsEditable)) return false;
    return QTableView::edit(index, trigger, event);
}

void DataGrid::commitEdit(const QModelIndex& index, const QString& text) {
    // A handler that sets Text, or closes the editor, while an update is running comes back here
    // and must not start a second one.
    if (committing_ || !source_ || !index.isValid()) return;
    dao::AdoTableModel* m = sourceModel();
    const int row = index.row(), col = index.column();
    const Variant old = m->value(row, col);
    // Compared with the stored value's text, not with the formatted one on screen. On the
    // new-record row even an unchanged text is written.
    if (!m->isNewRecordRow(row) && text == old.displayText()) return;  // nothing typed
    committing_ = true;
    // Clears both flags on every way out, also when a handler throws; a committing_ left on would
    // stop all further edits.
    struct Done {
        DataGrid* g;
        ~Done() {
            g->committing_ = false;
            g->hasPending_ = false;
        }
    } done{this};
    // While beforeColUpdate runs, Text gives the typed text and `old` the stored value. The
    // pending text ends before the write, so later readers get what the model holds.
    pendingText_ = text;
    hasPending_ = true;
    bool cancel = false;
    Q_EMIT beforeColUpdate(col, old, cancel);
    hasPending_ = false;
    if (cancel) {
        viewport()->update();
        return;
    }
    // A failed write has been reported by now, and the events that follow a successful update are
    // left out.
    if (!reportingErrors([&] { m->writeValue(row, col, Variant(text)); })) return;
    Q_EMIT afterColUpdate(col);
    Q_EMIT change();
}

void DataGrid::reportError(int number, const QString& description) {
    // A handler sets this to keep the message box away; with nobody connected it stays false and
    // the user sees the description.
    bool handled = false;
    Q_EMIT error(number, description, handled);
    if (!handled) platform::MsgBox(description, vbExclamation);
}

bool DataGrid::reportingErrors(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const runtime::NumberedError& e) {
        reportError(e.number(), e.description());
    }
    return false;
}

void DataGrid::keyPressEvent(QKeyEvent* e) {
    int code = vbKeyCode(e);
    if (code != 0) {
        // The handler can change the code through the argument: 0 swallows the key, and neither
        // the deletion nor the view's own handling sees it.
        Q_EMIT keyDown(code, vbShiftState(e->modifiers()));
        if (code == 0) return;
    }
    if (e->key() == Qt::Key_Delete && state() != EditingState) {
        const QModelIndex cur = currentIndex();
        // Delete removes a record only when its whole row is selected. With single cells selected,
        // or on the new-record row, the key goes on as an ordinary one.
        if (allowDelete_ && source_ && cur.isValid() && !sourceModel()->isNewRecordRow(cur.row()) &&
            selectionModel()->isRowSelected(cur.row(), QModelIndex())) {
            deleteCurrentRecord();
            return;
        }
    }
    // Keys that arrive while an editor is open raise no keyPress here. Otherwise a handler can
    // swallow the character by setting it to 0, before the view opens an editor with it.
    if (state() != EditingState) {
        int ascii = vbKeyAscii(e);
        if (ascii != 0) {
            Q_EMIT keyPress(ascii);
            if (ascii == 0) return;
        }
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::deleteCurrentRecord() {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) return;
    bool cancel = false;
    Q_EMIT beforeDelete(cancel);
    if (cancel) return;
    if (!reportingErrors([&] {
            // Delete works on the recordset's current record, so that must first be the row the
            // user sees as current.
            source_->moveToRow(cur.row());
            source_->Recordset()->Delete();
        }))
        return;
    Q_EMIT afterDelete();
}

// ---------------------------------------------------------------- permissions

void DataGrid::SetAllowAddNew(bool on) {
    allowAddNew_ = on;
    // Only the model shown now is told; SetDataSource passes the setting to a later one.
    if (source_) sourceModel()->setNewRecordRow(on);
}

void DataGrid::SetAllowUpdate(bool on) { allowUpdate_ = on; }

// ---------------------------------------------------------------- current cell

int DataGrid::Row() const {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) return -1;
    // Counted from the top row in view: with row 40 at the top, current row 43 gives 3, and a
    // current row scrolled off above gives a negative number. rowAt gives -1 when there are no
    // rows, hence the 0.
    return cur.row() - qMax(0, rowAt(0));
}

void DataGrid::SetRow(int row) {
    // The reverse of Row: 3 with row 40 at the top means row 43. Setting the current cell runs
    // currentChanged, which moves the source along.
    const int abs = qMax(0, rowAt(0)) + row;
    if (row < 0 || abs >= shown_->rowCount()) raiseGrid(380, "Invalid property value");
    const QModelIndex cur = currentIndex();
    const int col = cur.isValid() ? cur.column() : qBound(0, lastCol_, qMax(0, shown_->columnCount() - 1));
    setCurrentIndex(shown_->index(abs, col));
}

int DataGrid::Col() const {
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.column() : lastCol_;
}

void DataGrid::SetCol(int col) {
    if (col < 0 || col >= shown_->columnCount()) raiseGrid(380, "Invalid property value");
    const QModelIndex cur = currentIndex();
    if (cur.isValid()) setCurrentIndex(shown_->index(cur.row(), col));
    else lastCol_ = col;
}

int DataGrid::VisibleRows() const {
    const int rows = shown_->rowCount();
    if (rows == 0) return 0;
    const int top = qMax(0, rowAt(0));
    int bottom = rowAt(viewport()->height() - 1);
    // The rows end above the lower edge, so the last one is the bottom. With rows 10 to 24 in view
    // the result is 15, a partly shown last row included.
    if (bottom < 0) bottom = rows - 1;
    return bottom - top + 1;
}

Variant DataGrid::bookmarkOfRow(int row) const {
    const dao::AdoTableModel* m = sourceModel();
    // Also takes the row -1 of an invalid index, which Bookmark passes on when there is no current
    // cell.
    if (!m || row < 0 || row >= m->fetchedRows()) return Variant::null();
    // The bookmark is the row counted from 1, as a Double: row 0 gives 1.
    return Variant(double(row + 1));
}

Variant DataGrid::Bookmark() const { return bookmarkOfRow(currentIndex().row()); }

void DataGrid::SetBookmark(const Variant& bookmark) {
    if (!source_) raiseGrid(91, "Object variable or With block variable not set");
    // Moves the recordset, not the view, which follows when the model reports its new row. An
    // error here reaches the caller rather than the error event.
    source_->Recordset()->SetBookmark(bookmark);
}

QString DataGrid::Text() const {
    if (hasPending_) return pendingText_;
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? shownText(cur.row(), cur.column()) : QString();
}

void DataGrid::SetText(const QString& text) {
    const QModelIndex cur = currentIndex();
    // Takes the same way as typing, with the update events and the error report; without a current
    // cell nothing happens.
    if (cur.isValid()) commitEdit(cur, text);
}

QString DataGrid::shownText(int row, int column) const {
    return shown_->data(shown_->index(row, column), Qt::DisplayRole).toString();
}

// ---------------------------------------------------------------- columns

int DataGrid::ColumnCount() const { return int(columns_.size()); }

void DataGrid::checkColumn(int index) const {
    if (index < 0 || index >= int(columns_.size())) raiseGrid(9, "Subscript out of range");
}

DataGrid::ColumnState& DataGrid::stateOf(int index) {
    // Raises for a bad index, where columnState returns null: calling code should hear of it,
    // painting must go on. The reference lasts only until the columns are set up again.
    checkColumn(index);
    return columns_[size_t(index)];
}

const DataGrid::ColumnState* DataGrid::columnState(int index) const {
    if (index < 0 || index >= int(columns_.size())) return nullptr;
    return &columns_[size_t(index)];
}

DataGridColumn DataGrid::Columns(int index) {
    checkColumn(index);
    // The handle holds the index, not the state, and checks it at each use. Kept over a rebinding,
    // it means whatever column then has that index.
    return DataGridColumn(this, index);
}

DataGridColumn DataGrid::Columns(const QString& name) {
    dao::AdoTableModel* m = sourceModel();
    // Field names go first and ignore case; captions count only if no field fits, and must match
    // exactly.
    for (int i = 0; m && i < int(columns_.size()); ++i)
        if (m->fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return DataGridColumn(this, i);
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[size_t(i)].captionSet && columns_[size_t(i)].caption == name) return DataGridColumn(this, i);
    raiseGrid(9, "Subscript out of range");
}

QString DataGridColumn::DataField() const {
    grid_->checkColumn(index_);
    // A valid index implies a source, since there are no column states without one.
    return grid_->sourceModel()->fieldName(index_);
}

QString DataGridColumn::Caption() const {
    const DataGrid::ColumnState& st = grid_->stateOf(index_);
    return st.captionSet ? st.caption : DataField();
}

void DataGridColumn::SetCaption(const QString& caption) {
    DataGrid::ColumnState& st = grid_->stateOf(index_);
    // Captions are set again at each requery: an unchanged one costs the header nothing.
    if (st.captionSet && st.caption == caption) return;
    st.caption = caption;
    st.captionSet = true;
    if (grid_->columnChanges_ == 0) {
        grid_->shown_->announceHeaders(index_, index_);
        return;
    }
    // Inside a ColumnChanges scope only the range is widened: captions set on columns 2 and 7
    // become one announcement for 2 to 7.
    grid_->captionsFrom_ = std::min(grid_->captionsFrom_, index_);
    grid_->captionsTo_ = std::max(grid_->captionsTo_, index_);
}

DataGrid::ColumnChanges::ColumnChanges(DataGrid& grid) : grid_(grid) { ++grid_.columnChanges_; }

DataGrid::ColumnChanges::~ColumnChanges() {
    // Only the outermost scope announces, and only if a caption changed: -1 marks an empty range.
    if (--grid_.columnChanges_ > 0 || grid_.captionsTo_ < 0) return;
    // The columns may have become fewer within the scope: a range up to 7 in a grid of 5 columns
    // ends at 4.
    const int from = grid_.captionsFrom_, to = std::min(grid_.captionsTo_, grid_.ColumnCount() - 1);
    grid_.captionsFrom_ = INT_MAX;
    grid_.captionsTo_ = -1;
    if (from <= to) grid_.shown_->announceHeaders(from, to);
}

bool DataGridColumn::Visible() const { return grid_->stateOf(index_).visible; }

void DataGridColumn::SetVisible(bool visible) {
    DataGrid::ColumnState& st = grid_->stateOf(index_);
    // Set before hiding: the handler of sectionResized goes by this flag to ignore the size 0 of a
    // hidden column.
    st.visible = visible;
    grid_->setColumnHidden(index_, !visible);
    if (visible && st.widthTwips >= 0) grid_->setColumnWidth(index_, twipsToPixelsX(grid_, st.widthTwips));
}

QString DataGridColumn::NumberFormat() const { return grid_->stateOf(index_).format; }

void DataGridColumn::SetNumberFormat(const QString& pattern) {
    grid_->stateOf(index_).format = pattern;
    // Nothing stored changes, as the text is formatted at each painting; a repaint is enough.
    grid_->viewport()->update();
}

void DataGridColumn::SetShowsAmount(bool on) {
    grid_->stateOf(index_).amount = on;
    grid_->viewport()->update();
}

int DataGridColumn::Width() const {
    const DataGrid::ColumnState& st = grid_->stateOf(index_);
    const int px = grid_->columnWidth(index_);
    // Gives back the twips as they were set while they still come to the pixels on screen, so that
    // reading and setting again does not drift by rounding. A hidden column has no pixels to
    // compare.
    if (st.widthTwips >= 0 && (!st.visible || twipsToPixelsX(grid_, st.widthTwips) == px)) return st.widthTwips;
    return pixelsToTwipsX(grid_, px);
}

void DataGridColumn::SetWidth(int twips) {
    DataGrid::ColumnState& st = grid_->stateOf(index_);
    // A negative number in the state would mean that no width was set.
    if (twips < 0) twips = 0;
    grid_->setColumnWidth(index_, twipsToPixelsX(grid_, twips));
    // After the resizing, whose signal stores a width worked out from whole pixels. At 15 twips to
    // the pixel, 1000 twips are no whole number of pixels, and the value asked for would be lost.
    st.widthTwips = twips;
}

QString DataGridColumn::Text() const {
    grid_->checkColumn(index_);
    const QModelIndex cur = grid_->currentIndex();
    // Only the current column has a pending text; the others show what is stored, also during
    // beforeColUpdate.
    if (grid_->hasPending_ && cur.isValid() && cur.column() == index_) return grid_->pendingText_;
    return cur.isValid() ? grid_->shownText(cur.row(), index_) : QString();
}

Variant DataGridColumn::Value() const {
    grid_->checkColumn(index_);
    const QModelIndex cur = grid_->currentIndex();
    // The value as the source holds it, without the column's format.
    return cur.isValid() ? grid_->sourceModel()->value(cur.row(), index_) : Variant();
}

// ---------------------------------------------------------------- the rest

void DataGrid::SetCaption(const QString& caption) {
    caption_ = caption;
    header_->setCaption(caption);
    // The strip changes the header's height; the view has to lay out header and cells again to
    // give it room.
    updateGeometries();
}

void DataGrid::Refresh() {
    // With the cache dropped, the repaint asks the model for its values afresh.
    if (dao::AdoTableModel* m = sourceModel()) m->dropCache();
    viewport()->update();
}

}  // namespace platform
