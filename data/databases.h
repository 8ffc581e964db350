#pragma once
// The settings database SysNC.mdb, the work database Temp.mdb and the business database: opened
// once with their passwords, held for the whole run and handed out by file name.

#include "data/app_state.h"
#include "data/busy_retry.h"
#include "dao/dao.h"

#include <QString>
#include <functional>

namespace biz {

// The databases the program holds, for asking whether one is open (DataSession::databaseIsOpen).
enum class HeldDatabase { Settings, Temp, Business };

// How the re-creation of the business database moves the old file and its companions aside;
// the session holds it (DataSession::setDatabaseFileRenamer), an empty one means QFile::rename.
using DatabaseFileRenamer = std::function<bool(const QString& from, const QString& to)>;

// True when two paths name the same file (links, "." and ".." and other spellings resolved).
bool sameFile(const QString& a, const QString& b);


// Where the re-creation check of OpenDatabases keeps the previous business database (when
// SysInIs holds 系统参数/创建数据库 = "Start", the business database is renamed to this path,
// created anew, the trigger row deleted and the new database seeded; a file that holds the
// program's tables is renamed only when the user answers yes, and the user is told where it
// went; answered no, it stays the business database and the trigger row goes): beside it, named
// after it with the moment ("DataVOV-备份-20240131-174501.mdb"); a free name is chosen when
// that one is taken.
QString recreationBackupPath(const QString& path);


// The files the engine may keep beside a database file while it is open or after a crash; they
// belong to the database and travel with it.
inline constexpr const char* kDatabaseCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// Deletes a database file and the engine's companion files beside it. True when no file is left.
bool removeDatabaseFile(const QString& path);

}  // namespace biz
