#include "dao/dao_session.h"

#include "runtime/session_handle.h"

namespace dao {

void DaoSession::setBusyWait(std::function<void()> wait) {
    busyWait_ = std::move(wait);
    busyWaitThread_ = std::this_thread::get_id();
}

std::function<void()> DaoSession::busyWait() const {
    // A message shown from an opening run in the background would be no window at all.
    return std::this_thread::get_id() == busyWaitThread_ ? busyWait_ : nullptr;
}

bool waitWhileBusy(const runtime::NumberedError& error) { return isBusyError(error.number()) && waitForOtherConnection(); }

bool waitForOtherConnection() {
    const DaoSession* session = runtime::SessionHandle::part<DaoSession>();
    const std::function<void()> wait = session ? session->busyWait() : nullptr;
    if (!wait) return false;
    wait();
    return true;
}

}  // namespace dao
