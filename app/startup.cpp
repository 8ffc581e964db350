/*
 * Takes the program from its folder to a logged-in workspace. OpenProgramDatabases claims the
 * single instance, takes the lock database and opens the others; PrepareDatabasesForLogIn upgrades
 * them and clears unfinished tasks; AfterLogin shows the workspace. They share the session's
 * state, above all the program folder, which must be set before a path or the default instance
 * name is derived from it.
 */
#include "app/startup.h"

#include "app/session.h"

#include "data/operation_log.h"
#include "workspace/shell_routines.h"
#include "data/app_state.h"
#include "data/database_opening.h"
#include "data/databases.h"
#include "data/options.h"
#include "data/program_settings.h"
#include "data/settings.h"
#include "data/unhandled_error.h"
#include "data/upgrade.h"
#include "documents/unit_factors.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "platform/single_instance.h"
#include "workspace/task_list.h"

#include <QCryptographicHash>
#include <QDir>

namespace biz {

namespace {

void systemMessage(const QString& text, int icon) {
    platform::MsgBox(text, platform::vbOKOnly | icon | platform::vbSystemModal);
}

}  // namespace

// Returns an open database or ends the program after a message. The error handler notes the number
// that picks the message; a failure that never reaches it leaves -1 and gets the general one.
dao::DatabasePtr OpenLockDatabase(const std::function<dao::DatabasePtr()>& open) {
    dao::DatabasePtr db;
    int number = -1;
    try {
        retryWhileBusy([&] { db = open(); }, [&](const StepError& error) {
            number = error.number;
            return false;
        });
    } catch (const platform::ProgramEnded&) {
        // Caught ahead of the general handler, so that an end of the program begun during the open
        // goes on instead of turning into an error message.
        throw;
    } catch (const std::exception&) {
    }
    if (db) return db;
    switch (number) {
    case 3024:
        systemMessage(QStringLiteral("没有找到Only.mdb 。"), platform::vbInformation);
        break;
    case 3356:
        systemMessage(QStringLiteral("Only.mdb已经打开。"), platform::vbInformation);
        break;
    default:
        systemMessage(QStringLiteral("打开Only.mdb时发生异常错误，导致退出应用程序。"), 0);
        break;
    }
    platform::EndProgram();
}

// A name set on the app part wins; otherwise the program folder decides, so copies in different
// folders can run side by side.
QString singleInstanceName(const Session& session) {
    const QString& name = session.app().singleInstanceName();
    return name.isEmpty() ? programFolderInstanceName(session.data().state().programFolder) : name;
}

QString programFolderInstanceName(const QString& programFolder) {
    const QDir folder(programFolder);
    QString path = folder.canonicalPath();
    // The canonical path is empty for a folder that does not exist. Where it does, links are
    // resolved, so two routes to one folder give the same name.
    if (path.isEmpty()) path = QDir::cleanPath(folder.absolutePath());
    // A digest keeps the name a short file name whatever the path holds.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(20);
    // Twenty hex digits keep 80 bits of the digest.
    return platform::identity::settingsFolder() + QLatin1Char('-') + QString::fromLatin1(digest);
}

void OpenProgramDatabases(Session& session, const std::function<void()>& meanwhile) {
    AppState& state = session.data().state();
    state.programFolder = QDir::currentPath() + QLatin1Char('/');
    LoadDatabasePasswords(state);

    // Comes before any database is opened, so a second start ends without touching the files.
    if (!platform::acquireSingleInstance(singleInstanceName(session))) {
        systemMessage(QStringLiteral("程序已经运行，不能再次装载。"), platform::vbExclamation);
        platform::EndProgram();
    }

    // Opened exclusively and for writing, so another holder of the file makes this fail.
    state.onlyDb = OpenLockDatabase([&state] {
        return dao::DBEngine::OpenDatabase(programPath(state, QStringLiteral("Only.mdb")), true, false);
    });
    // Whatever ends the program, each file it held is left whole on its own (a backup copies
    // the file alone), and the lock database goes last.
    DataSession& data = session.data();
    // Registered before the databases are opened, so a start that fails halfway still closes those
    // it got. The handler holds a reference, so the session must live until the program ends.
    platform::addEndHandler([&data] { data.CloseDatabases(); });

    if (!OpenDatabasesWhile(data, meanwhile)) platform::EndProgram();
}

// Needs the databases open. The mend is set before the upgrade that runs it, and the half-made
// tasks are removed after it.
void PrepareDatabasesForLogIn(Session& session) {
    // Units saved before the units editor kept their counts of smallest units are mended once, with
    // the upgrade; a business database another station holds is mended at a later start.
    session.data().setUpgradeMend(StoreAllUnitCounts);
    runEndingOnError([&session] { UpgradeDatabases(session.data()); });
    RemoveHalfMadeTasks(session.workspace());
}

// The options are loaded last, so showWorkspace cannot count on this call having loaded them.
void AfterLogin(WorkspaceSession& workspace) {
    workspace.shellRoutines().showWorkspace();
    WriteOperationLog(workspace.data(), QStringLiteral("----------登陆----------"));
    LoadOptions(workspace.data());
}

// A missing row is added with 2. This is what lets ExitSystem save the state later, as it updates
// the row only where it exists.
void ApplyDisplayPaneState(WorkspaceSession& workspace) {
    const double state = settingNumber(
        ReadSettingOrAdd(workspace.data(), QStringLiteral("系统参数"), QStringLiteral("导航"), QStringLiteral("2")));
    workspace.shellRoutines().applyDisplayPaneState(state);
}

}  // namespace biz
