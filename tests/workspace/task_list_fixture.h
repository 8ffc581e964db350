#pragma once
// What the task list asks of the program around it, recorded for tests without windows: the task
// bar shown (with the items the list held then), the selected record shown, a task's saved state
// put back. Hands itself over while it lives.

#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QList>
#include <QStringList>

namespace testsupport {

class RecordingTaskListRoutines : public biz::TaskListRoutines {
public:
    // Calls are written into `log` ("record", "restore:<current key>"); each showing of the task
    // bar only into shownLists.
    explicit RecordingTaskListRoutines(QStringList& log) : log_(log) { biz::installTaskListRoutines(this); }
    ~RecordingTaskListRoutines() override {
        if (biz::taskListRoutines() == this) biz::installTaskListRoutines(nullptr);
    }

    void showTaskBar() override { shownLists << biz::taskBarList().items(); }
    void showSelectedRecord() override { log_ << QStringLiteral("record"); }
    void restoreTaskState() override { log_ << QStringLiteral("restore:") + biz::CurrentTaskKey(); }

    // The items the task bar was shown with, once per showing.
    QList<QList<biz::TaskListItem>> shownLists;

private:
    QStringList& log_;
};

}  // namespace testsupport
