#include "dao/dao_session.h"

namespace dao {

DaoSession::DaoSession() {
    for (runtime::RuntimeSession* s = outer(); s; s = s->outer()) {
        if (auto* daoOuter = dynamic_cast<DaoSession*>(s)) {
            busyTimeoutMs_ = daoOuter->busyTimeoutMs_;
            break;
        }
    }
}

}  // namespace dao
