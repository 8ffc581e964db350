// The function dispatch: what each function number does, the prologue that leaves the current
// task, the resume-or-start rule with its refusals and notice, the query menus, the epilogue.

#include "app/ui/program_routines.h"
#include "app/ui/query_menus.h"
#include "data/operation_log.h"
#include "documents/closing.h"
#include "platform/platform.h"
#include "platform/ui/grid_common.h"
#include "tests/app/panel_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/support/recording_shell.h"
#include "tests/support/services_with_hook.h"
#include "tests/support/writer_process.h"
#include "data/busy_retry.h"

#include <QCursor>

using namespace biz;
using paneltest::findAction;

namespace {

// The data part of the case's session.
biz::DataSession& dataPart() { return testsupport::session().data(); }

const QString kRightsWarning = QStringLiteral("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系");
const QString kOpeningStockNotice =
    QStringLiteral("商品初装提供了一种商品入库的途径，没有对由此入库的商品进行款流和货流的计算。");

// Shared ground of the dispatch cases. The fake starters, the menus and the shell's steps write
// into the list calls in the order they happen, and dispatch switches subsystems on or off; the
// cases read the effect of RunFunction from there and from the workspace.
class DispatchTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // A fatal failure in the base only returns from the base's own SetUp, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        // On by default so that number 61 has something to open; the case about missing subsystems
        // switches it off again.
        dispatch.supervisionOverview = true;
    }

    // What the number did after the prologue: the starters run, the menus popped up, the
    // windows opened.
    QStringList actions() const {
        // The result is grouped by prefix, starts first, then menus, then the overview. It does
        // not keep the order between the groups, so it suits presses with one action; order is
        // checked on calls itself.
        QStringList done = callsOf(QStringLiteral("start:")) + callsOf(QStringLiteral("menu:"));
        if (calls.contains(QStringLiteral("overview"))) done << QStringLiteral("overview");
        return done;
    }
};

TEST_F(DispatchTest, EachFunctionNumberRunsItsStarterMenuOrWindow) {
    logInWithRights(paneltest::allRights());
    fakeAllStarters();
    // Several numbers may lead to the same kind, as 2 and 12 do with 货位维护, and numbers such as 0,
    // 16 and 99 do nothing between the prologue and the epilogue.
    const struct {
        int number;
        const char* action;  // "" for nothing
    } cases[] = {
        {0, ""},
        {1, "start:柜台零售"},
        {2, "start:货位维护"},
        {3, "start:批发制单"},
        {4, "start:购进制单"},
        {5, "start:购进退补价"},
        {6, "start:购进退出"},
        {7, "start:批发退补价"},
        {8, "start:批发退回"},
        {9, "menu:LSCX"},
        {10, "start:结算"},
        {11, "start:部门维护"},
        {12, "start:货位维护"},
        {13, "start:交易商维护"},
        {14, "start:商品初装"},
        {15, "start:报价方案"},
        {16, ""},
        {20, "start:科目明细"},
        {21, "start:商品资料维护"},
        {24, "start:帐簿维护"},
        {32, "start:损益单"},
        {33, "start:盘点"},
        {34, "start:拆装"},
        {36, "start:装饰工程单"},
        {39, "menu:ZSGCCX"},
        {40, "menu:GJCX"},
        {41, "menu:PFCX"},
        {42, "menu:KFCX"},
        {43, "menu:YWZM"},
        {44, "menu:ZBCX"},
        {47, "menu:JCZC"},
        {51, "start:考勤单"},
        {52, "menu:KQCX"},
        {53, "start:投诉单"},
        {54, "start:咨询单"},
        {59, "start:监理纪录"},
        {61, "overview"},
        {62, "start:产品进仓"},
        {70, "menu:TQVXMZBB"},
        {71, "start:销售订单"},
        {73, "start:应收应付登记"},
        {99, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Without emptying the list and the current task, a later row could resume a task left by
        // an earlier one instead of starting it, or be held up by the question about discarding
        // it.
        sys(QStringLiteral("Delete From WorkStatus"));
        setTask(QString());
        calls.clear();
        RunFunction(testsupport::session().app(), c.number);
        const QString expected = QString::fromUtf8(c.action);
        EXPECT_EQ(actions(), expected.isEmpty() ? QStringList() : QStringList{expected});
        // Every number runs the whole prologue and epilogue.
        EXPECT_EQ(calls.value(0), QStringLiteral("save"));
        // The last two entries are the epilogue's, whatever the function added before them.
        EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{QStringLiteral("tabs"), QStringLiteral("options")}));
        if (expected.startsWith(QStringLiteral("start:"))) {
            // Cutting the six characters of "start:" leaves the name of the kind, which must now
            // be the current one.
            EXPECT_EQ(testsupport::session().workspace().currentKind().name, expected.mid(6));
        }
    }
    // Asking for the row of 99 is allowed and yields an action of Nothing, so the dispatcher needs
    // no separate range check for such a number.
    EXPECT_EQ(functionRow(99).action, FunctionAction::Nothing);
}

