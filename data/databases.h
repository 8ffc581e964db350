#pragma once
// The settings database SysNC.mdb, the work database Temp.mdb and the business database: opened
// once with their passwords, held for the whole run and handed out by file name.

#include "data/app_state.h"
#include "dao/dao.h"

#include <QString>
#include <functional>

namespace biz {

// Opens SysNC.mdb and Temp.mdb in the program folder and the business database at the path the
// setting 系统参数/资料数据库位置 gives (after the re-creation check), replacing the held
// objects. Errors are handled here by their number: a wrong password or a file held by another
// program ends the program; an unreadable or unreachable business database falls back once to
// ".\DataVOV.mdb"; a second such error ends the program; a file held exclusively by another
// station is skipped. Returns true whenever it returns.
bool OpenDatabases();

// The held databases, one accessor each: the settings database SysNC.mdb, the work database
// Temp.mdb and the business database (wherever it lies). Never null: a database that is not open
// is an object not set (runtime error 91). Code hands on the object (`*businessDatabase()`) to
// what works in it; a caller that keeps the pointer keeps the object alive while it works.
dao::DatabasePtr settingsDatabase();
dao::DatabasePtr tempDatabase();
dao::DatabasePtr businessDatabase();

// The databases the program holds, for asking whether one is open.
enum class HeldDatabase { Settings, Temp, Business };
// False before OpenDatabases, while a compaction holds them closed, or when the open was skipped
// because another station holds the file exclusively.
bool databaseIsOpen(HeldDatabase database);

// The held database that a name read from a stored row stands for (a property layout's or a
// list's source database): "SysNC.mdb", ".\SysNC.mdb", the program folder followed by
// "SysNC.mdb", and the same for "Temp.mdb" and "DataVOV.mdb" (the business database, wherever
// it lies). Compared whole and exactly. Code that names a database itself uses its accessor
// above. A database that is not open is an object not set (runtime error 91); any other name is
// a fault of the caller and ends the program.
dao::DatabasePtr requireDatabase(const QString& fileName);

// How the re-creation of the business database moves the old file and its companions aside;
// the session holds it (DataSession::setDatabaseFileRenamer), an empty one means QFile::rename.
using DatabaseFileRenamer = std::function<bool(const QString& from, const QString& to)>;
// The current session's renamer.
const DatabaseFileRenamer& databaseFileRenamer();

// The errors of a database that another station holds for a moment (3008: a table opened
// exclusively, 3262: a table locked). Callers show kBusyMessage and try again after OK.
inline const QString kBusyMessage = QStringLiteral("数据库被占用，稍候请按确定重新尝试。");
bool isBusyError(int number);
// Shows kBusyMessage (OK only).
void showBusyMessage();

// Runs one step of a procedure that handles its own errors. A busy error shows kBusyMessage and
// runs the step again; any other database or runtime error shows `tag` followed by its number
// (OK only) and ends the program with `exitCode`. Other exceptions pass.
void runDatabaseStep(const QString& tag, const std::function<void()>& step, int exitCode = 0);

// The connection string of a bound data source for the business database or Temp.mdb (the same
// names as requireDatabase, SysNC.mdb excepted). It carries the database password, as the bound
// data sources need it: hand it to dao::AdoData only, never log or store it. Any other name ends
// the program.
QString GetAdoConnectionString(const QString& fileName);
// The same for the business database and Temp.mdb, for code that names the database itself.
QString businessConnectionString();
QString tempConnectionString();

// The file path of the business database (DataDbPath resolved in the program folder).
QString dataFilePath();

// True when two paths name the same file (links, "." and ".." and other spellings resolved).
bool sameFile(const QString& a, const QString& b);

// Bound data sources (the grids) are handed the databases held here, so that a line the program
// writes is in a grid at its next requery and a grid's edits go through the same connection. A
// source naming another file, or the right file with another password, opens it itself (and
// has its password checked there).
void shareDatabasesWithBoundSources();

// True when `path` names SysNC.mdb, Temp.mdb or Only.mdb of the program folder (or the lock
// database held open): files the program itself holds, never to become a business database.
bool isProgramDatabaseFile(const QString& path);

// Where the re-creation check of OpenDatabases keeps the previous business database (when
// SysInIs holds 系统参数/创建数据库 = "Start", the business database is renamed to this path,
// created anew, the trigger row deleted and the new database seeded): beside it, named
// after it with the moment ("DataVOV-备份-20240131-174501.mdb"); a free name is chosen when
// that one is taken.
QString recreationBackupPath(const QString& path);

// Closes the databases the program holds, in this order: Temp.mdb, SysNC.mdb, the business
// database, Only.mdb (the lock, let go last), and forgets them. Each file is checkpointed as it
// closes: alone, without the engine's companion files, it holds everything committed, so that a
// copy of it is a whole backup, also while another station keeps it open.
void CloseDatabases();
// The same checkpoint for each database the program holds, which stay open: the moment the
// work of one user ends (a change of user) leaves every file whole.
void CheckpointDatabases();

// Deletes a database file and the engine's companion files beside it. True when no file is left.
bool removeDatabaseFile(const QString& path);

}  // namespace biz
