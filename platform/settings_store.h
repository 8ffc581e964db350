#pragma once
// The per-user settings store: values kept per application name, section and key, as the
// original program kept them for each user of the workstation.

#include <QString>
#include <QStringList>

namespace platform {

// The stored value, or `defaultValue` when there is none.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);
// Deletes one key, or the whole section when `key` is empty. Deleting what is not there is no
// error.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
// The keys of a section, in the store's order.
QStringList GetSettingKeys(const QString& appName, const QString& section);

// The INI file the current session keeps every application's settings in instead of the user's
// store (PlatformSession::setSettingsFile); empty while the user's store is in use.
QString settingsFile();

}  // namespace platform
