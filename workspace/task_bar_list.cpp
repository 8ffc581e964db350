#include "workspace/task_bar_list.h"

namespace biz {

int TaskBarList::rowOfKey(const QString& key) const {
    for (int i = 0; i < count(); ++i)
        if (items_[i].key == key) return i;
    return -1;
}

void TaskBarList::setItems(const QList<TaskListItem>& items) {
    items_ = items;
    selected_ = items_.isEmpty() ? -1 : 0;
    Q_EMIT itemsReset();
}

bool TaskBarList::add(const TaskListItem& item) {
    if (rowOfKey(item.key) >= 0) return false;
    items_.append(item);
    Q_EMIT itemAdded(count() - 1);
    return true;
}

void TaskBarList::setTextAt(int row, const QString& text) {
    if (row < 0 || row >= count() || items_[row].text == text) return;
    items_[row].text = text;
    Q_EMIT itemChanged(row);
}

void TaskBarList::setKeyAt(int row, const QString& key) {
    if (row < 0 || row >= count() || items_[row].key == key) return;
    items_[row].key = key;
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
