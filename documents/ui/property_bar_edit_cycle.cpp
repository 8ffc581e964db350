/*
 * Runs the editing of the property bar's rows, one value at a time: a click or key on the grid
 * opens one of four editors over the value cell, and leaving it writes the value, has it checked
 * and moves on. XuanChu or openUnitList records the editor kind and the old value in edit_ and
 * sets the grid's tag to "Open". FanHui, reached from focus, cell and key events alike, commits
 * under that tag. Flags tell changes made by code from the user's own, and keep a check's message
 * on the message line during the move that follows a commit.
 */
#include "documents/ui/property_bar_edit_cycle.h"

#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "data/unhandled_error.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "documents/field_check_dispatch.h"
#include "documents/list_sources.h"
#include "documents/ui/property_bar_layout.h"
#include "documents/ui/property_editors.h"
#include "platform/platform.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/grid_common.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/catalogue.h"
#include "schema/field_codes.h"
#include "workspace/main_window_view.h"
#include "workspace/property_table.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace biz {

namespace {

using runtime::Trim;

const QString kOpen = QStringLiteral("Open");

QDate today() { return runtime::dateFromSerial(runtime::Date().toDate()); }
QTime timeNow() { return runtime::timeFromSerial(runtime::Time().toDate()); }

}  // namespace

// rows_ is taken from state_, so state_ must be initialised before it. The four editors are
// children of editorParent, which destroys them with itself. They start hidden, since a hidden
// editor tells FanHui that there is nothing to commit.
PropertyBarEditCycle::PropertyBarEditCycle(DocumentSession& session, QWidget& pane, platform::FlexGrid& grid,
                                           QWidget& editorParent, const std::array<QPushButton*, 2>& buttons)
    : QObject(),
      session_(session),
      state_(session.workspace().propertyBar()),
      rows_(state_.values()),
      pane_(pane),
      grid_(grid),
      buttons_(buttons) {
    textEditor_ = new TextEditor(&editorParent);
    list_ = new ListEditor(&editorParent);
    datePicker_ = new DateEditor(&editorParent);
    timePicker_ = new TimeEditor(&editorParent);
    for (QWidget* editor : {static_cast<QWidget*>(textEditor_), static_cast<QWidget*>(list_),
                            static_cast<QWidget*>(datePicker_), static_cast<QWidget*>(timePicker_)})
        editor->hide();
}

QString PropertyBarEditCycle::CheckAccess::editorText() const {
    return cycle_.edit_.kind == 2 ? cycle_.list_->Text() : cycle_.textEditor_->text();
}
bool PropertyBarEditCycle::CheckAccess::listHasItems() const { return cycle_.list_->ListCount() > 0; }
bool PropertyBarEditCycle::CheckAccess::listOffers(const QString& value) const { return cycle_.list_->offers(value); }
void PropertyBarEditCycle::CheckAccess::focusGrid() { cycle_.grid_.setFocus(Qt::OtherFocusReason); }

