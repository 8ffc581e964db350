#include "data/busy_retry.h"

#include "dao/dao.h"
#include "data/databases.h"

namespace biz {

void retryWhileBusy(const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return;
        } catch (const dao::DaoError& e) {
            if (!isBusyError(e.number())) throw;
        }
        showBusyMessage();
    }
}

}  // namespace biz
