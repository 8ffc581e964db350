#pragma once
// What the task list asks of the program around it, recorded for tests without windows: the task
// bar shown (with the items the list held then), the selected record shown, a task's saved state
// put back. Hands itself over while it lives.

#include "tests/support/handed_over.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QList>
#include <QStringList>

namespace testsupport {

class RecordingTaskListRoutines : public biz::TaskListRoutines {
public:
    // Calls are written into `log` ("record", "restore:<current key>", "settlement list"); each
    // showing of the task bar only into shownLists.
    explicit RecordingTaskListRoutines(QStringList& log) : log_(log) {}

    void showTaskBar() override { shownLists << biz::taskBarList().items(); }
    void showSelectedRecord() override { log_ << QStringLiteral("record"); }
    void restoreTaskState() override { log_ << QStringLiteral("restore:") + biz::currentTaskKey(); }
    void showSettlementList() override { log_ << QStringLiteral("settlement list"); }

    // The items the task bar was shown with, once per showing.
    QList<QList<biz::TaskListItem>> shownLists;

private:
    QStringList& log_;
    HandedOver<biz::TaskListRoutines, &biz::Session::taskListRoutines, &biz::Session::setTaskListRoutines> handedOver_{this};
};

}  // namespace testsupport
