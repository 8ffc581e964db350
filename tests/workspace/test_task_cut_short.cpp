// Tasks whose start was cut short (the process killed, the disk failing half-way): a listed task
// whose saved state is not whole is offered for abandoning instead of failing every time it is
// taken up, and the start-up removes this station's tasks that never reached the task list. The
// half-made tasks are built directly in the databases as a cut start leaves them.

#include "tests/workspace/starters_fixture.h"
#include "workspace/starters.h"

#include "app/ui/task_bar_pane.h"
#include "dao/fault_vfs.h"
#include "data/app_state.h"
#include "data/databases.h"

#include <QSet>

#include <functional>

using namespace biz;

namespace {

const QString kKind = QStringLiteral("购进制单");
const QString kFirst = QStringLiteral("JHD00000001");
const QString kAbandonQuestion = QStringLiteral(
    "任务“购进制单（JHD00000001）”没有完整保存，不能继续。\n要放弃这个任务吗？放弃后，它占用的单据号和表都将删除。");

class TaskCutShort : public StarterTest {
protected:
    // A new 购进制单 task made and left as the user leaves it for another function; its key.
    QString startAndLeave() {
        setTask(kKind);
        EXPECT_TRUE(RunTaskStarter(kKind));
        settle();
        const QString key = CurrentTaskKey();
        setTask(QString());
        ui().clear();
        return key;
    }
    void temp(const QString& sql) { tempDb().Execute(sql, dao::dbFailOnError); }