TEST_F(DispatchTest, DirectStartersStartAnewWhileResumeOrStartResumesTheParkedTask) {
    logInWithRights(paneltest::allRights());
    fakeAllStarters();
    // Both kinds have a parked task, so the only difference between the two presses below is the
    // rule of the function number.
    park(QStringLiteral("柜台零售"), QStringLiteral("LSD00000009"));
    park(QStringLiteral("购进制单"), QStringLiteral("JHD00000007"));

    // Number 1 starts directly: it takes a new key and leaves the parked LSD00000009 in the list,
    // to be resumed some other way.
    RunFunction(testsupport::session().app(), 1);
    EXPECT_EQ(callsOf(QStringLiteral("start:")), QStringList{QStringLiteral("start:柜台零售")});
    EXPECT_NE(testsupport::session().workspace().currentTaskKey(), QStringLiteral("LSD00000009"));
    EXPECT_TRUE(parkedKeys().contains(QStringLiteral("LSD00000009")));

    calls.clear();
    // Number 4 resumes if it can: the starter is not called at all, and the parked document comes
    // back under its old key.
    RunFunction(testsupport::session().app(), 4);
    EXPECT_TRUE(callsOf(QStringLiteral("start:")).isEmpty());
    EXPECT_TRUE(calls.contains(QStringLiteral("restore:JHD00000007")));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("购进制单"));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000007"));
    // A resumed task is noted in the operation log just as a started one is.
    EXPECT_EQ(dataPart().operationLog().lastAction, QStringLiteral("购进制单"));
}

TEST_F(DispatchTest, ARefusedStartLeavesNoKindOfItsOwnCurrent) {
    // The only right held is 查询, so the numbers 4, 14 and 6 pressed below are all refused.
    logInWithRights(QStringLiteral("查询;"));
    fakeAllStarters();

    RunFunction(testsupport::session().app(), 4);
    EXPECT_EQ(ui().messageTexts(), QStringList{kRightsWarning});
    // The refusal has to come before the kind is made current; otherwise the window would stand in
    // a task that was never started.
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
    EXPECT_TRUE(callsOf(QStringLiteral("start:")).isEmpty());
    EXPECT_EQ(dataPart().operationLog().lastAction, QString());

    // The 商品初装 notice comes only before a start: a refusal shows the warning alone.
    ui().clear();
    RunFunction(testsupport::session().app(), 14);
    EXPECT_EQ(ui().messageTexts(), QStringList{kRightsWarning});
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());

    // A settlement that the prologue kept stays current with its own key.
    ui().clear();
    // The settlement needs both its row in the task list and its place as the current task, as it
    // would have after a real start.
    park(QStringLiteral("结算"), QStringLiteral("JSD00000001"));
    setTask(QStringLiteral("结算"), QStringLiteral("JSD00000001"));
    RunFunction(testsupport::session().app(), 6);
    EXPECT_EQ(ui().messageTexts(), QStringList{kRightsWarning});
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("结算"));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JSD00000001"));
}