void PropertyBarEditCycle::connectEvents() {
    // One row per control event: the control, its event, the cycle's handler. The events that code
    // can cause as well (a row or cell set, a text set) end the program on an error of theirs even
    // when the code that caused them would have passed over its own errors (endingOnError); those
    // that only the user causes reach the application's one handler.
    QAbstractItemModel* rows = grid_.model();
    connect(rows, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex&) {
        // Column 0 holds the captions, and the read-only test goes by them; a value written in
        // column 1 needs no new pass.
        if (from.column() == 0) rowsChanged();
    });
    connect(rows, &QAbstractItemModel::rowsInserted, this, &PropertyBarEditCycle::rowsChanged);
    connect(rows, &QAbstractItemModel::modelReset, this, &PropertyBarEditCycle::rowsChanged);

    connect(&grid_, &platform::FlexGrid::click, this, &PropertyBarEditCycle::MSFlexGrid1_Click);
    connect(&grid_, &platform::FlexGrid::keyPress, this, &PropertyBarEditCycle::gridKeyPress);
    // 13 stands for opening without a typed character: placeEditor takes keys from 0 to 32 as no
    // text and loads the row's value instead.
    connect(&grid_, &platform::FlexGrid::mouseUp, this, [this] { edit_.key = 13; });
    connect(&grid_, &platform::FlexGrid::selChange, this, endingOnError([this] { gridSelChange(); }));
    connect(&grid_, &platform::FlexGrid::gotFocus, this, &PropertyBarEditCycle::gridGotFocus);
    connect(&grid_, &platform::FlexGrid::leaveCell, this, endingOnError([this] { gridLeaveCell(); }));

    connect(textEditor_->events(), &EditorEvents::keyPress, this, &PropertyBarEditCycle::textEditorKeyPress);
    connect(textEditor_->events(), &EditorEvents::keyDown, this, &PropertyBarEditCycle::textEditorKeyDown);
    connect(textEditor_->events(), &EditorEvents::lostFocus, this, &PropertyBarEditCycle::textEditorLeft);

    connect(list_->events(), &EditorEvents::keyDown, this, &PropertyBarEditCycle::comboKeyDown);
    connect(list_->events(), &EditorEvents::keyPress, this, &PropertyBarEditCycle::comboKeyPress);
    connect(list_->events(), &EditorEvents::dblClick, this, &PropertyBarEditCycle::listEditorLeft);
    connect(list_->events(), &EditorEvents::lostFocus, this, &PropertyBarEditCycle::listEditorLeft);

    // Opening sets the date with pickersByCode_ on, so pickerChanged writes nothing; the value
    // reaches the row here, as the picker takes the focus. A row that was empty thus gets today's
    // date at once.
    connect(datePicker_->events(), &EditorEvents::gotFocus, this, [this] { showValueInCell(datePicker_->valueText()); });
    connect(datePicker_, &QDateEdit::dateChanged, this, &PropertyBarEditCycle::pickerChanged);
    connect(datePicker_->events(), &EditorEvents::keyDown, this, &PropertyBarEditCycle::datePickerKeyDown);
    connect(datePicker_->events(), &EditorEvents::lostFocus, this, &PropertyBarEditCycle::datePickerLeft);

    connect(timePicker_, &QTimeEdit::timeChanged, this, &PropertyBarEditCycle::pickerChanged);
    connect(timePicker_->events(), &EditorEvents::keyDown, this, &PropertyBarEditCycle::timePickerKeyDown);
}

// The rows' captions change when a task fills the bar: their look follows once the filling is over.
void PropertyBarEditCycle::rowsChanged() {
    // A hundred caption changes in one go leave one timer: the first sets the flag and the others
    // return here.
    if (readOnlyLookPending_) return;
    readOnlyLookPending_ = true;
    QTimer::singleShot(0, this, [this] { markReadOnlyRows(); });
}

void PropertyBarEditCycle::textEditorKeyPress(int& ascii) {
    if (edit_.kind == 1 && ascii == 13) ascii = 0;
}

void PropertyBarEditCycle::textEditorKeyDown(int& code, int shift) { editorKeys(textEditor_, code, shift); }

void PropertyBarEditCycle::textEditorLeft() {
    // The commit comes before the hiding, because FanHui returns without writing when the editor
    // is already hidden.
    FanHui();
    textEditor_->hide();
}

void PropertyBarEditCycle::listEditorLeft() {
    FanHui();
    list_->hide();
}

// The current cell follows an open picker, unless the bar itself set the picker's value.
void PropertyBarEditCycle::pickerChanged() {
    if (pickersByCode_) return;
    // sender() is valid only in a call made by a signal. Called directly, outside any signal, this
    // would take the branch of the time picker.
    if (sender() == datePicker_) showValueInCell(datePicker_->valueText());
    else showValueInCell(timePicker_->valueText());
}

// Leaving the picker keeps a typed date that exists; one that does not leaves the old date.
void PropertyBarEditCycle::datePickerLeft() {
    datePicker_->acceptTyped();
    datePicker_->hide();
}

// ---------------------------------------------------------------- message line

void PropertyBarEditCycle::currentTaskKeyMessage() { state_.setMessage(QStringLiteral("当前单据号: ") + Trim(session_.workspace().currentTaskKey())); }

