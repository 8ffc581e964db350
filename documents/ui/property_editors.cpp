#include "documents/ui/property_editors.h"

#include "platform/ui/grid_common.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace biz {

namespace {

bool ignoredFocusReason(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

// True while the editor's own drop-down (its list or calendar) is open: the focus is in there.
bool ownsOpenPopup(const QWidget* editor) {
    for (const QWidget* w = QApplication::activePopupWidget(); w; w = w->parentWidget())
        if (w == editor) return true;
    return false;
}

void applyEditorFont(QWidget* w) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    w->setFont(font);
}

}  // namespace

// ---------------------------------------------------------------- events

EditorEvents::EditorEvents(QWidget* editor) : QObject(editor), editor_(editor) {
    editor->installEventFilter(this);
    // The line edit inside a combo box or picker gets the mouse; its focus goes to the editor.
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        for (QLineEdit* inner : spin->findChildren<QLineEdit*>()) inner->installEventFilter(this);
}

bool EditorEvents::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (watched != editor_) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        int code = platform::vbKeyCode(e);
        if (code != 0) {
            Q_EMIT keyDown(code, platform::vbShiftState(e->modifiers()));
            if (code == 0 || editor_->isHidden()) return true;
        }
        const int typed = platform::vbKeyAscii(e);
        if (typed != 0) {
            int ascii = typed;
            Q_EMIT keyPress(ascii);
            // A key whose handler hid the editor has nothing left to type into.
            if (ascii == 0 || editor_->isHidden()) return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        if (watched == editor_ && !ignoredFocusReason(static_cast<QFocusEvent*>(event)->reason()))
            Q_EMIT gotFocus();
        return false;
    case QEvent::FocusOut:
        if (watched == editor_ && !ignoredFocusReason(static_cast<QFocusEvent*>(event)->reason()) &&
            !ownsOpenPopup(editor_))
            Q_EMIT lostFocus();
        return false;
    case QEvent::MouseButtonDblClick:
        Q_EMIT dblClick();
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- text box

TextEditor::TextEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    applyEditorFont(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, platform::colorFromOle(0x00C0C0C0u));
    setPalette(pal);
    events_ = new EditorEvents(this);
}

// ---------------------------------------------------------------- list

ListEditor::ListEditor(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
    applyEditorFont(this);
    events_ = new EditorEvents(this);
}

void ListEditor::AddItem(const QString& text) {
    int at = count();
    for (int i = 0; i < count(); ++i) {
        if (QString::compare(text, itemText(i), Qt::CaseInsensitive) < 0) {
            at = i;
            break;
        }
    }
    // Inserting must not replace what the editor shows.
    const QString shown = currentText();
    insertItem(at, text);
    if (isEditable()) setEditText(shown);
}

void ListEditor::SetItems(const QStringList& list) {
    QStringList sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    clear();
    addItems(sorted);
    setCurrentIndex(-1);
    setEditText(QString());
}

void ListEditor::Clear() {
    clear();
    setEditText(QString());
}

QStringList ListEditor::items() const {
    QStringList list;
    for (int i = 0; i < count(); ++i) list << itemText(i);
    return list;
}

bool ListEditor::offers(const QString& text) const {
    // The first item that does not sort before the text, then the items that sort equal to it.
    int low = 0, high = count();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (QString::compare(itemText(mid), text, Qt::CaseInsensitive) < 0) low = mid + 1;
        else high = mid;
    }
    for (int i = low; i < count() && QString::compare(itemText(i), text, Qt::CaseInsensitive) == 0; ++i)
        if (itemText(i) == text) return true;
    return false;
}

void ListEditor::SetText(const QString& text) { setEditText(text); }

// ---------------------------------------------------------------- pickers

DateEditor::DateEditor(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    // The picker shows a date as the bar keeps it once committed ("2004-3-1"): one form on screen.
    setDisplayFormat(QStringLiteral("yyyy-M-d"));
    setMinimumDate(QDate(100, 1, 1));
    applyEditorFont(this);
    events_ = new EditorEvents(this);
}

QString DateEditor::valueText() const { return cleared_ ? QString() : dateText(date()); }

