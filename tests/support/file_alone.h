#pragma once
// What a shop copies for a backup: a database file alone, without the engine's companion files
// beside it (its log and the log's index), put into a folder of its own and opened there.

#include "dao/dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

// The copy of `file` alone in `folder` (made when missing, an earlier copy replaced), opened with
// `password`; what a query of it answers tells what the file itself holds.
inline dao::DatabasePtr openCopyOfFileAlone(const QString& file, const QString& folder,
                                             const QString& password = QString()) {
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QFileInfo(file).fileName());
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(copy + QLatin1String(suffix));
    if (!QFile::copy(file, copy)) return nullptr;
    return dao::DBEngine::OpenDatabase(copy, false, false, QStringLiteral(";pwd=") + password);
}

}  // namespace testsupport