QString PropertyBarEditCycle::gridTag() const { return grid_.Tag(); }

void PropertyBarEditCycle::setPickersToNow() {
    // A picker being worked in keeps the user's value: the layout that follows commits it.
    const QScopedValueRollback<bool> byCode(pickersByCode_, true);
    if (datePicker_->isHidden()) datePicker_->setDate(today());
    if (timePicker_->isHidden()) timePicker_->setTime(timeNow());
}

// ---------------------------------------------------------------- grid events

void PropertyBarEditCycle::gridKeyPress(int& keyAscii) {
    // A key on a row that cannot be edited does nothing: it is not handed on to the next row.
    if (rowIsReadOnly(grid_.Row())) {
        keyAscii = 0;
        return;
    }
    // Characters above 32767 turn negative here, and placeEditor turns them back: 35746 is stored
    // as -29790, and char16_t(-29790) is 35746 again. That is why it counts a negative key as
    // typed.
    edit_.key = qint16(keyAscii);
    state_.setMessage(QString());
    if (grid_.Col() != 0) MSFlexGrid1_Click();
    else grid_.SetCol(1);
}

void PropertyBarEditCycle::gridSelChange() {
    // The move that ends a commit would otherwise hide the reason the check just gave for a
    // refusal; the user's own moves bring the document number back.
    if (session_.workspace().currentKind().is(TaskKindId::CounterRetail) && !keepCheckMessage_) currentTaskKeyMessage();
    FanHui();
}

void PropertyBarEditCycle::gridGotFocus() {
    if (session_.workspace().mainWindowView().windowEnabled()) FanHui();
}

void PropertyBarEditCycle::gridLeaveCell() {
    if (!datePicker_->isHidden()) datePicker_->hide();
    if (!session_.workspace().currentKind().is(TaskKindId::None)) {
        FanHui();
        edit_.dropDownOpened = 0;
    }
}

void PropertyBarEditCycle::showValueInCell(const QString& text) {
    // Writes to the cell the grid stands on at this moment, so a caller must come before any
    // change of row. Columns 0 and 1 are the caption and the value; a grid row beyond the stored
    // rows is ignored.
    if (grid_.Row() < rows_.rowCount() && grid_.Col() < 2) rows_.setText(grid_.Row(), grid_.Col(), text);
}

// ---------------------------------------------------------------- click rules

void PropertyBarEditCycle::passOver() {
    if (grid_.Row() + 1 < grid_.Rows()) grid_.SetRow(grid_.Row() + 1);
}

// Asks the same rules as MSFlexGrid1_Click without acting on them, so that the look of a row
// agrees with what a click does. The rule to open an editor is not enough by itself: the layout
// must also describe the row with a kind from 1 to 4. Kind 3 makes it editable; kind 0, or no
// entry, makes it read-only. Rows outside the grid and rows without a caption do not count as
// read-only.
bool PropertyBarEditCycle::rowIsReadOnly(int row) const {
    if (row < 0 || row >= grid_.Rows()) return false;
    QString caption = Trim(rows_.captionAt(row));
    if (caption.isEmpty()) return false;
    QString code;
    LookupFieldPair(session_.data(), caption, code);
    switch (valueClickRule(session_.workspace().currentKind(), code)) {
    case ValueClick::Nothing:
    case ValueClick::PassOver:
        return true;
    case ValueClick::OpenEditor: {
        const PropertyLayoutEntry entry = propertyLayoutEntry(session_.data(), session_.workspace().currentTaskKey(), caption);
        return !entry.found || entry.editorKind < 1 || entry.editorKind > 4;
    }
    default:
        return false;
    }
}

// A code may stand in several tables, and the value must fit in each, so the smallest size wins:
// sizes 50 and 20 give 20. Fields that are not text or have no size are skipped, and 0 means that
// no limit was found. Answers, 0 included, are kept in a static table until the program ends,
// under the trimmed upper-case code, so a later change of the schema would not be seen.
int PropertyBarEditCycle::valueSizeLimit(const QString& fieldCode) {
    static QHash<QString, int> limits;
    const QString code = fieldCode.trimmed().toUpper();
    if (code.isEmpty()) return 0;
    const auto known = limits.constFind(code);
    if (known != limits.constEnd()) return *known;
    int limit = 0;
    for (const QString& table : schema::businessTableNames()) {
        const schema::FieldRow* f = schema::findField(table, code);
        if (!f || f->type != dao::dbText || f->size <= 0) continue;
        if (limit == 0 || f->size < limit) limit = f->size;
    }
    limits.insert(code, limit);
    return limit;
}

