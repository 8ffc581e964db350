/*
 * Builds the parts of a session bottom up, each from references to parts already built. The
 * references stay valid because the members are destroyed in reverse order.
 */
#include "app/session.h"

namespace biz {

// Members are initialised in the order the class declares them, whatever the order here, so a new
// part must be declared after the ones it uses.
Session::Session()
    : dao_(runtime_),
      platform_({runtime_, dao_}),
      data_({runtime_, dao_, platform_}),
      workspace_({runtime_, dao_, platform_, data_}),
      documents_({runtime_, dao_, platform_, data_, workspace_}),
      printing_({runtime_, dao_, platform_, data_, workspace_, documents_}),
      accounts_({runtime_, dao_, platform_, data_, workspace_, documents_}),
      masters_({runtime_, dao_, platform_, data_, workspace_, documents_}),
      queries_({runtime_, dao_, platform_, data_, workspace_, documents_, printing_}),
      tools_({runtime_, dao_, platform_, data_, workspace_, queries_}),
      app_({runtime_, dao_, platform_, data_, workspace_, documents_, printing_, queries_}) {}

Session::~Session() = default;

void Session::resetState() {
    data_.resetState();
    workspace_.resetState();
}

// Accounts, masters and tools are not handed over singly; the session itself, passed last, leads
// to them.
std::unique_ptr<runtime::SessionHandle> Session::makeCurrent() {
    return std::make_unique<runtime::SessionHandle>(runtime_, dao_, platform_, data_, workspace_, documents_,
                                                    printing_, queries_, app_, *this);
}

}  // namespace biz
