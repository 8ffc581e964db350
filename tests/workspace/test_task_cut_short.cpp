// Tasks whose start was cut short (the process killed, the disk failing half-way): a listed task
// whose saved state is not whole is offered for abandoning instead of failing every time it is
// taken up, and the start-up removes this station's tasks that never reached the task list. The
// half-made tasks are built directly in the databases as a cut start leaves them.

#include "tests/support/fresh_session.h"
#include "tests/workspace/starters_fixture.h"
#include "workspace/starters.h"

#include "app/ui/task_bar_pane.h"
#include "dao/testing/fault_vfs.h"
#include "tests/support/power_cut.h"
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
        EXPECT_TRUE(RunTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument));
        settle();
        const QString key = testsupport::session().workspace().currentTaskKey();
        setTask(QString());
        ui().clear();
        return key;
    }
    void temp(const QString& sql) { tempDb().Execute(sql, dao::dbFailOnError); }

    // The program's databases closed and opened again (through whatever file layer is in place).
    static void closeDatabases() {
        for (const auto& [name, db] : testsupport::session().data().state().databases.asKeyValueRange()) {
            try {
                db->Close();
            } catch (const dao::DaoError&) {
            }
        }
        testsupport::session().data().state().databases.clear();
    }
};

// The process dies at each write of a 购进制单 start in turn (from that write on nothing reaches
// the disk, and what was not synced is lost as well). After the next start-up the task is all
// there or not there at all, and 购进 works.
TEST_F(TaskCutShort, AStartCutShortAtAnyWriteLeavesAllOrNothing) {
    testsupport::session().dao().setBusyTimeout(50);
    bool finished = false;
    QSet<QString> outcomes;
    for (int n = 1; !finished && n < 400; ++n) {
        SCOPED_TRACE(n);
        finished = testsupport::runCutAtWrite(
            n,
            [&] {
                closeDatabases();
                ASSERT_TRUE(testsupport::session().data().OpenDatabases());
            },
            [&] {
                setTask(kKind);
                RunTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument);
                settle();
            },
            [&] { closeDatabases(); });
        if (HasFatalFailure()) break;
        setTask(QString());
        ui().clear();
        ASSERT_TRUE(testsupport::session().data().OpenDatabases());
        RemoveHalfMadeTasks(testsupport::session().workspace());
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
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), kFirst);
        EXPECT_EQ(traces(kKind, kFirst), allTraces());
        for (const QString& text : ui().messageTexts()) EXPECT_EQ(text, kAbandonQuestion);
        DeleteTask(testsupport::session().workspace(), kFirst, biz::taskKindNamed(kKind));
        setTask(QString());
        ui().clear();
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(outcomes.size(), 3) << QStringList(outcomes.values()).join(QLatin1String("; ")).toStdString();
    testsupport::session().dao().setBusyTimeout(2000);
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
        // Its number taken from under it (the working table and the reserved row gone together).
        {"neither working table nor reserved row",
         [&] {
             dataDb().TableDefs().Delete(kFirst);
             data(QStringLiteral("Delete From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000001'"));
         }},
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
        EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
        EXPECT_TRUE(testsupport::session().workspace().currentTaskKey().isEmpty());
        EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus")), 1);
        ui().clear();

        // Abandoned: what it holds is removed and the press goes on to a new task, which takes
        // the freed number.
        ui().answer(platform::vbYes);
        press(4);
        EXPECT_EQ(ui().messageTexts(), QStringList{kAbandonQuestion});
        EXPECT_EQ(testsupport::session().workspace().currentKind().name, kKind);
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), kFirst);
        EXPECT_EQ(traces(kKind, kFirst), allTraces());
        EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus")), 1);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + kFirst);

        DeleteTask(testsupport::session().workspace(), kFirst, biz::taskKindNamed(kKind));
        ui().clear();
    }
}

TEST_F(TaskCutShort, TakenUpFromTheTaskBarTheSameQuestionIsAsked) {
    ASSERT_EQ(startAndLeave(), kFirst);
    temp(QStringLiteral("Delete From [JHD00000001] Where NoS = '10' Or NoS = '11'"));
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Read);
    ASSERT_TRUE(selectInTaskBar(kFirst));
    ui().answer(platform::vbYes);
    testsupport::session().app().taskBarPane()->ListView1_DblClick();
    settle();
    EXPECT_EQ(ui().messageTexts(), QStringList{kAbandonQuestion});
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_EQ(traces(kKind, kFirst), noTraces());
    EXPECT_FALSE(testsupport::session().app().taskBarPane()->probe().list->findKey(kFirst).isValid());
}