    // The program's databases closed and opened again (through whatever file layer is in place).
    static void closeDatabases() {
        for (const auto& [name, db] : appState().databases.asKeyValueRange()) {
            try {
                db->Close();
            } catch (const dao::DaoError&) {
            }
        }
        appState().databases.clear();
    }
};

// The process dies at each write of a 购进制单 start in turn (from that write on nothing reaches
// the disk, and what was not synced is lost as well). After the next start-up the task is all
// there or not there at all, and 购进 works.
TEST_F(TaskCutShort, AStartCutShortAtAnyWriteLeavesAllOrNothing) {
    dao::testing::setBusyTimeout(50);
    bool finished = false;
    QSet<QString> outcomes;
    for (int n = 1; !finished && n < 400; ++n) {
        SCOPED_TRACE(n);
        {
            dao::testing::FaultVfs vfs;
            closeDatabases();
            ASSERT_TRUE(OpenDatabases());
            vfs.failOperation(n, dao::testing::FaultVfs::Write | dao::testing::FaultVfs::Sync |
                                     dao::testing::FaultVfs::Truncate | dao::testing::FaultVfs::Delete,
                              dao::testing::FaultVfs::Fault::IoError, 0);
            setTask(kKind);
            try {
                RunTaskStarter(kKind);
                settle();
            } catch (const dao::DaoError&) {
            } catch (const runtime::RuntimeError&) {
            }
            finished = !vfs.failed();
            vfs.cutPower();
            closeDatabases();
        }
        setTask(QString());
        ui().clear();
        ASSERT_TRUE(OpenDatabases());
        RemoveHalfMadeTasks();
        // The business database holds the reserved row and the working table together or neither;
        // the task is listed only with both. A layout table alone in Temp.mdb takes nothing
        // from anyone: the next task of the number makes it anew.
        const QString left = traces(kKind, kFirst);
        EXPECT_TRUE(left == noTraces() || left == QStringLiteral("listed 0, header 0, work 0, layout 1") ||
                    left == allTraces())
            << left.toStdString();
        outcomes.insert(left);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4")), left == allTraces() ? 1 : 0);

        // A task listed before its state was saved is offered for abandoning; either way the
        // press ends with a 购进制单 of the first number current.
        ui().answer(platform::vbYes);
        press(4);
        EXPECT_EQ(CurrentTaskKey(), kFirst);
        EXPECT_EQ(traces(kKind, kFirst), allTraces());
        for (const QString& text : ui().messageTexts()) EXPECT_EQ(text, kAbandonQuestion);
        DeleteTask(kFirst, kKind);
        setTask(QString());
        ui().clear();
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(outcomes.size(), 3) << QStringList(outcomes.values()).join(QLatin1String("; ")).toStdString();
    dao::testing::setBusyTimeout(2000);
}

TEST_F(TaskCutShort, AListedTaskThatIsNotWholeIsOfferedForAbandoningNotFailedOn) {
    const struct {
        const char* what;
        std::function<void()> cut;
    } cases[] = {
        // Listed, and killed before its window state was saved.
        {"no saved state", [&] { temp(QStringLiteral("Delete From [JHD00000001] Where NoS = '10' Or NoS = '11'")); }},
        {"no property-layout table", [&] { tempDb().TableDefs().Delete(kFirst); }},
        {"layout table without property rows", [&] { temp(QStringLiteral("Delete From [JHD00000001] Where NoS = '1' Or NoS = '2'")); }},
        {"no working table", [&] { dataDb().TableDefs().Delete(kFirst); }},
        {"no reserved header row", [&] { data(QStringLiteral("Delete From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000001'")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(startAndLeave(), kFirst);
        c.cut();

        // Kept: nothing is current, the task stays listed, no new task is made.
        ui().answer(platform::vbNo);
        press(4);
        EXPECT_EQ(ui().messageTexts(), QStringList{kAbandonQuestion});
        EXPECT_TRUE(CurrentTaskKind().isEmpty());
        EXPECT_TRUE(CurrentTaskKey().isEmpty());
        EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus")), 1);
        ui().clear();

        // Abandoned: what it holds is removed and the press goes on to a new task, which takes
        // the freed number.
        ui().answer(platform::vbYes);
        press(4);
        EXPECT_EQ(ui().messageTexts(), QStringList{kAbandonQuestion});
        EXPECT_EQ(CurrentTaskKind(), kKind);
        EXPECT_EQ(CurrentTaskKey(), kFirst);
        EXPECT_EQ(traces(kKind, kFirst), allTraces());
        EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus")), 1);
        EXPECT_EQ(propertyBar().message(), QStringLiteral("当前单据号: ") + kFirst);

        DeleteTask(kFirst, kKind);
        ui().clear();
    }
}

TEST_F(TaskCutShort, TakenUpFromTheTaskBarTheSameQuestionIsAsked) {
    ASSERT_EQ(startAndLeave(), kFirst);
    temp(QStringLiteral("Delete From [JHD00000001] Where NoS = '10' Or NoS = '11'"));
    SyncTaskList(QStringLiteral("Read"));
    ASSERT_TRUE(selectInTaskBar(kFirst));
    ui().answer(platform::vbYes);
    taskBarPane()->ListView1_DblClick();
    settle();
    EXPECT_EQ(ui().messageTexts(), QStringList{kAbandonQuestion});
    EXPECT_TRUE(CurrentTaskKind().isEmpty());
    EXPECT_EQ(traces(kKind, kFirst), noTraces());
    EXPECT_EQ(taskBarPane()->ListView1()->findKey(kFirst), nullptr);
}

TEST_F(TaskCutShort, StartUpRemovesThisStationsTasksThatNeverReachedTheList) {
    const QString listed = startAndLeave();
    const QString halfMade = startAndLeave();
    const QString reusedElsewhere = startAndLeave();
    const QString posted = startAndLeave();
    // Killed after its tables were whole, before the task list had its row.
    sys(QStringLiteral("Delete From WorkStatus Where KeyS = %1").arg(dao::SqlQuote(halfMade)));
    temp(QStringLiteral("Delete From [%1] Where NoS = '10' Or NoS = '11'").arg(halfMade));
    // The layout table of a document this station posted long ago, whose number another
    // station's open task has now (its working table in the shared database).
    sys(QStringLiteral("Delete From WorkStatus Where KeyS = %1").arg(dao::SqlQuote(reusedElsewhere)));
    // Posted: no list row, no working table; the header row and the layout table stay.
    sys(QStringLiteral("Delete From WorkStatus Where KeyS = %1").arg(dao::SqlQuote(posted)));
    dataDb().TableDefs().Delete(posted);

    RemoveHalfMadeTasks();
    EXPECT_EQ(traces(kKind, listed), allTraces());
    EXPECT_EQ(traces(kKind, halfMade), noTraces());
    EXPECT_EQ(traces(kKind, reusedElsewhere), QStringLiteral("listed 0, header 1, work 1, layout 1"));
    EXPECT_EQ(traces(kKind, posted), QStringLiteral("listed 0, header 1, work 0, layout 1"));
    EXPECT_TRUE(ui().messages().isEmpty());

    // The next 购进制单 takes the freed number.
    setTask(kKind);
    ASSERT_TRUE(RunTaskStarter(kKind));
    EXPECT_EQ(CurrentTaskKey(), halfMade);
}

}  // namespace
