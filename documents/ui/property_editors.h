#pragma once
// The in-place editors of the property bar (text box, editable sorted list, date picker, time
// picker) and the translation of their Qt events into the events the bar handles: key down with
// the key code, key press with the character code (either may be set to 0 to swallow the key),
// got and lost focus, double click.

#include "platform/ui/time_box.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QValidator>
#include <QLineEdit>
#include <QObject>
#include <QTimeEdit>

namespace biz {

// Installed on an editor (and on the line edit inside a combo box or picker). Focus that moves
// to the editor's own popup, or leaves with the whole window, counts as neither lost nor got:
// the editor is still the one being worked in.
class EditorEvents : public QObject {
    Q_OBJECT
public:
    explicit EditorEvents(QWidget* editor);

Q_SIGNALS:
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    void gotFocus();
    void lostFocus();
    void dblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* editor_;
};

// txtEdit: a text box without border.
class TextEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit TextEditor(QWidget* parent = nullptr);
    EditorEvents* events() const { return events_; }

private:
    EditorEvents* events_;
};

// Combo1: an editable drop-down list whose items stay sorted (letter case aside, as the list
// control sorts); typed text is never added to the items.
class ListEditor : public QComboBox {
    Q_OBJECT
public:
    explicit ListEditor(QWidget* parent = nullptr);
    EditorEvents* events() const { return events_; }

    // Adds an item at its sorted place (after the items that sort equal to it).
    void AddItem(const QString& text);
    // Replaces the items with `list`, sorted; no item is selected and the text part is empty.
    void SetItems(const QStringList& list);
    // Empties the items and the text part.
    void Clear();
    QStringList items() const;
    // Whether `text` is one of the items, exactly (letter case and blanks count). The items being
    // sorted, a long list is searched, not walked.
    bool offers(const QString& text) const;
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    // Drops the list down.
    void openDropDown() { showPopup(); }

private:
    EditorEvents* events_;
};

// DTPicker1: a date picker with a drop-down calendar.
class DateEditor : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEditor(QWidget* parent = nullptr);
    EditorEvents* events() const { return events_; }
    // The value as the bar stores it ("yyyy-m-d").
    QString valueText() const;
    // Drops the calendar down.
    void openDropDown();
    // A date typed from the keyboard is read whole when it is committed, never field by field: a
    // day the month does not have would otherwise be moved to another date without a word. The
    // typed text becomes the picker's date when it is one; otherwise the picker keeps the date it
    // had (or stays empty) and false is returned. Without typed text there is nothing to refuse.
    bool acceptTyped();
    // Empties the picker for a date to be typed in place of the one it held: until one is typed
    // the picker holds no date (its value text is empty), and a typed date that does not exist
    // leaves it empty again.
    void clearForTyping();
    // Emptied and nothing typed since.
    bool emptied() const { return cleared_ && typed_.isEmpty(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTyped();
    void dropTyped();

    EditorEvents* events_;
    QString typed_;
    bool cleared_ = false;
    QPointer<const QValidator> pickerValidator_;
};

// DTPicker2: a picker of the time of day.
class TimeEditor : public platform::TimeBox {
    Q_OBJECT
public:
    explicit TimeEditor(QWidget* parent = nullptr);
    EditorEvents* events() const { return events_; }
    // The value as the bar stores it ("h:mm:ss").
    QString valueText() const;

private:
    EditorEvents* events_;
};

// The text forms of committed dates and times, the ones the runtime's CStr gives and CDate reads
// back; and the reading of a cell's text as a date or a time (invalid when it cannot be read).
QString dateText(const QDate& date);
QString timeText(const QTime& time);
QDate dateFromText(const QString& text);
QTime timeFromText(const QString& text);

}  // namespace biz