TEST_F(DispatchTest, AFunctionWithoutItsSubsystemSaysSo) {
    logInWithRights(paneltest::allRights());
    dispatch.supervisionOverview = false;
    // An open purchase document with lines stays as it is: not parked, not offered for deletion.
    fakeStarter(QStringLiteral("购进制单"));
    RunFunction(testsupport::session().app(), 4);
    const QString document = testsupport::session().workspace().currentTaskKey();
    ASSERT_FALSE(document.isEmpty());
    // Lines in the grid are what would make the prologue ask about deleting the document, so a
    // prologue run by mistake would show up as an extra message.
    gridHolds(3);
    const QStringList parked = parkedKeys();
    // The supervision window, and every kind whose starter is not built yet.
    QList<std::pair<int, QString>> cases = {{61, QStringLiteral("监理纪录单")}};
    // The other rows are gathered from the function table itself, so a newly added starting
    // function is covered without touching this case.
    for (const FunctionRow& row : functionTable())
        if ((row.action == FunctionAction::StartNew || row.action == FunctionAction::ResumeOrStart ||
             row.action == FunctionAction::CloseThenStart) &&
            !hasTaskStarter(testsupport::session().workspace(), row.kind))
            cases << std::pair{row.number, row.target};
    // More than the hand-written row must be there, or the loop would prove nothing about the
    // starting functions.
    ASSERT_GT(cases.size(), 1);
    for (const auto& [number, name] : cases) {
        SCOPED_TRACE(number);
        ui().clear();
        calls.clear();
        const QString logged = dataPart().operationLog().lastAction;
        RunFunction(testsupport::session().app(), number);
        EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("“") + name + QStringLiteral("”在本版本中尚未提供。")});
        EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("购进制单"));
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), document);
        EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char(' ')).toStdString();  // no state saved, no pane touched
        EXPECT_EQ(parkedKeys(), parked);
        EXPECT_EQ(dataPart().operationLog().lastAction, logged);
    }

    // Without a task current it says the same.
    ui().clear();
    setTask(QString());
    RunFunction(testsupport::session().app(), cases.first().first);
    EXPECT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
}

TEST_F(DispatchTest, OpeningStockNoticeOnlyBeforeANewTask) {
    logInWithRights(paneltest::allRights());
    // Stays at -1 as long as the starter has not run. A 0 would mean that it ran before the notice
    // was shown.
    qsizetype messagesAtStart = -1;
    // Registered by hand instead of using the fake, because the number of messages has to be read
    // at the moment the starter is called.
    registerTaskStarter(testsupport::session().workspace(), biz::TaskKindId::OpeningStock, [&](biz::WorkspaceSession&) {
        messagesAtStart = ui().messages().size();
        testsupport::session().workspace().setCurrentTask({TaskKindId::OpeningStock, testsupport::session().workspace().currentTaskKey()});
        // The kind must be current before NewTask, and the key must exist before the two steps
        // after it: the tables and the row in the task list are made under that key.
        NewTask(testsupport::session().workspace());
        makeTaskTables(testsupport::session().workspace().currentKind().name, testsupport::session().workspace().currentTaskKey(), false);
        SyncTaskList(testsupport::session().workspace(), TaskListSync::Register);
    });

    RunFunction(testsupport::session().app(), 14);
    ASSERT_EQ(ui().messageTexts(), QStringList{kOpeningStockNotice});
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("商品初装"));
    EXPECT_EQ(messagesAtStart, 1) << "the notice comes before the starter";
    const QString started = testsupport::session().workspace().currentTaskKey();
    EXPECT_FALSE(started.isEmpty());

    // Leaving it parks it (its lines are in the grid and the user keeps it); the button resumes it.
    gridHolds(2);
    ui().clear();
    // Answers the question about deleting the document with No, so the same press first parks the
    // task and then finds it again.
    ui().answer(platform::vbNo);
    messagesAtStart = -1;
    RunFunction(testsupport::session().app(), 14);
    // Only the question is shown. Resuming is no new start, so the notice about the opening stock
    // stays away.
    EXPECT_EQ(ui().messageTexts(),
              QStringList{QStringLiteral("删除商品初装（") + started + QStringLiteral("）单据吗？")});
    EXPECT_EQ(messagesAtStart, -1);
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), started);
}

