#include "dao/dao_session.h"

#include "runtime/session_handle.h"

namespace dao {

void DaoSession::failNextStatement(int number, int times) {
    std::lock_guard<std::mutex> lock(statementFaults_.mutex);
    statementFaults_.failures.assign(size_t(std::max(times, 0)), number);
}

void DaoSession::failNextStatements(const QList<int>& numbers) {
    std::lock_guard<std::mutex> lock(statementFaults_.mutex);
    statementFaults_.failures.assign(numbers.begin(), numbers.end());
}

void DaoSession::atStatement(int n, std::function<void()> action, const QString& fileName) {
    std::lock_guard<std::mutex> lock(statementFaults_.mutex);
    statementFaults_.counted = 0;
    statementFaults_.countedFile = fileName;
    statementFaults_.actionAt = n;
    statementFaults_.action = n > 0 ? std::move(action) : nullptr;
}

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

int DaoSession::statementsCounted() {
    std::lock_guard<std::mutex> lock(statementFaults_.mutex);
    return statementFaults_.counted;
}

}  // namespace dao
