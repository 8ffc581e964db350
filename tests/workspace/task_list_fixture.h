#pragma once
// What the task list asks of the program around it, recorded for tests without windows: the
// selected record shown, a task's saved state put back; and the lists it announced (with the
// items the list held then). Hands itself over while it lives.

#include "data/session_events.h"
#include "tests/support/fresh_session.h"
#include "tests/support/handed_over.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace testsupport {

class RecordingTaskListRoutines : public biz::TaskListRoutines {
public:
    // Calls are written into `log` ("record", "restore:<current key>", "settlement list", "query"); each
    // announced list only into shownLists.
    explicit RecordingTaskListRoutines(QStringList& log) : log_(log) {
        QObject::connect(&testsupport::session().data().events(), &biz::SessionEvents::taskListChanged, &receiver_,
                         [this] { shownLists << testsupport::session().workspace().taskBarList().items(); });
    }

    void showSelectedRecord() override { log_ << QStringLiteral("record"); }
    void restoreTaskState() override { log_ << QStringLiteral("restore:") + testsupport::session().workspace().currentTaskKey(); }
    void showSettlementList() override { log_ << QStringLiteral("settlement list"); }
    void runQuery() override { log_ << QStringLiteral("query"); }

    // The items the task bar's list held, once per announcement.
    QList<QList<biz::TaskListItem>> shownLists;

private:
    QStringList& log_;
    QObject receiver_;
    HandedOver<biz::TaskListRoutines, &biz::WorkspaceSession::taskListRoutines, &biz::WorkspaceSession::setTaskListRoutines> handedOver_{this};
};

}  // namespace testsupport
