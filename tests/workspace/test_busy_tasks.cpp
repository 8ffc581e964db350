// The task actions of every kind while another program holds the business file's write lock: a
// new task's number reserved, a task left and discarded. Each waits with the busy message and goes
// through once the lock is free; none ends the program.

#include "data/busy_retry.h"
#include "data/upgrade.h"
#include "tests/support/task_fixture.h"
#include "tests/support/services_with_hook.h"
#include "tests/support/writer_process.h"

#include <functional>

using namespace biz;

namespace {

using testsupport::ServicesWithHook;

class BusyTasks : public testsupport::TaskTest {
protected:
    void SetUp() override {
        // Connections opened from here on wait a moment only before they report a lock.
        testsupport::session().dao().setBusyTimeout(50);
        TaskTest::SetUp();
        if (HasFatalFailure()) return;
        UpgradeDatabases(testsupport::session().data());
        testsupport::session().platform().setServices(&services_);
    }
    void TearDown() override {
        testsupport::session().platform().setServices(&ui());
        testsupport::session().dao().setBusyTimeout(2000);
        TaskTest::TearDown();
    }

    // Runs `action` while another program holds the write lock of the business file, which it
    // lets go when the busy message shows. The messages the action showed.
    QStringList underTheLock(const std::function<void()>& action) {
        services_.clear();
        testsupport::WriterProcess writer(testsupport::session().data().dataFilePath());
        EXPECT_TRUE(writer.writing());
        services_.onMessage = [&](const QString& text) {
            if (text == kBusyMessage) writer.release();
        };
        bool ended = false;
        try {
            action();
        } catch (const platform::ProgramEnded&) {
            ended = true;
        }
        services_.onMessage = nullptr;
        EXPECT_FALSE(ended) << services_.messageTexts().join(QLatin1Char('\n')).toStdString();
        return services_.messageTexts();
    }

    int headerRows(const TaskKind& kind, const QString& key) {
        return count(dataDb(), QStringLiteral("Select * From [%1] Where [%2] = ?").arg(kind.headerTable, kind.numberField), {key});
    }

    ServicesWithHook services_;
};

TEST_F(BusyTasks, EveryKindsNewTaskAndItsDiscardWaitForAnotherProgramsWriteLock) {
    WorkspaceSession& ws = testsupport::session().workspace();
    int kinds = 0;
    for (const TaskKind& kind : taskKinds()) {
        if (!kind.isNumbered()) continue;
        SCOPED_TRACE(kind.name.toStdString());
        ++kinds;
        ws.setCurrentTask({kind.id, QString()});
        EXPECT_EQ(underTheLock([&] { NewTask(ws); }), QStringList{kBusyMessage});
        const QString key = ws.currentTask().key;
        ASSERT_FALSE(key.isEmpty());
        EXPECT_EQ(headerRows(kind, key), 1);
        makeTaskTables(kind.name, key, false);  // as its start leaves them

        // Leaving it, as the next function or the exit does: the document is discarded. A
        // settlement or a query stays in the list then; 放弃 deletes it.
        QStringList shown = underTheLock([&] { AskDiscardCurrentTask(ws); });
        if (!ws.currentTask().key.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
            shown = underTheLock([&] { DeleteTask(ws, key, kind); });
        }
        EXPECT_EQ(shown, QStringList{kBusyMessage});
        EXPECT_TRUE(ws.currentTask().key.isEmpty());
        // A query's register row stays.
        EXPECT_EQ(headerRows(kind, key), kind.name == QStringLiteral("查询") ? 1 : 0);
    }
    EXPECT_GT(kinds, 10);
}

}  // namespace