void PropertyBarEditCycle::markReadOnlyRows() {
    readOnlyLookPending_ = false;
    ignoringErrors([&] {
        for (int row = 0; row < grid_.Rows(); ++row) grid_.SetCellReadOnlyLook(row, 1, rowIsReadOnly(row));
    });
}

void PropertyBarEditCycle::MSFlexGrid1_Click() {
    if (grid_.Col() != 1) return;
    QString caption = Trim(rows_.captionAt(grid_.Row()));
    QString code;
    LookupFieldPair(session_.data(), caption, code);
    const TaskKind& kind = session_.workspace().currentKind();
    switch (valueClickRule(kind, code)) {
    case ValueClick::Nothing:
        return;
    case ValueClick::PassOver:
        passOver();
        return;
    case ValueClick::OpenEditor:
        XuanChu();
        return;
    case ValueClick::UnitList:
        openUnitList();
        return;
    case ValueClick::GoodsUnitsDialog: {
        const QString goodsCode = rows_.lastValue(FieldCaption(session_.data(), field::goodsCode));
        const QString goodsName = rows_.lastValue(FieldCaption(session_.data(), field::goodsName));
        if (!Trim(goodsCode).isEmpty() && !Trim(goodsName).isEmpty()) {
            session_.propertyBarNeighbours().showGoodsUnitsDialog();
        } else {
            platform::Beep();
            state_.setMessage(QStringLiteral("商品编号、名称没有填写，不能编辑计量规格。"));
        }
        return;
    }
    case ValueClick::AccountTree:
        passOver();
        session_.propertyBarNeighbours().showAccountTree();
        if (kind.is(TaskKindId::AccountBooks)) {
            // Account number and account name are passed together. With the number in row 4 and
            // the name in row 5, a click on row 4 passes to 5, finds the name there and goes on to
            // 6; a click on row 5 passes to 6 and stays.
            const QString now = rows_.captionAt(grid_.Row());
            if (now == FieldCaption(session_.data(), field::accountNumber) || now == FieldCaption(session_.data(), field::accountName))
                passOver();
        }
        return;
    }
}

void PropertyBarEditCycle::openUnitList() {
    QString caption, code = field::goodsCode;
    LookupFieldPair(session_.data(), caption, code);
    const QString goodsCode = rows_.lastValue(caption);
    const QStringList units = GoodsUnitNames(session_.data(), goodsCode);
    list_->Clear();
    if (!units.isEmpty()) {
        list_->SetItems(units);
        list_->SetText(list_->List(0));
    }
    const QString cell = rows_.valueAt(grid_.Row());
    if (!cell.isEmpty()) list_->SetText(cell);
    edit_.oldValue = list_->Text();
    edit_.kind = 2;
    placeEditor(list_, edit_.key);
    grid_.SetTag(kOpen);
}

// ---------------------------------------------------------------- opening an editor

