/*
 * Checks how the program is left through ExitSystem, through the window's close box, and through
 * ChongXinDengLu, which swaps the user while the program runs. The fixture hooks lambdas onto a
 * recording shell; each appends a line to a shared list, so comparing that list checks both which
 * steps ran and their order. Messages are answered from a script set before the call, and the
 * log-in dialog is driven by a runner that must be installed before ChongXinDengLu. A program end
 * arrives as a ProgramEnded exception, which lets a test look at the log, settings and calls
 * afterwards.
 */
#include "data/operation_log.h"
#include "tests/support/fresh_session.h"
#include "tests/support/shell_fixture.h"

#include "app/exit.h"
#include "app/ui/change_of_user.h"
#include "data/settings.h"
#include "platform/platform.h"
#include "tests/support/database_fixture.h"
#include "tests/support/file_alone.h"
#include "tests/support/recording_main_window.h"
#include "workspace/task_list.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

using namespace shelltest;

namespace {

// The data part of the case's session.
biz::DataSession& dataPart() { return testsupport::session().data(); }

// Expected as the last log entry both after a confirmed exit and after a failed new log-in, so the
// two ways out are held to the same line.
const QString kBye = QStringLiteral("--------退出系统---------");
const QString kNoRight = QStringLiteral("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系");
}  // namespace

class ExitTest : public ShellTest {
protected:
    // A fatal assertion in the base SetUp only returns from that function, hence the check before
    // going on to log in on a half-built session. The pane state row is created here if absent,
    // because the exit updates an existing row but adds none.
    void SetUp() override {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        logInAsAdministrator();
        biz::ReadSettingOrAdd(dataPart(), QStringLiteral("系统参数"), QStringLiteral("导航"), QStringLiteral("2"));

        // The main window, its panes and the reader, as far as the exit sees them.
        testsupport::RecordingShell& shell = testsupport::recordingShell();
        shell.paneState = 0;
        // The exit flag is recorded with the task kind, because the moment it flips matters: the
        // current task must be left while the flag is still 0, and the reader step must already
        // see 1 and no task.
        shell.actions[QStringLiteral("leave")] = [this] {
            calls << QStringLiteral("leave %1 exiting %2").arg(testsupport::session().workspace().currentKind().name).arg(testsupport::session().data().state().programExiting);
        };
        shell.actions[QStringLiteral("reader")] = [this] {
            calls << QStringLiteral("reader [%1] exiting %2").arg(testsupport::session().workspace().currentKind().name).arg(testsupport::session().data().state().programExiting);
        };
        shell.actions[QStringLiteral("keyboard")] = [this] { calls << QStringLiteral("keyboard"); };
        // Reading the last log entry at this moment shows that the exit line was written before
        // the unload. With an empty log the index is -1, for which value() gives an empty string
        // instead of failing.
        shell.actions[QStringLiteral("unload")] = [this] {
            calls << QStringLiteral("unload, last log %1").arg(logActions().value(logActions().size() - 1));
        };
        // The failed log-in message is expected to carry exactly this text as its title, trailing
        // blanks included.
        shell.caption = QStringLiteral("商业管理   《购进制单》 -  JHD00000001   ");
    }

    // The fallback text tells a missing row apart from a stored value, which the test without a
    // row depends on.
    QString storedPaneState() {
        return biz::ReadSetting(dataPart(), QStringLiteral("系统参数"), QStringLiteral("导航"))
            .value_or(QStringLiteral("<none>"));
    }

    // Bound when the fixture is constructed, before SetUp runs. Tests write through it straight
    // into the shell, so recordingShell() has to keep returning the same object.
    std::optional<int>& paneState = testsupport::recordingShell().paneState;
    QStringList calls;
};

