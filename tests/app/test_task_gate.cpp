// The gate into a task over every kind the program starts: each start asks the user's right,
// also while a task of the kind is current (the next document after a posting, a master-data list
// opened again, another query opened over the one shown).

#include "app/ui/functions_not_built.h"
#include "queries/query_run.h"
#include "tests/workspace/starters_fixture.h"
#include "workspace/starters.h"
#include "workspace/task_model.h"

namespace {

using workspacetest::StarterTest;

class TaskGateTest : public StarterTest {
protected:
    void SetUp() override {
        StarterTest::SetUp();
        if (HasFatalFailure()) return;
        // The master-data, settlement and account starters and the query framework, as the main
        // window's load sets them.
        biz::setFunctionsNotBuilt(testsupport::session());
    }

    biz::WorkspaceSession& workspace() { return testsupport::session().workspace(); }

    // One start refused: the rights warning once, and the task left as `left`.
    void expectRefused(const std::function<void()>& start, const biz::CurrentTask& left) {
        ui().clear();
        start();
        settle();
        ASSERT_EQ(ui().messages().size(), 1) << ui().messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
        EXPECT_EQ(workspace().currentTask().kind, left.kind) << biz::kindName(workspace().currentTask().kind).toStdString();
        EXPECT_EQ(workspace().currentTask().key, left.key);
    }
};

// Every kind with a starter, started with no task current and again with a task of its own kind
// current, by a user whose group lost the kind's right: refused each time, no kind left current.
TEST_F(TaskGateTest, EveryStarterAsksTheRightAlsoWhenItsKindIsCurrent) {
    int started = 0;
    for (const biz::TaskKind& kind : biz::taskKinds()) {
        if (!biz::hasTaskStarter(workspace(), kind.id)) continue;
        ++started;
        for (const bool current : {false, true}) {
            SCOPED_TRACE(kind.name.toStdString() + (current ? ", its kind current" : ", no task current"));
            setRights(QStringLiteral("查询;"));
            workspace().setCurrentTask(current ? biz::CurrentTask{kind.id, QStringLiteral("K1")} : biz::CurrentTask{});
            expectRefused([&] { biz::RunTaskStarter(workspace(), kind.id); },
                          biz::CurrentTask{biz::TaskKindId::None, current ? QStringLiteral("K1") : QString()});
        }
    }
    // The document kinds, the master-data kinds, the settlement and the chart of accounts.
    EXPECT_GE(started, 25);
}

// A query opened while a query task is current asks the right to queries again: refused, the
// query shown stays current and nothing opens; with no query current, no task is left.
TEST_F(TaskGateTest, AQueryOpenedOverTheOneShownAsksTheRightAgain) {
    const QString name = QStringLiteral("批发单据明细查询");
    const struct {
        const char* way;
        biz::CurrentTask before;
        biz::CurrentTask left;
    } cases[] = {
        {"no task current", {}, {}},
        {"a query current", {biz::TaskKindId::Query, QStringLiteral("CX1")}, {biz::TaskKindId::Query, QStringLiteral("CX1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        setRights(QString());
        workspace().setCurrentTask(c.before);
        expectRefused([&] { biz::OpenQueryTask(testsupport::session().queries(), name); }, c.left);
    }
}

}  // namespace