TEST_F(DispatchTest, PrologueClosesMasterDataAndOffersToDiscardADocument) {
    logInWithRights(paneltest::allRights());
    fakeAllStarters();
    // Takes the place of the real closing. It must clear the current task itself, as a closing
    // does, or the kind would still be current when the function goes on.
    testsupport::recordingShell().actions[QStringLiteral("close")] = [this] {
        calls << QStringLiteral("close:") + testsupport::session().workspace().currentKind().name;
        setTask(QString());
    };

    setTask(QStringLiteral("货位维护"), QStringLiteral("Huo4Wie4Wei2Hu4Temp"));
    RunFunction(testsupport::session().app(), 0);
    // Pins the whole sequence for a master data task: the state is saved, the result hidden and
    // the task closed without a question, and only then comes the epilogue.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("save"), QStringLiteral("hideResult"), QStringLiteral("close:货位维护"),
                                  QStringLiteral("tabs"), QStringLiteral("options")}));
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());

    // A document with lines: No parks it and the same button resumes it at once.
    RunFunction(testsupport::session().app(), 4);
    const QString first = testsupport::session().workspace().currentTaskKey();
    gridHolds(3);
    ui().answer(platform::vbNo);
    calls.clear();
    RunFunction(testsupport::session().app(), 4);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("删除购进制单（") + first + QStringLiteral("）单据吗？"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("任务提示"));
    EXPECT_TRUE(calls.contains(QStringLiteral("restore:") + first));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), first);

    // Yes discards it: its number is free again and the new task takes it.
    ui().answer(platform::vbYes);
    calls.clear();
    RunFunction(testsupport::session().app(), 4);
    EXPECT_EQ(callsOf(QStringLiteral("start:")), QStringList{QStringLiteral("start:购进制单")});
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), first);
    // One key is left: the discarded document is gone from the list and the new one is registered
    // under the same number.
    EXPECT_EQ(parkedKeys(), QStringList{first});
}

TEST_F(DispatchTest, SettlementAndQueryStayCurrentThroughTheProlugue) {
    logInWithRights(paneltest::allRights());
    // Five lines would raise the question about deleting if the current task were a document; a
    // settlement and a query must be spared it.
    gridHolds(5);
    // The two kinds differ in one point: a settlement has the result pane hidden, while a query
    // keeps it.
    const struct {
        const char* kind;
        const char* key;
        bool resultHidden;
    } cases[] = {{"结算", "JSD00000002", true}, {"查询", "CXD00000004", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        calls.clear();
        setTask(QString::fromUtf8(c.kind), QString::fromUtf8(c.key));
        // Number 9 opens a menu and starts no task of its own, so what is current afterwards is
        // what the prologue left.
        RunFunction(testsupport::session().app(), 9);
        EXPECT_TRUE(ui().messageTexts().isEmpty()) << "no discard question";
        EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString::fromUtf8(c.kind));
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString::fromUtf8(c.key));
        EXPECT_EQ(calls.contains(QStringLiteral("hideResult")), c.resultHidden);
        // With no task started, the operation log names the kind that stayed current.
        EXPECT_EQ(dataPart().operationLog().lastAction, QString::fromUtf8(c.kind));
    }
}

TEST_F(DispatchTest, AccountDetailClosesTheTaskStillCurrentFirst) {
    logInWithRights(paneltest::allRights());
    fakeAllStarters();
    testsupport::recordingShell().actions[QStringLiteral("close")] = [this] {
        calls << QStringLiteral("close:") + testsupport::session().workspace().currentKind().name;
        setTask(QString());
    };
    // A settlement is not closed by the prologue, so the closing seen below must come from
    // function 20 itself.
    setTask(QStringLiteral("结算"), QStringLiteral("JSD00000002"));
    RunFunction(testsupport::session().app(), 20);
    // The anchored pattern drops the entries for saving, tabs and options and keeps the order of
    // the two that matter: first the closing, then the start.
    EXPECT_EQ(calls.filter(QRegularExpression(QStringLiteral("^(close|start):"))),
              (QStringList{QStringLiteral("close:结算"), QStringLiteral("start:科目明细")}));
}

