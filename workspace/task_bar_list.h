#pragma once
// What the task bar lists, as a model that needs no widget: its items in order (key, label, tag)
// and the one selected. While a document, query or settlement task is current (or none) the
// items are the open tasks of WorkStatus; while a master-data task is current they are that
// kind's records. Logic reads and changes the list here; the task bar window shows it, follows
// its changes and reports the user's selection and label edits back.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace biz {

// One item of the list: Key (unique within the list), Text (the label shown) and Tag (in task
// mode the task's kind). A row of WorkStatus as the task bar lists it: KeyS, TextS, TagS.
struct TaskListItem {
    QString key;
    QString text;
    QString tag;
    bool operator==(const TaskListItem&) const = default;
};

}  // namespace biz

// Three implicitly shared strings: a list of thousands grows by moving its items' bytes.
Q_DECLARE_TYPEINFO(biz::TaskListItem, Q_RELOCATABLE_TYPE);

namespace biz {

class TaskBarList : public QObject {
    Q_OBJECT
public:
    const QList<TaskListItem>& items() const { return items_; }
    int count() const { return int(items_.size()); }
    // The row of the item with that key; -1 when none has it.
    int rowOfKey(const QString& key) const;

    // Replaces every item, in order; the first becomes the selected one (none for an empty list).
    void setItems(const QList<TaskListItem>& items);
    // setItems for a list read from a table, which may hold a key twice: an item whose key an
    // earlier item has is left out. Answers the keys left out, once per item left out.
    QStringList setItemsDroppingRepeats(QList<TaskListItem>&& items);
    // ListItems.Add: false (and nothing added) when the key is listed already. The selection stays.
    bool add(const TaskListItem& item);
    // Removes the item of that row; the item after it (or the one before the last) is then the
    // selected one when the removed item was. A row outside the list changes nothing.
    void removeAt(int row);
    void setTextAt(int row, const QString& text);
    void setKeyAt(int row, const QString& key);

    // The selected row; -1 for none.
    int selectedRow() const { return selected_; }
    // A row outside the list selects none.
    void setSelectedRow(int row);
    // Selects the item with that key; false (the selection unchanged) when none has it.
    bool selectKey(const QString& key);
    // Key, label and tag of the selected item; empty when none is selected.
    QString selectedKey() const;
    QString selectedText() const;
    QString selectedTag() const;
    // Gives the selected item this label (a master-data record renamed); nothing when none is.
    void setSelectedText(const QString& text);

    // The list's own Tag: the key of the item the record view showed last.
    const QString& shownRecordKey() const { return shownRecordKey_; }
    void setShownRecordKey(const QString& key) { shownRecordKey_ = key; }

    // Empties the list, its selection and its Tag (tests).
    void reset();

Q_SIGNALS:
    // Every item replaced (setItems, reset).
    void itemsReset();
    void itemAdded(int row);
    // The label or the key of one item changed.
    void itemChanged(int row);
    void selectionChanged(int row);

private:
    void indexKeys();

    QList<TaskListItem> items_;
    // The row of each key: a record list holds thousands of items, looked up by key.
    QHash<QString, int> rows_;
    int selected_ = -1;
    QString shownRecordKey_;
};

}  // namespace biz
