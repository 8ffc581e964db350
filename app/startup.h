#pragma once
// Start-up: from nothing to a logged-in user in front of the main window. The steps that show
// the splash and the log-in (Main) are app/ui/program_start.h.

#include "workspace/pane_layout.h"
#include "dao/dao.h"

#include <QString>
#include <functional>

namespace biz {

class Session;
class WorkspaceSession;

// The start-up steps before the splash: program folder, database passwords, one copy per
// program folder, the lock database Only.mdb (held for the run), the other databases. Any refusal
// ends the program with its message. `meanwhile` runs on this thread while the password checks
// of the settings and work databases run on threads of their own (OpenDatabasesWhile).
void OpenProgramDatabases(Session& session, const std::function<void()>& meanwhile = {});

// The start-up steps under the splash, before the log-in: the databases upgraded, and what a
// start of a task cut short by the last run left behind removed before anyone sees it.
void PrepareDatabasesForLogIn(Session& session);

// After a good log-in: the main window and the display pane, the log-on line, the options.
void AfterLogin(WorkspaceSession& workspace);

// Opens the lock database with `open` (exclusive, held for the run) and handles its errors:
// the busy errors ask to try again after OK, as often as they last; a missing file, a file held
// exclusively by another copy and any other error end the program with their messages.
dao::DatabasePtr OpenLockDatabase(const std::function<dao::DatabasePtr()>& open);

// The display pane's window state from 系统参数/导航 (the row is created with "2" when missing),
// handed to the display pane.
void ApplyDisplayPaneState(WorkspaceSession& workspace);

// Name of the lock that keeps one copy of the program per program folder (and user of the
// workstation): the session's (Session::setSingleInstanceName; tests give each case its own),
// else programFolderInstanceName of the session's program folder.
QString singleInstanceName(const Session& session);
// The lock's name for a program folder: the same for every spelling of the folder's path (a
// trailing slash, "..", a symbolic link), another for another folder, so that the program runs
// over each firm's folder once and over several folders side by side.
QString programFolderInstanceName(const QString& programFolder);

}  // namespace biz