void DateEditor::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool dateChar = text.size() == 1 && (text.at(0).isDigit() || QStringLiteral("-/.").contains(text.at(0)));
    if (plain && dateChar) {
        typed_ += text;
        showTyped();
        return;
    }
    if (event->key() == Qt::Key_Backspace && (!typed_.isEmpty() || cleared_)) {
        typed_.chop(1);
        // An emptied picker stays empty; otherwise nothing typed shows the picker's date again.
        if (typed_.isEmpty() && !cleared_)
            dropTyped();
        else
            showTyped();
        return;
    }
    // Any other key (arrows stepping a part, the calendar) works on the date the picker holds.
    if (!typed_.isEmpty() || cleared_) dropTyped();
    QDateEdit::keyPressEvent(event);
}

void DateEditor::focusInEvent(QFocusEvent* event) {
    if (cleared_) {
        typed_.clear();
        showTyped();
    } else if (!typed_.isEmpty()) {
        dropTyped();
    }
    QDateEdit::focusInEvent(event);
}

void DateEditor::hideEvent(QHideEvent* event) {
    // Nothing typed outlives its edit: the next edit starts on the date it is opened with.
    if (!typed_.isEmpty() || cleared_) dropTyped();
    QDateEdit::hideEvent(event);
}

void DateEditor::clearForTyping() {
    typed_.clear();
    cleared_ = true;
    showTyped();
}

void DateEditor::showTyped() {
    // Unheard by the picker: it would read each half-typed text as a date of its own.
    const QSignalBlocker quiet(lineEdit());
    // Nor by its validator, which would bend a day the month lacks into one it has.
    if (lineEdit()->validator()) {
        pickerValidator_ = lineEdit()->validator();
        lineEdit()->setValidator(nullptr);
    }
    lineEdit()->setText(typed_);
    lineEdit()->setCursorPosition(int(typed_.size()));
}

void DateEditor::dropTyped() {
    typed_.clear();
    cleared_ = false;
    if (pickerValidator_) lineEdit()->setValidator(pickerValidator_);
    lineEdit()->setText(textFromDateTime(dateTime()));
}

bool DateEditor::acceptTyped() {
    if (typed_.isEmpty()) return true;
    // Eight digits are read as year, month and day, the way dates are often keyed in.
    static const QRegularExpression compact(QStringLiteral("^\\d{8}$"));
    const QDate typed = compact.match(typed_).hasMatch() ? QDate::fromString(typed_, QStringLiteral("yyyyMMdd"))
                                                         : runtime::IsDate(runtime::Variant(typed_)) ? dateFromText(typed_)
                                                                                                    : QDate();
    if (!typed.isValid()) {
        if (cleared_) {
            typed_.clear();
            showTyped();
        } else {
            dropTyped();
        }
        return false;
    }
    dropTyped();
    setDate(typed);
    return true;
}

void DateEditor::openDropDown() {
    // A press on the picker's own drop-down button, delivered to the picker alone: the pointer
    // stays where the user left it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(this, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(this, &release);
}

TimeEditor::TimeEditor(QWidget* parent) : platform::TimeBox(parent) {
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
    applyEditorFont(this);
    events_ = new EditorEvents(this);
}

QString TimeEditor::valueText() const { return timeText(time()); }

// ---------------------------------------------------------------- text forms

QString dateText(const QDate& date) { return runtime::Variant::date(runtime::serialFromDate(date)).toString(); }

QString timeText(const QTime& time) { return runtime::Variant::date(runtime::serialFromTime(time)).toString(); }

QDate dateFromText(const QString& text) {
    try {
        return runtime::dateFromSerial(runtime::CDate(runtime::Variant(text)).toDate());
    } catch (const runtime::RuntimeError&) {
        return QDate();
    }
}

QTime timeFromText(const QString& text) {
    try {
        const double serial = runtime::CDate(runtime::Variant(text)).toDate();
        return runtime::timeFromSerial(serial - std::floor(serial));
    } catch (const runtime::RuntimeError&) {
        return QTime();
    }
}

}  // namespace biz
