#include "dao/dao_session.h"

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

int DaoSession::statementsCounted() {
    std::lock_guard<std::mutex> lock(statementFaults_.mutex);
    return statementFaults_.counted;
}

}  // namespace dao