TEST_F(DispatchTest, WithoutThePostingMasterDataAndSettlementStillClose) {
    logInWithRights(paneltest::allRights());
    // Here the shell's step runs the real closing instead of a recorded one. A closing that fails
    // would end the program, so it cannot pass unnoticed.
    testsupport::recordingShell().actions[QStringLiteral("close")] = [] {
        if (CloseCurrentTask(testsupport::session().documents()) == CloseOutcome::Failed) platform::EndProgram();
    };
    setTask(QStringLiteral("帐簿维护"), QStringLiteral("Zhang2Bu4Zhi1Liao4Wei2Hu4"));
    RunFunction(testsupport::session().app(), 0);
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());

    // A settlement closes as its closing does: deleted from the task list.
    park(QStringLiteral("结算"), QStringLiteral("JSD00000003"));
    setTask(QStringLiteral("结算"), QStringLiteral("JSD00000003"));
    // This function takes the workspace, while CloseCurrentTask above takes the documents part of
    // the session; the names differ only in the first letter.
    closeCurrentTask(testsupport::session().workspace());
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    EXPECT_TRUE(parkedKeys().isEmpty());
}

TEST_F(DispatchTest, QueryMenuUnderTheButtonOrAtThePointerForTheCommandFile) {
    logInWithRights(paneltest::allRights());
    FunctionPanel panel(testsupport::session());
    panel.resize(200, 600);
    // A widget that is not shown gets no resize event yet, so the layout of the buttons has to be
    // asked for by hand before their positions are read.
    panel.Form_Resize();
    ASSERT_TRUE(panel.probe().button(9));
    const QRect button = panel.buttonGeometryTwips(9);

    RunFunction(testsupport::session().app(), 9);
    EXPECT_EQ(calls.filter(QStringLiteral("menu:")), QStringList{QStringLiteral("menu:LSCX")});
    // The menu hangs 50 twips to the right of the button's left edge and 340 below its bottom
    // edge. The sum is made in twips, turned into pixels and only then mapped to the screen.
    EXPECT_EQ(menuAt, panel.mapToGlobal(QPoint(platform::twipsToPixelsX(&panel, button.left() + 50),
                                               platform::twipsToPixelsY(&panel, button.top() + button.height() + 340))));

    // The marker in the tag tells the dispatcher that the press came from the command file and not
    // from the mouse, so the position of button 40 plays no part.
    panel.SetCommand8Tag(0, kPollerCallMarker);
    RunFunction(testsupport::session().app(), 40);
    EXPECT_EQ(menuAt, QCursor::pos());
    EXPECT_EQ(panel.Command8Tag(0), QString()) << "every call ends with the marker emptied";
}

// The window steps around each function (the title and the exit label follow the current task by
// themselves): the reader's keyboard hook on only for a function that wants it (and then not
// switched off by the epilogue), a query menu at the pointer only for a press with the command
// file's marker.
TEST_F(DispatchTest, WindowStepsAroundAFunction) {
    logInWithRights(paneltest::allRights());
    fakeAllStarters();
    // The empty lists are expectations too. For number 51 they mean that nothing comes before
    // "keyboard on" and that the epilogue adds no "keyboard" after it, which would switch the hook
    // off again.
    const QStringList before;
    const QStringList after = {QStringLiteral("keyboard")};
    const QStringList afterWithHook;
    const struct {
        int number;
        QString marker;
        QStringList steps;
    } cases[] = {
        {0, {}, before + after},
        {11, {}, before + after},
        {51, {}, before + QStringList{QStringLiteral("keyboard on")} + afterWithHook},
        {9, {}, before + QStringList{QStringLiteral("menu:LSCX 9 under the button")} + after},
        {40, kPollerCallMarker, before + QStringList{QStringLiteral("menu:GJCX 40 at the pointer")} + after},
    };
    // The shell's window steps go into the same list as the menus, in the order they come.
    testsupport::RecordingShell& shell = testsupport::useRecordingShell();
    // The actions keep a reference to the given list, so they must be set anew for each window
    // object before the next press. The name is captured by value because the loop variable
    // changes.
    const auto stepsInto = [&shell](QStringList& steps) {
        for (const char* call : {"keyboard on", "keyboard"})
            shell.actions[QString::fromUtf8(call)] = [&steps, name = QString::fromUtf8(call)] { steps << name; };
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        testsupport::RecordingDispatchWindows windows;
        stepsInto(windows.steps);
        // Set right before the press, because RunFunction empties the marker at its end and a
        // marker from one row cannot serve the next.
        testsupport::session().app().functionCallMarker() = c.marker;
        RunFunction(testsupport::session().app(), c.number);
        EXPECT_EQ(windows.steps, c.steps);
        EXPECT_EQ(testsupport::session().app().functionCallMarker(), QString());
        setTask(QString());
    }
    // A function whose routine is missing changes no window.
    testsupport::session().workspace().taskStarters().clear();
    testsupport::RecordingDispatchWindows windows;
    stepsInto(windows.steps);
    RunFunction(testsupport::session().app(), 11);
    EXPECT_TRUE(windows.steps.isEmpty());
    // The actions still refer to the list inside windows, which is about to be destroyed, so they
    // are removed while it exists.
    shell.actions.clear();
}

