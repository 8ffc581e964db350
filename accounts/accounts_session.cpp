#include "accounts/accounts_session.h"

#include "accounts/settlement_dialog_model.h"

namespace biz {

AccountsSession::AccountsSession(const Refs& lower) : LowerParts(lower) {}

// The dialog goes before the model it shows.
AccountsSession::~AccountsSession() { delete settlementDialog_.data(); }

}  // namespace biz
