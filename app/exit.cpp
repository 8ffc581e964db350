#include "app/exit.h"

#include "workspace/workspace_session.h"
#include "data/operation_log.h"
#include "workspace/shell_routines.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "data/app_state.h"
#include "data/settings.h"
#include "data/unhandled_error.h"
#include "platform/platform.h"
#include "runtime/functions.h"

#include <QEvent>
#include <QTimer>

namespace biz {

namespace {

const QString kSection = QStringLiteral("系统参数");
const QString kPaneStateKey = QStringLiteral("导航");

void storeDisplayPaneState(DataSession& data, ShellRoutines& shell) {
    const std::optional<int> state = shell.displayPaneWindowState();
    if (!state) return;
    try {
        // Only an existing row is updated; start-up is the one that creates it.
        if (ReadSetting(data, kSection, kPaneStateKey))
            WriteSetting(data, kSection, kPaneStateKey, QString::number(*state));
    } catch (const std::runtime_error&) {
        // A state that cannot be stored must not keep the user from leaving.
    }
}

}  // namespace

void ExitSystem(WorkspaceSession& workspace, int ask) {
    ShellRoutines& shell = workspace.shellRoutines();
    storeDisplayPaneState(workspace.data(), shell);
    if (ask == -1 &&
        platform::MsgBox(QStringLiteral("确认退出系统吗？"), platform::vbOKCancel, QStringLiteral("退出")) !=
            platform::vbOK)
        return;

    shell.leaveCurrentTask();
    AppState& state = workspace.data().state();
    state.programExiting = 1;
    workspace.clearCurrentTask();
    shell.startStopReader();
    shell.stopKeyboardHook();
    WriteOperationLog(workspace.data(), QStringLiteral("--------退出系统---------"));
    shell.unloadMainWindow();
    platform::EndProgram();
}

void FinishChangeOfUser(WorkspaceSession& workspace, bool loggedIn) {
    if (loggedIn) {
        KeepCurrentTaskForUser(workspace);
        return;
    }
    const QString title = workspace.shellRoutines().mainWindowCaption();
    platform::MsgBox(QStringLiteral("登陆失败！"), platform::vbOKOnly | platform::vbInformation, title);
    ExitSystem(workspace, 0);
}

MainWindowCloseGuard::MainWindowCloseGuard(WorkspaceSession& workspace, QObject* mainWindow)
    : QObject(mainWindow), workspace_(workspace) {
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { runEndingOnError([this] { Timer1_Timer(); }); });
    mainWindow->installEventFilter(this);
}

bool MainWindowCloseGuard::QueryUnload(bool fromControlMenu) {
    if (!fromControlMenu) return true;
    Timer1->start();
    return false;
}

void MainWindowCloseGuard::Timer1_Timer() {
    // Stopped first: the question is modal and the timer must not tick under it.
    Timer1->stop();
    ExitSystem(workspace_, -1);
}

bool MainWindowCloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == parent()) {
        // A close from the window system is the user's; one the program makes is not.
        if (!QueryUnload(event->spontaneous())) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace biz
