#pragma once
// Program-wide state: the module variables every subsystem reads. The session owns it
// (data/data_session.h).

#include "dao/dao.h"

#include <QMap>
#include <QString>

namespace biz {

// Keys of AppState::databases: the plain file names of the held databases.
inline const QString kSettingsDbKey = QStringLiteral("SysNC.mdb");
inline const QString kTempDbKey = QStringLiteral("Temp.mdb");
inline const QString kDataDbKey = QStringLiteral("DataVOV.mdb");

// The path the business database falls back to after an open error, and the default setting.
inline const QString kFallbackDataPath = QStringLiteral(".\\DataVOV.mdb");

struct AppState {
    // Program folder, ending with a separator; databases, spool file and pages are taken from it.
    QString programFolder;

    // Database passwords of SysNC.mdb, Temp.mdb and the business database. Start-up takes them
    // from the program settings (LoadDatabasePasswords); never written anywhere by the program.
    QString sysPassword;
    QString tempPassword;
    QString dataPassword;

    // Open databases under kSettingsDbKey, kTempDbKey and kDataDbKey. Use their accessors
    // (data/databases.h: settingsDatabase, tempDatabase, businessDatabase).
    // An entry is null while its database is not open (before OpenDatabases, or an open that
    // was skipped because another station holds the file exclusively).
    QMap<QString, dao::DatabasePtr> databases;
    // Path of the business database as the settings give it (DataDbPath): compared as text by
    // the options, and possibly ".\DataVOV.mdb"; resolveDataPath turns it into a file path.
    QString dataPath;
    // Only.mdb, held exclusively for the whole run.
    dao::DatabasePtr onlyDb;
    // True while a compaction holds every database closed: timers that read or write them skip
    // their tick meanwhile.
    bool databasesClosed = false;

    // Current user.
    QString userNumber;
    QString userName;

    // The main window's auto-save count: seconds counted since the current task's state was
    // last saved. The options dialog sets it back to 0 whenever the interval is normalised.
    int autoSaveCount = 0;
    // Index (1 "日志", 2 "BBS", 3 "导航") of the display pane's home tab that the options chose
    // last; a display pane made later starts on it.
    int homeTab = 1;

    // ProgramExiting: 0 during the run, 1 once the exit routine has left the current task; the
    // docked panes' close handlers then skip their own bookkeeping. Never reset in a run.
    int programExiting = 0;
};

// The program folder joined with a relative name ("SysNC.mdb", "Dhtml/Index.htm").
QString programPath(const AppState& state, const QString& relative);

// A path as the settings or the user give it, as a file path of this platform: backslashes
// become slashes; a relative path (".\DataVOV.mdb", "DataVOV.mdb") and a path with a drive
// letter ("C:\Data\x.mdb") lie inside the program folder; an absolute path stays where it is.
QString resolvePath(const AppState& state, const QString& path);

}  // namespace biz
