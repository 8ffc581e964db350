#include "platform/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <map>
#include <memory>

namespace platform {

namespace {

std::map<QString, std::unique_ptr<QLockFile>>& heldLocks() {
    static std::map<QString, std::unique_ptr<QLockFile>> locks;
    return locks;
}

QString safeFileName(const QString& name) {
    QString out;
    for (QChar c : name)
        out += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
                   ? c
                   : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("_") : out;
}

}  // namespace

QString singleInstanceLockPath(const QString& name) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return QDir(dir).filePath(safeFileName(name) + QStringLiteral(".lock"));
}

bool acquireSingleInstance(const QString& name) {
    auto& locks = heldLocks();
    if (locks.count(name)) return true;
    const QString path = singleInstanceLockPath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<QLockFile>(path);
    // Never stale by age: a running copy may hold the lock for weeks. A holder that died is
    // recognised by its process id and its lock taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    locks.emplace(name, std::move(lock));
    return true;
}

void releaseSingleInstance(const QString& name) { heldLocks().erase(name); }

}  // namespace platform
