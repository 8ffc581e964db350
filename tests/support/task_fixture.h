#pragma once
// Open databases as after start-up, no task current, the operation log emptied before and after
// and the shell's recording double set fresh on the case's session (whose task panes' routines
// and starters are the do-nothing ones and none): the ground that the tests of the workspace and
// of the function panel, dispatch and task bar share.

#include "data/operation_log.h"
#include "tests/support/fresh_session.h"
#include "tests/support/recording_shell.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "tests/support/database_fixture.h"
#include "workspace/starters.h"
#include "workspace/task_kinds.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

namespace testsupport {

class TaskTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        useRecordingShell();
        testsupport::session().data().operationLog() = {};
    }
    void TearDown() override {
        testsupport::session().data().operationLog() = {};
        DatabaseTest::TearDown();
    }

    static void setTask(const QString& kind, const QString& key = QString()) {
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(kind), key});
    }

    // The tables of an open task of a kind as its start leaves them, without its list row: the
    // reserved header row and the working table of a numbered kind, and a property-layout table
    // with one shown row. Taking the task up finds it whole. Without `headerRow` when NewTask
    // has reserved it already.
    void makeTaskTables(const QString& kind, const QString& key, bool headerRow = true) {
        const biz::TaskKind* k = biz::findTaskKind(kind);
        if (k && k->isNumbered()) {
            if (headerRow) data(QStringLiteral("Insert Into [%1]([%2]) Values(?)").arg(k->headerTable, k->numberField), {key});
            if (k->hasWorkTable) data(QStringLiteral("Create Table [%1] (T5 Text(50))").arg(key));
        }
        dao::Database& temp = tempDb();
        temp.Execute(QStringLiteral("Create Table [%1] (NoS Text(50), [Index] Text(50), Name Text(50))").arg(key),
                     dao::dbFailOnError);
        temp.Execute(QStringLiteral("Insert Into [%1](NoS,[Index],Name) Values('1','T5','商品编码')").arg(key),
                     dao::dbFailOnError);
    }

    // Makes the current user a member of a group holding these rights ("购进制单;查询;").
    void logInWithRights(const QString& rights) {
        data(QStringLiteral("Insert Into Zhu(Zhu3Ming2,Quan2Xian4) Values('测试组',?)"), {rights});
        data(QStringLiteral("Insert Into Zhi2Yuan2(T20,T37,ZHU) Values('9001','测试员','测试组')"));
        testsupport::session().data().state().userNumber = QStringLiteral("9001");
    }
};

}  // namespace testsupport

using testsupport::TaskTest;
