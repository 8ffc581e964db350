/*
 * Keeps settings in INI files through QSettings, in one of two layouts. In the user's store each
 * application has its own file and a section is a top group; in the session's redirected file the
 * application name is a group around the sections. Each call asks the session anew, so a
 * redirection counts from the next call on.
 */
#include "platform/settings_store.h"
#include "runtime/session_handle.h"

#include "platform/identity.h"
#include "platform/platform_session.h"

#include <QSettings>
#include <memory>

namespace platform {

namespace {

QString redirectedFile() {
    const PlatformSession* session = runtime::SessionHandle::part<PlatformSession>();
    // Without a session the user's store is used.
    return session ? session->settingsFile() : QString();
}

// The store of one application, opened on its group; each call reads and writes through a fresh
// object, which writes back when it goes, so a value is on disk when the call returns.
class Store {
public:
    explicit Store(const QString& appName) {
        if (redirectedFile().isEmpty()) {
            settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                    identity::settingsFolder(), appName);
        } else {
            settings_ = std::make_unique<QSettings>(redirectedFile(), QSettings::IniFormat);
            // Key "Left" of section "Window" is thus Window/Left in the user's file of "App", and
            // App/Window/Left here.
            settings_->beginGroup(appName);
        }
    }
    QSettings* operator->() const { return settings_.get(); }

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    Store store(appName);
    store->beginGroup(section);
    const QVariant value = store->value(key);
    // A value stored as "" is valid and comes back as "", not as the default.
    return value.isValid() ? value.toString() : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
    Store store(appName);
    store->beginGroup(section);
    store->setValue(key, value);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    Store store(appName);
    if (key.isEmpty()) {
        store->remove(section);
    } else {
        store->beginGroup(section);
        store->remove(key);
    }
}

QStringList GetSettingKeys(const QString& appName, const QString& section) {
    Store store(appName);
    store->beginGroup(section);
    return store->childKeys();
}

QString settingsFile() { return redirectedFile(); }

}  // namespace platform