// The pane state is stored even though the user backs out, while the steps that cannot be undone,
// the log line, the exit flag and the unloading, must not have begun.
TEST_F(ExitTest, CancelKeepsTheProgramButStoresThePaneState) {
    paneState = 1;
    ui().answer(platform::vbCancel);
    biz::ExitSystem(testsupport::session().workspace(), -1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("确认退出系统吗？"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("退出"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbOKCancel);
    EXPECT_EQ(storedPaneState(), QStringLiteral("1"));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(ui().ended());
    EXPECT_TRUE(logActions().isEmpty());
    EXPECT_EQ(testsupport::session().data().state().programExiting, 0);
}

TEST_F(ExitTest, ConfirmedExitLeavesTheTaskLogsAndEnds) {
    struct Case {
        int ask;
        // Only -1 brings up the question; 0 and 1 both go straight to the exit, so no answer is
        // scripted for them and no message may appear.
        bool asks;
    } cases[] = {{-1, true}, {0, false}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ask);
        // The cases share one session, so whatever the previous exit left must be reset. A flag
        // still at 1, for instance, would turn the expected "leave ... exiting 0" into "exiting
        // 1".
        ui().clear();
        calls.clear();
        dataPart().operationLog() = {};
        testsupport::session().data().state().programExiting = 0;
        testsupport::session().workspace().setCurrentTask({biz::TaskKindId::PurchaseDocument, QStringLiteral("JHD00000001")});
        paneState = 2;
        if (c.asks) ui().answer(platform::vbOK);
        EXPECT_THROW(biz::ExitSystem(testsupport::session().workspace(), c.ask), platform::ProgramEnded);
        EXPECT_EQ(ui().messages().size(), c.asks ? 1 : 0);
        // The full list fixes the order: leave the task, then the reader with no current kind,
        // then the keyboard, then the unload with the exit line already logged.
        EXPECT_EQ(calls, (QStringList{QStringLiteral("leave 购进制单 exiting 0"), QStringLiteral("reader [] exiting 1"),
                                      QStringLiteral("keyboard"), QStringLiteral("unload, last log ") + kBye}));
        EXPECT_TRUE(testsupport::session().workspace().currentTaskKey().isEmpty());
        EXPECT_EQ(storedPaneState(), QStringLiteral("2"));
        EXPECT_TRUE(ui().ended());
    }
}

TEST_F(ExitTest, NoPaneStateRowMeansNothingIsAdded) {
    // Removes the row that SetUp made sure of. The shell still has pane state 0 to offer, so a row
    // appearing afterwards could only come from the exit adding one.
    dataPart().settingsDatabase()
        ->Execute(QStringLiteral("Delete From SysInIs Where Index = '系统参数' And Name = '导航'"));
    ui().answer(platform::vbCancel);
    biz::ExitSystem(testsupport::session().workspace(), -1);
    EXPECT_EQ(storedPaneState(), QStringLiteral("<none>"));
}

TEST_F(ExitTest, CloseBoxAsksThroughTheExitTimerAndAsksAgainAfterCancel) {
    auto* window = new QWidget;
    auto* guard = new biz::MainWindowCloseGuard(testsupport::session().workspace(), window);
    EXPECT_TRUE(guard->QueryUnload(false));  // the program closing its own window is let through
    EXPECT_FALSE(guard->Timer1->isActive());

    // The close box is refused at once and the question is left to a 10 ms timer. The handler is
    // called directly, so no event loop is needed. The second round shows that a cancelled
    // question leaves the guard able to ask again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(guard->QueryUnload(true));
        EXPECT_TRUE(guard->Timer1->isActive());
        EXPECT_EQ(guard->Timer1->interval(), 10);
        ui().answer(platform::vbCancel);
        guard->Timer1_Timer();
        EXPECT_FALSE(guard->Timer1->isActive());
        EXPECT_FALSE(ui().ended());
    }
    EXPECT_EQ(ui().messages().size(), 2);

    window->show();
    window->close();  // a close the program makes: no question
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ui().messages().size(), 2);
    delete window;
}

class NewLogInTest : public ExitTest {
protected:
    // The runner is called later, inside ChongXinDengLu, so it captures copies of number and
    // password; references to the arguments would dangle by then.
    void scriptLogIn(const QString& number, const QString& password) {
        testsupport::session().app().setLoginModalRunner([number, password](biz::LoginDialog& d) {
            EXPECT_TRUE(d.probe().password->text().isEmpty());  // emptied before the showing
            typeAndPressOK(d, number, password);
        });
    }
};

