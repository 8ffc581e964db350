#include "dao/testing/statement_faults.h"

#include <QFileInfo>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

namespace dao::testing {

namespace {

// What the statements of a session are made to do: fail with the numbers pending, first one
// first, and run an action at the n-th statement counted (of every database, or of the databases
// of one file name).
struct StatementFaults {
    std::mutex mutex;
    std::deque<int> failures;
    int counted = 0;
    int actionAt = 0;
    std::function<void()> action;
    QString countedFile;
};

struct FaultHook {
    std::shared_ptr<StatementFaults> faults;
    int operator()(const QString& path) const {
        StatementFaults& f = *faults;
        std::function<void()> action;
        {
            std::lock_guard<std::mutex> lock(f.mutex);
            if (f.countedFile.isEmpty() || QFileInfo(path).fileName().compare(f.countedFile, Qt::CaseInsensitive) == 0) {
                ++f.counted;
                if (f.counted == f.actionAt && f.action) action = std::exchange(f.action, nullptr);
            }
        }
        // Outside the lock: the action may run statements of its own, or throw.
        if (action) action();
        std::lock_guard<std::mutex> lock(f.mutex);
        if (f.failures.empty()) return 0;
        const int number = f.failures.front();
        f.failures.pop_front();
        return number;
    }
};

// The session's faults, its hook set the first time.
StatementFaults& faultsOf(DaoSession& session) {
    if (const FaultHook* hook = session.statementHook().target<FaultHook>()) return *hook->faults;
    FaultHook hook{std::make_shared<StatementFaults>()};
    StatementFaults& f = *hook.faults;
    session.setStatementHook(hook);
    return f;
}

}  // namespace

void failNextStatement(DaoSession& session, int number, int times) {
    StatementFaults& f = faultsOf(session);
    std::lock_guard<std::mutex> lock(f.mutex);
    f.failures.assign(size_t(std::max(times, 0)), number);
}

void failNextStatements(DaoSession& session, const QList<int>& numbers) {
    StatementFaults& f = faultsOf(session);
    std::lock_guard<std::mutex> lock(f.mutex);
    f.failures.assign(numbers.begin(), numbers.end());
}

void atStatement(DaoSession& session, int n, std::function<void()> action, const QString& fileName) {
    StatementFaults& f = faultsOf(session);
    std::lock_guard<std::mutex> lock(f.mutex);
    f.counted = 0;
    f.countedFile = fileName;
    f.actionAt = n;
    f.action = n > 0 ? std::move(action) : nullptr;
}

int statementsCounted(DaoSession& session) {
    StatementFaults& f = faultsOf(session);
    std::lock_guard<std::mutex> lock(f.mutex);
    return f.counted;
}

}  // namespace dao::testing
