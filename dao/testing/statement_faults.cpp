#include "dao/testing/statement_faults.h"

#include <algorithm>
#include <mutex>

namespace dao::testing {

void failNextStatement(DaoSession& session, int number, int times) {
    StatementFaults& f = session.statementFaults();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.failures.assign(size_t(std::max(times, 0)), number);
}

void failNextStatements(DaoSession& session, const QList<int>& numbers) {
    StatementFaults& f = session.statementFaults();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.failures.assign(numbers.begin(), numbers.end());
}

void atStatement(DaoSession& session, int n, std::function<void()> action, const QString& fileName) {
    StatementFaults& f = session.statementFaults();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.counted = 0;
    f.countedFile = fileName;
    f.actionAt = n;
    f.action = n > 0 ? std::move(action) : nullptr;
}

int statementsCounted(DaoSession& session) {
    StatementFaults& f = session.statementFaults();
    std::lock_guard<std::mutex> lock(f.mutex);
    return f.counted;
}

}  // namespace dao::testing