// First a user who holds the right for the current task takes over and nothing is touched, then
// one without it, for whom the task has to go.
TEST_F(NewLogInTest, AnotherUserTakesOverAndKeepsOnlyTheTaskHeMayWorkIn) {
    addGroup(QStringLiteral("采购"), QStringLiteral("购进制单;"));
    addGroup(QStringLiteral("店员"), QStringLiteral("柜台零售;"));
    addStaff(QStringLiteral("buyer"), QStringLiteral("b"), {}, QStringLiteral("采购 "));
    addStaff(QStringLiteral("clerk"), QStringLiteral("c"), {}, QStringLiteral("店员 "));
    testsupport::recordingShell().actions[QStringLiteral("close")] = [this] {
        calls << QStringLiteral("close");
        testsupport::session().workspace().clearCurrentTask();
    };
    testsupport::recordingShell().actions[QStringLiteral("reset")] = [this] { calls << QStringLiteral("reset"); };
    testsupport::useRecordingMainWindowRoutines().actions[QStringLiteral("save state")] = [this] {
        // Recording the key proves that the task is still current while its state is being saved;
        // cleared too early, the line would end after "save ".
        calls << QStringLiteral("save ") + testsupport::session().workspace().currentTaskKey();
    };
    const QString key = QStringLiteral("JHD00000001");
    // The one listed task. The count must still be 1 after each case, so setting the document
    // aside may neither delete its row nor add a second.
    dataPart().settingsDatabase()
        ->Execute(QStringLiteral("Insert Into WorkStatus(TagS,KeyS,TextS) Values('购进制单','JHD00000001','JHD00000001   购进制单')"));
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::PurchaseDocument, key});

    scriptLogIn(QStringLiteral("buyer"), QStringLiteral("b"));
    biz::ChongXinDengLu(testsupport::session());
    EXPECT_EQ(testsupport::session().data().state().userNumber, QStringLiteral("buyer"));
    EXPECT_EQ(testsupport::session().data().state().userName, QStringLiteral("buyer的名字"));
    EXPECT_TRUE(calls.isEmpty());  // holds the right: the task stays
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_TRUE(logActions().isEmpty());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), key);

    // Without the right the task is set aside as it stands, for its owner: no question about it,
    // its state saved, still listed; no task is current.
    const struct {
        biz::TaskKindId kind;
        QString key;
        QStringList calls;
    } cases[] = {
        {biz::TaskKindId::PurchaseDocument, key,
         {QStringLiteral("save ") + key, QStringLiteral("keyboard"), QStringLiteral("reset")}},
        {biz::TaskKindId::Traders, QStringLiteral("Ke4Shang1Wei2Hu4"),
         {QStringLiteral("close"), QStringLiteral("keyboard"), QStringLiteral("reset")}},
    };
    // A purchase document is saved, whereas the trader upkeep is closed. Both then get the
    // keyboard and reset steps, in that order.
    for (const auto& c : cases) {
        SCOPED_TRACE(biz::kindName(c.kind).toStdString());
        ui().clear();
        calls.clear();
        testsupport::session().workspace().setCurrentTask({c.kind, c.key});
        scriptLogIn(QStringLiteral("clerk"), QStringLiteral("c"));
        biz::ChongXinDengLu(testsupport::session());
        EXPECT_EQ(testsupport::session().data().state().userNumber, QStringLiteral("clerk"));
        EXPECT_EQ(ui().messageTexts(), QStringList{kNoRight});
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(testsupport::session().workspace().currentTask(), biz::CurrentTask{});
        EXPECT_EQ(biz::taskListItems(*testsupport::session().data().settingsDatabase()).size(), 1);
        EXPECT_FALSE(ui().ended());
    }
}

