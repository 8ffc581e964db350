#pragma once
// The program folder's own settings: values that belong to the databases of this folder rather
// than to a user, kept in "TradeDesk.ini" beside the databases. The file is read, never written
// by the program: an administrator adds a key to change a value; a missing key gives the
// built-in default.
//
// The database password lives here and not in the per-user store because every user who runs
// the program over this folder must open its databases with the same password, and another
// program folder may carry other databases with another password.

#include "data/app_state.h"

#include <QList>
#include <QString>

namespace biz {

// The built-in password of SysNC.mdb, Temp.mdb and the business database.
inline const QString kDefaultDatabasePassword = QStringLiteral("青-石");
// The built-in passwords of the two users that a new business database is seeded with.
inline const QString kDefaultAdministratorPassword = QStringLiteral("lanterns");
inline const QString kDefaultTemporaryUserPassword = QStringLiteral("z");

// The keys of the settings file.
inline const QString kSettingsPasswordKey = QStringLiteral("Database/SettingsPassword");
inline const QString kTempPasswordKey = QStringLiteral("Database/TempPassword");
inline const QString kDataPasswordKey = QStringLiteral("Database/DataPassword");
inline const QString kSeedAdministratorPasswordKey = QStringLiteral("Seed/AdministratorPassword");
inline const QString kSeedTemporaryUserPasswordKey = QStringLiteral("Seed/TemporaryUserPassword");
// Printing: the organisation printed as every page's title when the settings database has no
// 系统参数/使用者名称 row, and the texts at the left and right end of every page footer.
inline const QString kPrintOrganisationKey = QStringLiteral("Print/Organisation");
inline const QString kPrintFooterLeftKey = QStringLiteral("Print/FooterLeft");
inline const QString kPrintFooterRightKey = QStringLiteral("Print/FooterRight");
inline const QString kDefaultPrintOrganisation = QStringLiteral("本单位");
inline const QString kDefaultPrintFooterLeft = QStringLiteral("制表：");
inline const QString kDefaultPrintFooterRight = QStringLiteral("审核：");

struct ProgramSettingKey {
    QString key;
    QString defaultValue;
};
// Every key the program reads from the settings file, with its built-in default (the shipped
// file lists them all, commented out).
QList<ProgramSettingKey> programSettingKeys();

// Path of the settings file in the program folder.
QString programSettingsFile(const AppState& state);
// A value of the settings file ("Database/DataPassword"), or `defaultValue` when it has none.
QString programSetting(const AppState& state, const QString& key, const QString& defaultValue);

// Start-up: the three database passwords of AppState from the settings file (keys
// Database/SettingsPassword, Database/TempPassword, Database/DataPassword), each defaulting to
// kDefaultDatabasePassword.
void LoadDatabasePasswords(AppState& state);

// The passwords the seeding gives the administrator and the temporary user (keys
// Seed/AdministratorPassword and Seed/TemporaryUserPassword).
QString seededAdministratorPassword(const AppState& state);
QString seededTemporaryUserPassword(const AppState& state);

}  // namespace biz