void PropertyBarEditCycle::XuanChu() {
    // Set before the kind is known: for a row without an editor, the move to the next row raises
    // FanHui, which clears the tag and returns at kind 0.
    grid_.SetTag(kOpen);
    const int row = grid_.Row();
    edit_.oldValue = Trim(rows_.valueAt(row));
    const QString caption = Trim(rows_.captionAt(row));
    // A row the layout table does not describe is read-only.
    const PropertyLayoutEntry entry = propertyLayoutEntry(session_.data(), session_.workspace().currentTaskKey(), caption);
    edit_.kind = entry.found ? entry.editorKind : 0;

    if (edit_.kind == 2) {
        const QStringList values = ListSourceValues(session_.data(), session_.workspace().currentKind(), session_.workspace().currentTaskKey(), caption, entry, [this] {
            return rows_.lastValue(QStringLiteral("商品编号"));
        });
        list_->Clear();
        list_->SetItems(values);
    }

    const QString cell = rows_.valueAt(row);
    switch (edit_.kind) {
    case 0:
        if (pane_.isVisible() && row + 1 < grid_.Rows()) grid_.SetRow(row + 1);
        break;
    case 1:
        // Replaces the trimmed value taken above, so that the check is handed the cell's text with
        // its spaces as the old value.
        edit_.oldValue = cell;
        placeEditor(textEditor_, edit_.key);
        break;
    case 2:
        if (!cell.isEmpty()) list_->SetText(cell);
        edit_.oldValue = list_->Text();
        placeEditor(list_, edit_.key);
        break;
    case 3: {
        const QDate d = Trim(cell).isEmpty() ? QDate() : dateFromText(cell);
        {
            const QScopedValueRollback<bool> byCode(pickersByCode_, true);
            datePicker_->setDate(d.isValid() ? d : today());
        }
        placeEditor(datePicker_, edit_.key);
        break;
    }
    case 4: {
        const QTime t = Trim(cell).isEmpty() ? QTime() : timeFromText(cell);
        {
            const QScopedValueRollback<bool> byCode(pickersByCode_, true);
            timePicker_->setTime(t.isValid() ? t : timeNow());
        }
        placeEditor(timePicker_, edit_.key);
        break;
    }
    default:
        break;
    }
    currentTaskKeyMessage();
}

