#include "data/program_settings.h"

#include "data/app_state.h"

#include <QFileInfo>
#include <QSettings>

namespace biz {

QString programSettingsFile() { return programPath(QStringLiteral("TradeDesk.ini")); }

QString programSetting(const QString& key, const QString& defaultValue) {
    const QString file = programSettingsFile();
    if (!QFileInfo::exists(file)) return defaultValue;
    QSettings ini(file, QSettings::IniFormat);
    const QVariant v = ini.value(key);
    if (!v.isValid()) return defaultValue;
    return v.toString();
}

void LoadDatabasePasswords() {
    AppState& s = appState();
    s.sysPassword = programSetting(QStringLiteral("Database/SettingsPassword"), kDefaultDatabasePassword);
    s.tempPassword = programSetting(QStringLiteral("Database/TempPassword"), kDefaultDatabasePassword);
    s.dataPassword = programSetting(QStringLiteral("Database/DataPassword"), kDefaultDatabasePassword);
}

QString seededAdministratorPassword() {
    return programSetting(QStringLiteral("Seed/AdministratorPassword"), kDefaultAdministratorPassword);
}

QString seededTemporaryUserPassword() {
    return programSetting(QStringLiteral("Seed/TemporaryUserPassword"), kDefaultTemporaryUserPassword);
}

}  // namespace biz