TEST_F(DispatchTest, QueryMenuItemsOpenTheirQueryOrSayTheyAreNotThereYet) {
    // Every menu of the table exists with items.
    for (const QueryMenu& m : queryMenus()) {
        // Building each menu from its name shows that the table and the builder agree, without any
        // function being pressed.
        std::unique_ptr<QMenu> menu = buildQueryMenu(testsupport::session().app(), m.name);
        ASSERT_TRUE(menu) << m.name.toStdString();
        EXPECT_EQ(menu->title(), m.caption);
        EXPECT_FALSE(m.items.isEmpty());
    }
    std::unique_ptr<QMenu> retail = buildQueryMenu(testsupport::session().app(), QStringLiteral("LSCX"));
    QAction* past = findAction(*retail, QStringLiteral("往日销售查询"));
    // The item must carry a submenu of its own; the assertion guards the line below, which follows
    // that pointer.
    ASSERT_TRUE(past && past->menu());
    EXPECT_TRUE(findAction(*past->menu(), QStringLiteral("往日商品日销售汇总")));

    // Plays the user's choice: the item it returns is the one taken from the menu that pops up.
    // This one has no query behind it yet, so the press ends in a message.
    choose = [](QMenu& menu) { return findAction(menu, QStringLiteral("零售交接班查询")); };
    RunFunction(testsupport::session().app(), 9);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("“零售交接班查询”在本版本中尚未提供。")});

    // With the queries switched on, the chosen item leads to an opening. Its caption 投诉查询 differs
    // from the name 投诉情况查询 that is opened, so the item must map one to the other.
    dispatch.queries = true;
    choose = [](QMenu& menu) { return findAction(menu, QStringLiteral("投诉查询")); };
    RunFunction(testsupport::session().app(), 52);
    EXPECT_EQ(dispatch.opened, QStringList{QStringLiteral("tousuchaxun/投诉情况查询")});
}

TEST_F(DispatchTest, TheExitAndTheCommandFilePressThroughTheFunctionPanel) {
    logInWithRights(paneltest::allRights());
    // The program's own shell leaves through the panel's dispatcher.
    testsupport::session().workspace().setShellRoutines(&programShellRoutines(testsupport::session()));
    // Kept only to compare addresses after the panel is gone; it is never followed then.
    const DisplayPaneRoutines* panelRoutines = nullptr;
    {
        // The panel hooks itself into the session for as long as it lives. The inner block ends
        // its life, so the lines after it show the session without a panel.
        FunctionPanel panel(testsupport::session());
        setTask(QStringLiteral("部门维护"));
        testsupport::session().workspace().shellRoutines().leaveCurrentTask();
        EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());

        panelRoutines = &testsupport::session().queries().displayPaneRoutines();
        // The press arrives through the session's routines with the marker as an argument, as the
        // command file makes it, so the menu has to open at the pointer.
        testsupport::session().queries().displayPaneRoutines().pressFunction(42, kPollerCallMarker);
        EXPECT_EQ(callsOf(QStringLiteral("menu:")), QStringList{QStringLiteral("menu:KFCX")});
        EXPECT_EQ(menuAt, QCursor::pos());
        EXPECT_EQ(testsupport::session().app().functionCallMarker(), QString());
    }
    setTask(QStringLiteral("部门维护"));
    testsupport::session().workspace().shellRoutines().leaveCurrentTask();
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("部门维护")) << "without the panel there is nothing to leave through";
    EXPECT_NE(&testsupport::session().queries().displayPaneRoutines(), panelRoutines);
    setTask(QString());
}

}  // namespace

