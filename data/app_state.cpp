/*
 * Turns names and paths from the settings or the user into cleaned file paths, with resolvePath
 * handing whatever is not absolute to programPath.
 */
#include "data/app_state.h"

#include <QDir>
#include <QRegularExpression>

namespace biz {

QString programPath(const AppState& state, const QString& relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rel.startsWith(QLatin1String("./"))) rel = rel.mid(2);
    QString folder = state.programFolder;
    // The join below is plain text, so the folder must end with a separator.
    if (folder.isEmpty()) folder = QDir::currentPath() + QLatin1Char('/');
    return QDir::cleanPath(folder + rel);
}

QString resolvePath(const AppState& state, const QString& path) {
    if (path.isEmpty()) return path;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The slashes go with the drive: "C:\Data\x.mdb" leaves "Data/x.mdb", which joins the program
    // folder.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/*"));
    const QRegularExpressionMatch m = drive.match(p);
    if (m.hasMatch()) return programPath(state, p.mid(m.capturedLength()));
    if (QDir::isAbsolutePath(p)) return QDir::cleanPath(p);
    return programPath(state, p);
}

}  // namespace biz
