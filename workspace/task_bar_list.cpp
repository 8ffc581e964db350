/*
 * Keeps the task bar's items, a hash from key to row and the selected row in step, and signals
 * listeners once a change is complete. Changes that shift rows or alter a key rebuild the hash,
 * while appending just extends it. Replacing or removing items may move the selection but
 * announces itemsReset alone, so a listener must read the selection again then.
 */
#include "workspace/task_bar_list.h"

namespace biz {

int TaskBarList::rowOfKey(const QString& key) const { return rows_.value(key, -1); }

void TaskBarList::indexKeys() {
    rows_.clear();
    rows_.reserve(items_.size());
    // The first of two items with one key is the one found, as a scan from the top finds it.
    for (int i = int(items_.size()) - 1; i >= 0; --i) rows_.insert(items_[i].key, i);
}

void TaskBarList::setItems(const QList<TaskListItem>& items) {
    items_ = items;
    indexKeys();
    selected_ = items_.isEmpty() ? -1 : 0;
    Q_EMIT itemsReset();
}

// For the keys A, B, A, C the second A is dropped, C moves from row 3 to row 2, and the answer
// holds A once.
QStringList TaskBarList::setItemsDroppingRepeats(QList<TaskListItem>&& items) {
    QStringList dropped;
    // The key index is built once, by the pass that finds the repeats.
    rows_.clear();
    rows_.reserve(items.size());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Indexing the hash adds a missing key, so an unchanged size means the key was there
        // already and its row must be left alone.
        const qsizetype before = rows_.size();
        int& row = rows_[items[i].key];
        if (rows_.size() == before) {
            dropped << items[i].key;
            continue;
        }
        row = int(kept);
        // kept never exceeds i, so the slot written to has been dealt with; the test avoids moving
        // an item onto itself.
        if (kept != i) items[kept] = std::move(items[i]);
        ++kept;
    }
    items.resize(kept);
    items_ = std::move(items);
    selected_ = items_.isEmpty() ? -1 : 0;
    Q_EMIT itemsReset();
    return dropped;
}

bool TaskBarList::add(const TaskListItem& item) {
    if (rowOfKey(item.key) >= 0) return false;
    items_.append(item);
    rows_.insert(item.key, count() - 1);
    Q_EMIT itemAdded(count() - 1);
    return true;
}

void TaskBarList::removeAt(int row) {
    if (row < 0 || row >= count()) return;
    items_.removeAt(row);
    indexKeys();
    // Of three rows with row 2 selected, removing row 0 or row 2 gives 1; removing a sole item
    // gives -1.
    if (selected_ > row || selected_ >= count()) --selected_;
    Q_EMIT itemsReset();
}

void TaskBarList::setTextAt(int row, const QString& text) {
    if (row < 0 || row >= count() || items_[row].text == text) return;
    items_[row].text = text;
    Q_EMIT itemChanged(row);
}

void TaskBarList::setKeyAt(int row, const QString& key) {
    if (row < 0 || row >= count() || items_[row].key == key) return;
    items_[row].key = key;
    indexKeys();
    Q_EMIT itemChanged(row);
}

void TaskBarList::setSelectedRow(int row) {
    if (row < 0 || row >= count()) row = -1;
    if (row == selected_) return;
    selected_ = row;
    Q_EMIT selectionChanged(row);
}

bool TaskBarList::selectKey(const QString& key) {
    const int row = rowOfKey(key);
    if (row < 0) return false;
    setSelectedRow(row);
    return true;
}

QString TaskBarList::selectedKey() const { return selected_ >= 0 ? items_[selected_].key : QString(); }
QString TaskBarList::selectedText() const { return selected_ >= 0 ? items_[selected_].text : QString(); }
QString TaskBarList::selectedTag() const { return selected_ >= 0 ? items_[selected_].tag : QString(); }

void TaskBarList::setSelectedText(const QString& text) { setTextAt(selected_, text); }

void TaskBarList::reset() {
    shownRecordKey_.clear();
    setItems({});
}

}  // namespace biz