// Puts the editor over the current cell and gives it its text; edit_.kind must be set before the
// call, since it chooses the branch. A typed key replaces the value: key 53 opens the editor on
// "5" with the caret after it, while Enter (13) opens it on the row's trimmed text with the caret
// at the end.
void PropertyBarEditCycle::placeEditor(QWidget* editor, int key) {
    if (edit_.kind == 1 || edit_.kind == 2) {
        const bool typed = key < 0 || key > 32;
        const QString text = typed ? QString(QChar(char16_t(key))) : Trim(rows_.valueAt(grid_.Row()));
        // No more characters than the field holds (a value stored before stays whole).
        QString caption = Trim(rows_.captionAt(grid_.Row())), code;
        LookupFieldPair(session_.data(), caption, code);
        const int limit = valueSizeLimit(code);
        // With a limit of 20, a stored text of 25 characters raises it to 25, as setMaxLength
        // would otherwise cut the text. 32767, the line edit's own default, stands for no limit.
        const int maxLength = limit > 0 ? qMax(limit, int(text.size())) : 32767;
        textEditor_->setMaxLength(maxLength);
        if (QLineEdit* line = list_->lineEdit()) line->setMaxLength(maxLength);
        if (edit_.kind == 1) {
            textEditor_->setText(text);
            textEditor_->setCursorPosition(typed ? 1 : int(text.size()));
        } else {
            list_->SetText(text);
            if (QLineEdit* line = list_->lineEdit()) line->setCursorPosition(typed ? 1 : int(text.size()));
        }
    }
    const int left = grid_.CellLeft() + 25;
    const int width = grid_.CellWidth();
    if (edit_.kind == 1) {
        placeInTwips(&pane_, editor, left, grid_.CellTop() + 330, width, grid_.CellHeight());
    } else {
        editor->setGeometry(platform::twipsToPixelsX(&pane_, left), platform::twipsToPixelsY(&pane_, grid_.CellTop() + 318),
                            platform::twipsToPixelsX(&pane_, width), editor->sizeHint().height());
    }
    // Shown before it is given the focus, so that FanHui finds it open; the date picker's gotFocus
    // then writes its value in the row.
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- list editor events

void PropertyBarEditCycle::comboKeyDown(int& keyCode, int) {
    if (keyCode == 27) {
        edit_.dropDownOpened = 0;
    } else if ((keyCode == 38 || keyCode == 40) && edit_.dropDownOpened != 1) {
        dropDownOpenEditor();
        // Until this is cleared by Escape, a commit or leaving the cell, further arrow keys go to
        // the list itself and do not open it again.
        edit_.dropDownOpened = 1;
    }
}

void PropertyBarEditCycle::comboKeyPress(int& keyAscii) {
    currentTaskKeyMessage();
    if (keyAscii == 13) {
        ignoringErrors([&] {
            FanHui();
            grid_.setFocus(Qt::OtherFocusReason);
        });
    }
}

void PropertyBarEditCycle::dropDownOpenEditor() {
    // The drop-down opens once the key that asked for it has been handled, as a click would.
    if (edit_.kind == 2)
        QTimer::singleShot(0, list_, [c = list_] {
            if (!c->isHidden()) c->openDropDown();
        });
    else if (edit_.kind == 3)
        QTimer::singleShot(0, datePicker_, [d = datePicker_] {
            if (!d->isHidden()) d->openDropDown();
        });
}

void PropertyBarEditCycle::hideEditors() {
    list_->hide();
    textEditor_->hide();
}

// ---------------------------------------------------------------- text and picker keys

void PropertyBarEditCycle::editorKeys(QWidget* editor, int& keyCode, int) {
    switch (keyCode) {
    case 27:
        // Hidden before the focus moves: the FanHui that follows finds no open editor and writes
        // nothing, so Escape leaves the row as it was. Enter, below, moves the focus alone, and
        // losing it makes the editor commit.
        editor->hide();
        grid_.setFocus(Qt::OtherFocusReason);
        break;
    case 13:
        grid_.setFocus(Qt::OtherFocusReason);
        break;
    // Up and Down commit and move in one key: the move belongs to the commit.
    case 38: {
        // FanHui sets this when the lost focus commits; a run that returns early does not, so an
        // answer left by an earlier commit is cleared first. Its value after DoEvents decides
        // whether gridSelChange may replace the message line during the move.
        checkSpoke_ = false;
        grid_.setFocus(Qt::OtherFocusReason);
        platform::DoEvents();
        const QScopedValueRollback<bool> moving(keepCheckMessage_, checkSpoke_);
        if (grid_.Row() > grid_.FixedRows()) grid_.SetRow(grid_.Row() - 1);
        break;
    }
    case 40: {
        checkSpoke_ = false;
        grid_.setFocus(Qt::OtherFocusReason);
        platform::DoEvents();
        const QScopedValueRollback<bool> moving(keepCheckMessage_, checkSpoke_);
        if (grid_.Row() < grid_.Rows() - 1) grid_.SetRow(grid_.Row() + 1);
        break;
    }
    default:
        break;
    }
}

void PropertyBarEditCycle::datePickerKeyDown(int& keyCode, int) {
    switch (keyCode) {
    case 38:
    case 40:
        if (edit_.dropDownOpened != 1) {
            dropDownOpenEditor();
            edit_.dropDownOpened = 1;
        }
        break;
    case 13:
    case 27:
        if (datePicker_->emptied()) {
            // Emptied by Delete and no date typed after it: the row stays empty, unchecked.
            datePicker_->hide();
            // The picker is hidden by now, so the FanHui raised by the grid's focus returns at its
            // hidden test: it clears the tag, writes no date into the emptied row and runs no
            // check.
            grid_.setFocus(Qt::OtherFocusReason);
            break;
        }
        if (!datePicker_->acceptTyped()) {
            // The picker stays open on the old date (empty after Delete) for the user to type again.
            keyCode = 0;
            platform::MsgBox(QStringLiteral("错误！输入的日期不存在，请重新录入。"), platform::vbExclamation);
            break;
        }
        // Enter and Escape both commit a date. FanHui hides the picker itself when it commits; the
        // hide below covers the case where the tag was not set and it returned at once.
        FanHui();
        datePicker_->hide();
        break;
    case 46:
        // The row is emptied without a check, and the picker stays open for a date typed in its
        // place, as a user clears a box before typing.
        showValueInCell(QString());
        datePicker_->clearForTyping();
        keyCode = 0;
        break;
    default:
        break;
    }
}

void PropertyBarEditCycle::timePickerKeyDown(int& keyCode, int) {
    switch (keyCode) {
    case 38:
    case 40:
        edit_.dropDownOpened = 1;
        break;
    case 13:
    case 27:
        FanHui();
        timePicker_->hide();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- commit

CheckVerdict PropertyBarEditCycle::Jiao4Yan4_Sub1(CheckVerdict emptyList) const { return listTest(rows_, checkEditor_, emptyList); }

CheckResult PropertyBarEditCycle::Jiao4Yan4(CheckVerdict preset, const QString& oldValue) {
    return session_.fieldChecks().dispatch(session_, session_.workspace().currentKind(), preset, oldValue);
}

// Commits the open editor. The tag lets one opening commit once: it is cleared before anything
// else, so the focus, cell and row events that this method raises itself come back here and return
// at the first line. A text or list value is checked while it stands in the row: with "10" there
// and "abc" typed, the row holds "abc" during the check and is given check.oldValue if that
// refuses. If the editor is already hidden, the method returns with the tag cleared and nothing
// written.
void PropertyBarEditCycle::FanHui() {
    if (grid_.Tag() != kOpen) return;
    grid_.SetTag(QString());
    const auto currentCaption = [this] { return rows_.captionAt(grid_.Row()); };
    const QString messageBefore = state_.message();

    switch (edit_.kind) {
    case 0:
        return;
    case 1: {
        if (textEditor_->isHidden()) return;
        ignoringErrors([&] {
            textEditor_->setText(Trim(textEditor_->text()));
            rows_.setValue(currentCaption(), textEditor_->text());
        });
        const CheckResult check = Jiao4Yan4(CheckVerdict::Refused, edit_.oldValue);
        ignoringErrors([&] { check.passOnError(); });
        textEditor_->hide();
        if (check.refused()) ignoringErrors([&] { rows_.setValue(currentCaption(), check.oldValue); });
        break;
    }
    case 2: {
        if (list_->isHidden()) return;
        ignoringErrors([&] { rows_.setValue(currentCaption(), Trim(list_->Text())); });
        list_->SetText(Trim(list_->Text()));
        const CheckResult check = Jiao4Yan4(CheckVerdict::Refused, edit_.oldValue);
        ignoringErrors([&] { check.passOnError(); });
        list_->hide();
        if (check.refused()) ignoringErrors([&] { rows_.setValue(currentCaption(), check.oldValue); });
        break;
    }
    case 3:
    case 4: {
        QWidget* picker = edit_.kind == 3 ? static_cast<QWidget*>(datePicker_) : static_cast<QWidget*>(timePicker_);
        if (picker->isHidden()) return;
        // Needed when the commit comes from a cell change or the grid's focus and not from Enter:
        // a typed date not yet taken over by the picker would otherwise be left out.
        if (edit_.kind == 3) datePicker_->acceptTyped();
        showValueInCell(edit_.kind == 3 ? datePicker_->valueText() : timePicker_->valueText());
        picker->hide();
        grid_.setFocus(Qt::OtherFocusReason);
        // A date or time stands whatever the check answers.
        ignoringErrors([&] { Jiao4Yan4(CheckVerdict::Accepted, edit_.oldValue).passOnError(); });
        break;
    }
    default:
        break;
    }

    edit_.kind = 0;
    // A changed message line means that the check had something to say; the move below and the
    // arrow keys in editorKeys then keep it. The same text set again counts as silence.
    checkSpoke_ = state_.message() != messageBefore;
    // Rows count from 0: in a grid of 8 rows, row 7 is the last, and the focus goes to the first
    // enabled button; from row 3 the grid moves to row 4.
    if (grid_.Rows() == grid_.Row() + 1) {
        if (buttons_[0]->isEnabled()) buttons_[0]->setFocus(Qt::OtherFocusReason);
        else if (buttons_[1]->isEnabled()) buttons_[1]->setFocus(Qt::OtherFocusReason);
    } else {
        const QScopedValueRollback<bool> moving(keepCheckMessage_, checkSpoke_);
        ignoringErrors([&] { grid_.SetRow(grid_.Row() + 1); });
    }
    edit_.dropDownOpened = 0;
}


PropertyBarEditCycle::Probe PropertyBarEditCycle::probe() {
    return {textEditor_, list_, datePicker_, timePicker_, &edit_};
}

}  // namespace biz
