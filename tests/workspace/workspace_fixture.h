#pragma once
// Open databases as after start-up, no task current, the workspace's seams empty: the tests of
// the task model, the task list and the per-task tables start from here.

#include "app/operation_log.h"
#include "app/shell_hooks.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "tests/support/database_fixture.h"
#include "workspace/starters.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QStringList>
#include <ostream>

// Readable failures: texts as UTF-8, not as arrays of code units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace workspacetest {

class WorkspaceTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        resetSeams();
    }
    void TearDown() override {
        resetSeams();
        DatabaseTest::TearDown();
    }

    static void resetSeams() {
        biz::resetTaskPaneHooks();
        biz::resetTaskStarters();
        biz::resetShellHooks();
        biz::resetOperationLog();
    }

    static void setTask(const QString& kind, const QString& key = QString()) {
        biz::CurrentTaskKind() = kind;
        biz::CurrentTaskKey() = key;
    }

    // NewTask for a kind, as a starter calls it; the key it gave.
    static QString newTask(const QString& kind) {
        setTask(kind);
        biz::NewTask();
        return biz::CurrentTaskKey();
    }

    // The values of one column of a table, in stored order.
    QStringList column(dao::Database& db, const QString& table, const QString& field) {
        QStringList values;
        for (const QStringList& row : testsupport::queryRows(db, QStringLiteral("Select %1 From [%2]").arg(field, table)))
            values << row.first();
        return values;
    }

    // Makes the current user a member of a group holding these rights ("购进制单;查询;").
    void logInWithRights(const QString& rights) {
        data(QStringLiteral("Insert Into Zhu(Zhu3Ming2,Quan2Xian4) Values('测试组',%1)").arg(dao::SqlQuote(rights)));
        data(QStringLiteral("Insert Into Zhi2Yuan2(T20,T37,ZHU) Values('9001','测试员','测试组')"));
        biz::appState().userNumber = QStringLiteral("9001");
    }

    bool tableExists(dao::Database& db, const QString& table) { return db.TableDefs().Exists(table); }
};

}  // namespace workspacetest

using workspacetest::WorkspaceTest;
