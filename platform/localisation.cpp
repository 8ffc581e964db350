#include "platform/localisation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

QString qtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool useChineseLocale() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* qt = new QTranslator(QCoreApplication::instance());
    // "qt_zh_CN" is the catalogue that pulls in those of the Qt modules (qtbase, ...).
    if (!qt->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), qtTranslationsFolder())) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    installed = qt;
    return true;
}

}  // namespace platform