// The user leaving may copy the files for a backup while the dialog waits for the next one.
TEST_F(NewLogInTest, EachFileAloneHoldsTheWorkOfTheUserLeaving) {
    const biz::AppState& s = testsupport::session().data().state();
    const struct {
        QString file, password;
        // References to the open databases, not fresh handles: the same objects are checked for
        // being open once the log-in is over.
        dao::Database& db;
    } files[] = {
        {dataPart().dataFilePath(), s.dataPassword, *dataPart().businessDatabase()},
        {path(biz::kSettingsDbKey), s.sysPassword, *dataPart().settingsDatabase()},
        {path(biz::kTempDbKey), s.tempPassword, *dataPart().tempDatabase()},
        {path(QStringLiteral("Only.mdb")), QString(), *s.onlyDb},
    };
    for (const auto& f : files) {
        // Written just before the change of user, with nothing here closing the database, so the
        // row reaches a copy only if the change of user puts it into the file first.
        f.db.Execute(QStringLiteral("Create Table 当天 (A Text(20))"));
        f.db.Execute(QStringLiteral("Insert Into 当天 (A) Values ('销售')"));
    }
    QStringList copied;
    testsupport::session().app().setLoginModalRunner([&](biz::LoginDialog& d) {
        for (const auto& f : files) {
            // Each copy is opened while the dialog is up. A copy that won't open or lacks the row
            // leaves its name out of the list, so the final comparison shows which file fell
            // short.
            dao::DatabasePtr copy = testsupport::openCopyOfFileAlone(f.file, scratch() + QStringLiteral("backup"), f.password);
            if (copy && testsupport::queryRows(*copy, QStringLiteral("Select A From 当天")) == QList<QStringList>{{QStringLiteral("销售")}})
                copied << QFileInfo(f.file).fileName();
        }
        typeAndPressOK(d, adminNumber(), adminPassword());
    });
    biz::ChongXinDengLu(testsupport::session());
    EXPECT_EQ(copied, (QStringList{QStringLiteral("DataVOV.mdb"), biz::kSettingsDbKey, biz::kTempDbKey, QStringLiteral("Only.mdb")}));
    // The program goes on with its files open.
    EXPECT_FALSE(ui().ended());
    for (const auto& f : files) EXPECT_TRUE(f.db.IsOpen());
}

TEST_F(NewLogInTest, FailedNewLogInEndsTheProgramWithTheExitLine) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void(biz::LoginDialog&)> user;
    } cases[] = {
        {"cancelled", [] {}, [](biz::LoginDialog& d) { d.cmdCancel_Click(); }},
        {"refused after an earlier good new log-in",
         [this] {
             scriptLogIn(adminNumber(), adminPassword());
             biz::ChongXinDengLu(testsupport::session());
             // A fatal assertion inside this lambda leaves only the lambda, not the test. It
             // confirms that the dialog really holds a success, which the refused attempt that
             // follows must not inherit.
             ASSERT_TRUE(biz::loginDialog(testsupport::session())->loggedIn());
             setStaffField(adminNumber(), QStringLiteral("ZYB"), QStringLiteral("1"));
         },
         [](biz::LoginDialog& d) { typeAndPressOK(d, adminNumber(), adminPassword()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs ahead of the clearing, so that messages, calls and log entries from the earlier
        // good log-in don't count towards the failing one.
        c.before();
        ui().clear();
        calls.clear();
        dataPart().operationLog() = {};
        testsupport::session().app().setLoginModalRunner(c.user);
        EXPECT_THROW(biz::ChongXinDengLu(testsupport::session()), platform::ProgramEnded);
        const platform::ShownMessage failed = ui().lastMessage();
        EXPECT_EQ(failed.text, QStringLiteral("登陆失败！"));
        EXPECT_EQ(failed.buttons, platform::vbInformation);
        EXPECT_EQ(failed.title, QStringLiteral("商业管理   《购进制单》 -  JHD00000001   "));
        EXPECT_EQ(logActions().value(logActions().size() - 1), kBye);
        EXPECT_TRUE(calls.contains(QStringLiteral("keyboard")));
    }
}
