#include "printing/spool_state.h"

#include <QDir>

namespace biz {

QString SpoolState::folder() {
    if (!folderOverride.isEmpty()) return folderOverride;
    if (!privateFolder || !privateFolder->isValid()) {
        privateFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/spool-XXXXXX"));
        // No folder at all: nothing is written anywhere else (least of all the current folder).
        if (!privateFolder->isValid()) return QString();
    }
    QString path = privateFolder->path();
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

void SpoolState::setFolder(const QString& folder) {
    QString f = folder;
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    folderOverride = f;
}

}  // namespace biz
