/*
 * Helpers for the database files on disk: telling whether two spellings reach one file, choosing a
 * free backup name, and deleting a file with its companions. They hold no state and work straight
 * on the file system.
 */
#include "data/databases.h"

#include "platform/platform.h"
#include "runtime/clock.h"
#include "runtime/variant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace biz {

bool sameFile(const QString& a, const QString& b) {
    // Two empty paths are not the same file, so this test has to come before the comparison of
    // spellings.
    if (a.isEmpty() || b.isEmpty()) return false;
    // One spelling is one file, whether it exists or not: no need to ask the file system.
    if (a == b) return true;
    std::error_code ec;
    const std::filesystem::path pa(QFile::encodeName(a).toStdString());
    const std::filesystem::path pb(QFile::encodeName(b).toStdString());
    const bool equal = std::filesystem::equivalent(pa, pb, ec);
    if (!ec) return equal;
    // One of them does not exist: compare the spellings once resolved.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QString recreationBackupPath(const QString& path) {
    const QFileInfo info(path);
    const QString stamp = runtime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString base = info.dir().filePath(info.completeBaseName() + QStringLiteral("-备份-") + stamp);
    QString candidate = base + suffix;
    // When the stamped name is taken, numbering starts at 2: "DataVOV-备份-20240131-174501-2.mdb",
    // then "-3", until a name is free.
    for (int n = 2; QFileInfo::exists(candidate); ++n) candidate = base + QStringLiteral("-%1").arg(n) + suffix;
    return candidate;
}

bool removeDatabaseFile(const QString& path) {
    for (const char* suffix : kDatabaseCompanionSuffixes) QFile::remove(path + QLatin1String(suffix));
    if (QFileInfo::exists(path)) QFile::remove(path);
    // A path where nothing existed counts as success, since only the file's absence is checked.
    return !QFileInfo::exists(path);
}

}  // namespace biz
