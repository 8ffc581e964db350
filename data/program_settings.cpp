/*
 * Reads the program folder's settings file on request, opening it again for each value. The
 * lookups share one function that falls back to the caller's default; the three database passwords
 * are copied into AppState, so a later edit of the file reaches them only through another load.
 */
#include "data/program_settings.h"

#include "data/app_state.h"
#include "platform/ports.h"

#include <QFileInfo>
#include <QSettings>

namespace biz {

QList<ProgramSettingKey> programSettingKeys() {
    QList<ProgramSettingKey> keys = {
        {kSettingsPasswordKey, kDefaultDatabasePassword},
        {kTempPasswordKey, kDefaultDatabasePassword},
        {kDataPasswordKey, kDefaultDatabasePassword},
        {kSeedAdministratorPasswordKey, kDefaultAdministratorPassword},
        {kSeedTemporaryUserPasswordKey, kDefaultTemporaryUserPassword},
        {kPrintOrganisationKey, kDefaultPrintOrganisation},
        {kPrintFooterLeftKey, kDefaultPrintFooterLeft},
        {kPrintFooterRightKey, kDefaultPrintFooterRight},
    };
    // The result is dereferenced unchecked, so each name in portNames must have a default device.
    for (const QString& name : platform::portNames())
        keys.append({QStringLiteral("Ports/") + name, platform::defaultPortDevice(name)->path});
    return keys;
}

QString programSettingsFile(const AppState& state) { return programPath(state, QStringLiteral("TradeDesk.ini")); }

QString programSetting(const AppState& state, const QString& key, const QString& defaultValue) {
    const QString file = programSettingsFile(state);
    if (!QFileInfo::exists(file)) return defaultValue;
    QSettings ini(file, QSettings::IniFormat);
    // The part before the slash is the ini section: Ports/COM1 is the key COM1 under [Ports].
    const QVariant v = ini.value(key);
    // Only an absent key is invalid; a key with nothing after its equals sign gives an empty
    // string, which replaces the default.
    if (!v.isValid()) return defaultValue;
    return v.toString();
}

void LoadDatabasePasswords(AppState& s) {
    s.sysPassword = programSetting(s, kSettingsPasswordKey, kDefaultDatabasePassword);
    s.tempPassword = programSetting(s, kTempPasswordKey, kDefaultDatabasePassword);
    s.dataPassword = programSetting(s, kDataPasswordKey, kDefaultDatabasePassword);
}

QString seededAdministratorPassword(const AppState& state) {
    return programSetting(state, kSeedAdministratorPasswordKey, kDefaultAdministratorPassword);
}

QString seededTemporaryUserPassword(const AppState& state) {
    return programSetting(state, kSeedTemporaryUserPasswordKey, kDefaultTemporaryUserPassword);
}

}  // namespace biz