namespace {

using testsupport::ServicesWithHook;

// The dispatch cases with a second program locking the business file. The messages go through
// services, whose hook can act at the moment a message is shown.
class BusyDispatchTest : public DispatchTest {
protected:
    void SetUp() override {
        // Connections opened from here on wait a moment only before they report a lock.
        testsupport::session().dao().setBusyTimeout(50);
        DispatchTest::SetUp();
    }
    void TearDown() override {
        // The platform holds a pointer to services, a member of this fixture, so the usual ui()
        // must be back in place before the fixture is taken down.
        testsupport::session().platform().setServices(&ui());
        DispatchTest::TearDown();
    }
    ServicesWithHook services;
};

}  // namespace

// Every function of the panel, pressed while a document is open and another program holds the
// business file's write lock: the prologue discards the document (answered Yes), its deletion
// waits with the busy message, and the function goes on once the lock is free. None ends the
// program.
TEST_F(BusyDispatchTest, EveryFunctionLeavingADocumentWaitsForAnotherProgramsWriteLock) {
    logInWithRights(paneltest::allRights());
    fakeAllStarters();
    testsupport::session().platform().setServices(&services);
    int discarded = 0;
    for (const FunctionRow& row : functionTable()) {
        SCOPED_TRACE(row.number);
        // Each round begins without a current task, so that pressing 4 gives a purchase document,
        // new or resumed, and no question left over from the function before.
        setTask(QString());
        RunFunction(testsupport::session().app(), 4);
        const QString document = testsupport::session().workspace().currentTaskKey();
        ASSERT_FALSE(document.isEmpty());
        gridHolds(3);
        services.clear();
        const QString question = QStringLiteral("删除购进制单（") + document + QStringLiteral("）单据吗？");
        // Started only after the document is open, because opening it has to write as well. The
        // assertion makes sure the lock is really held before the function is pressed.
        testsupport::WriterProcess writer(dataPart().dataFilePath());
        ASSERT_TRUE(writer.writing());
        // The lock is given up from inside the busy message, so the waiting ends only after the
        // message has been shown and the next try can succeed.
        services.onMessage = [&](const QString& text) {
            if (text == kBusyMessage) writer.release();
        };
        bool ended = false;
        try {
            RunFunction(testsupport::session().app(), row.number);  // the question: its first button, Yes
        } catch (const platform::ProgramEnded&) {
            ended = true;
        }
        // The hook refers to the writer of this round, so it must be gone before the writer is.
        // The release after it covers functions that never showed the busy message.
        services.onMessage = nullptr;
        writer.release();
        EXPECT_FALSE(ended) << services.messageTexts().join(QLatin1Char('|')).toStdString();
        const QStringList shown = services.messageTexts();
        if (!shown.contains(question)) continue;  // the function keeps the document (not built here)
        ++discarded;
        // The busy message must be the very next one after the question. Taking a slice gives an
        // empty list when nothing follows, so the check fails instead of reading past the end.
        EXPECT_EQ(shown.mid(shown.indexOf(question) + 1, 1), QStringList{kBusyMessage});
        // A new purchase document takes the number given back; any other function leaves it free.
        if (testsupport::session().workspace().currentTaskKey() == document) continue;
        // The number must be gone from the documents table as well as from the task list; a
        // deletion that only half succeeded would leave it in one of them.
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Go4Jin4Dan1Ju4 Where T102 = ?"), {document}), 0);
        EXPECT_FALSE(parkedKeys().contains(document));
    }
    // Rounds that keep the document skip the checks above, so this count makes sure that enough
    // functions really went through the locked deletion.
    EXPECT_GT(discarded, 10);
}
