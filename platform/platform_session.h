#pragma once
// The platform's part of the program session: the services its code meets (message and input
// boxes, file dialogs, the printer, the end of the program) and the cleanups the end of the
// program runs. The free shorthands of platform/platform.h (MsgBox, services(), ...) reach the
// current session's (runtime/session_handle.h).

#include "dao/dao_session.h"
#include "platform/services.h"
#include "runtime/held.h"

#include <functional>
#include <vector>

namespace platform {

class PlatformSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession> {
public:
    explicit PlatformSession(const Refs& lower);
    ~PlatformSession();

    // The services in use: the ones set by setServices, else the standing ones.
    Services& services() { return installed_ ? *installed_ : standing_.get(); }
    // Other services for a while (a test's scripted answers); nullptr restores the standing ones.
    // Not owned.
    void setServices(Services* s) { installed_ = s; }
    // The services in use when none other is set: the real dialogs (ProductionServices in
    // platform/ui) that the program's main hands over, the windows living above this layer; in
    // tests, what their main chose. nullptr: none, and a dialog asked for stops the program with
    // a message naming the missing services. Not owned.
    void setStandingServices(Services* s) { standing_.set(s); }

    // Keeps every application's settings (platform/settings_store.h) in one INI file instead of
    // the user's store (tests); an empty path restores the user's store.
    void setSettingsFile(const QString& path) { settingsFile_ = path; }
    const QString& settingsFile() const { return settingsFile_; }

    // Cleanups the end of the program runs (close databases, release the lock), last registered
    // first; one that throws does not stop the others.
    void addEndHandler(std::function<void()> handler);
    // Runs and forgets the registered handlers (a handler that ends the program again finds none
    // left).
    void runEndHandlers();

private:
    runtime::Held<Services> standing_;  // without any, one that refuses every dialog
    Services* installed_ = nullptr;
    std::vector<std::function<void()>> endHandlers_;
    QString settingsFile_;
};

}  // namespace platform

namespace runtime {

template <class Holder>
class LowerPart<platform::PlatformSession, Holder> {
public:
    platform::PlatformSession& platform() const { return Holder::template of<platform::PlatformSession>(*this); }
};

}  // namespace runtime