// A listed task whose document was posted (the program ended after the posting's commit, before
// the task's removal) is told apart from a half-made one, however it is opened or abandoned: only
// its list row and layout table go; its header row, its lines and so its number stay.
TEST_F(TaskCutShort, AListedTaskWhosePostingWasCommittedKeepsThePostingAndItsNumber) {
    const QString posted = QStringLiteral(
        "任务“购进制单（JHD00000001）”已经过帐，不能再修改。\n它已从任务列表中去掉，单据和单据号都保留。");
    const struct {
        const char* how;
        std::function<void()> open;
        QStringList said;
        const char* currentAfter;  // the task current afterwards
    } cases[] = {
        {"the function pressed", [&] { press(4); }, {posted}, "JHD00000002"},
        {"double-clicked in the task bar",
         [&] {
             ASSERT_TRUE(selectInTaskBar(kFirst));
             testsupport::session().app().taskBarPane()->ListView1_DblClick();
             settle();
         },
         {posted}, ""},
        {"deleted from the task bar",
         [&] {
             ASSERT_TRUE(selectInTaskBar(kFirst));
             testsupport::session().app().taskBarPane()->Menu_WorkDel_Click();
             settle();
         },
         {}, ""},
        {"deleted as the current task", [&] { DeleteTask(testsupport::session().workspace(), kFirst, biz::taskKindNamed(kKind)); }, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(startAndLeave(), kFirst);
        // What the posting commits: the header written, the lines filed, the working table gone.
        data(QStringLiteral("Update Go4Jin4Dan1Ju4 Set T24 = 'K01' Where T102 = 'JHD00000001'"));
        data(QStringLiteral("Insert Into Go4Jin4Dan1Ju4_All (T102,T5) Values('JHD00000001','G1')"));
        dataDb().TableDefs().Delete(kFirst);
        EXPECT_TRUE(IsTaskPosted(testsupport::session().data(), kFirst, biz::taskKind(biz::TaskKindId::PurchaseDocument)));
        SyncTaskList(testsupport::session().workspace(), TaskListSync::Read);
        if (QString::fromLatin1(c.how).startsWith(QLatin1String("deleted as"))) setTask(kKind, kFirst);

        c.open();
        EXPECT_EQ(ui().messageTexts(), c.said);
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString::fromLatin1(c.currentAfter));
        EXPECT_EQ(traces(kKind, kFirst), QStringLiteral("listed 0, header 1, work 0, layout 0"));
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000001' And T24 = 'K01'")), 1);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4_All Where T102 = 'JHD00000001'")), 1);
        EXPECT_FALSE(testsupport::session().app().taskBarPane()->probe().list->findKey(kFirst).isValid());

        // Whatever the way, the next 购进制单 takes a number of its own.
        setTask(QString());
        ui().clear();
        press(4);
        EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000002"));

        // Back to no tasks and no posting for the next way.
        DeleteTask(testsupport::session().workspace(), testsupport::session().workspace().currentTaskKey(), biz::taskKindNamed(kKind));
        data(QStringLiteral("Delete From Go4Jin4Dan1Ju4"));
        data(QStringLiteral("Delete From Go4Jin4Dan1Ju4_All"));
        setTask(QString());
        ui().clear();
    }
}

TEST_F(TaskCutShort, StartUpRemovesThisStationsTasksThatNeverReachedTheList) {
    const QString listed = startAndLeave();
    const QString halfMade = startAndLeave();
    const QString reusedElsewhere = startAndLeave();
    const QString posted = startAndLeave();
    // Killed after its tables were whole, before the task list had its row.
    sys(QStringLiteral("Delete From WorkStatus Where KeyS = ?"), {halfMade});
    temp(QStringLiteral("Delete From [%1] Where NoS = '10' Or NoS = '11'").arg(halfMade));
    // The layout table of a document this station posted long ago, whose number another
    // station's open task has now (its working table in the shared database).
    sys(QStringLiteral("Delete From WorkStatus Where KeyS = ?"), {reusedElsewhere});
    // Posted: no list row, no working table; the header row and the layout table stay.
    sys(QStringLiteral("Delete From WorkStatus Where KeyS = ?"), {posted});
    dataDb().TableDefs().Delete(posted);

    RemoveHalfMadeTasks(testsupport::session().workspace());
    EXPECT_EQ(traces(kKind, listed), allTraces());
    EXPECT_EQ(traces(kKind, halfMade), noTraces());
    EXPECT_EQ(traces(kKind, reusedElsewhere), QStringLiteral("listed 0, header 1, work 1, layout 1"));
    EXPECT_EQ(traces(kKind, posted), QStringLiteral("listed 0, header 1, work 0, layout 1"));
    EXPECT_TRUE(ui().messages().isEmpty());

    // The next 购进制单 takes the freed number.
    setTask(kKind);
    ASSERT_TRUE(RunTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), halfMade);
}

}  // namespace
