#pragma once
// Open databases as after start-up, no task current, the workspace's seams empty: the tests of
// the task model, the task list and the per-task tables start from here.

#include "dao/dao.h"
#include "data/databases.h"
#include "tests/support/task_fixture.h"
#include "tests/support/fresh_session.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QStringList>

namespace workspacetest {

class WorkspaceTest : public TaskTest {
protected:
    // NewTask for a kind, as a starter calls it; the key it gave.
    static QString newTask(const QString& kind) {
        setTask(kind);
        biz::NewTask(testsupport::session().workspace());
        return testsupport::session().workspace().currentTaskKey();
    }

    // The values of one column of a table, in stored order.
    QStringList column(dao::Database& db, const QString& table, const QString& field) {
        QStringList values;
        for (const QStringList& row : testsupport::queryRows(db, QStringLiteral("Select %1 From [%2]").arg(field, table)))
            values << row.first();
        return values;
    }

    bool tableExists(dao::Database& db, const QString& table) { return db.TableDefs().Exists(table); }
};

}  // namespace workspacetest

using workspacetest::WorkspaceTest;
