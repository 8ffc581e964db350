/*
 * Answers how many tasks the bar lists and which one is selected by asking Form2's list at the
 * moment of the call; a missing bar gives 0 and an empty key.
 */
#include "app/task_bar_records.h"

#include "app/form2.h"
#include "documents/add_submit.h"

#include <QListWidgetItem>

namespace biz {

namespace {

class TaskBarList : public TaskBarRecords {
public:
    int recordCount() const override {
        const Form2* bar = form2();
        return bar ? bar->ListView1()->count() : 0;
    }
    QString selectedKey() const override {
        const Form2* bar = form2();
        if (!bar) return QString();
        const QListWidgetItem* item = bar->ListView1()->currentItem();
        return item ? TaskListView::key(item) : QString();
    }
};

}  // namespace

void installTaskBarRecordsOfTaskBar() {
    // Static, because the address handed over has to stay valid after this function returns.
    static TaskBarList list;
    installTaskBarRecords(&list);
}

}  // namespace biz
