#pragma once
// The program session: the one object that owns the run's state and services, one member per part,
// each part declared in its own folder and built with references to the parts below it that it
// uses. Start-up builds it for the run (main.cpp); a test builds a fresh one for each case. Code is
// handed the part it uses; a part reaches a lower one through the reference it holds
// (`documents.workspace().propertyBar()`).

#include "accounts/accounts_session.h"
#include "app/app_session.h"
#include "dao/dao_session.h"
#include "data/data_session.h"
#include "documents/document_session.h"
#include "masters/masters_session.h"
#include "platform/platform_session.h"
#include "printing/printing_session.h"
#include "queries/queries_session.h"
#include "runtime/runtime_session.h"
#include "runtime/session_handle.h"
#include "tools/tools_session.h"
#include "workspace/workspace_session.h"

#include <memory>

namespace biz {

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    runtime::RuntimeSession& runtime() { return runtime_; }
    const runtime::RuntimeSession& runtime() const { return runtime_; }
    dao::DaoSession& dao() { return dao_; }
    const dao::DaoSession& dao() const { return dao_; }
    platform::PlatformSession& platform() { return platform_; }
    const platform::PlatformSession& platform() const { return platform_; }
    DataSession& data() { return data_; }
    const DataSession& data() const { return data_; }
    WorkspaceSession& workspace() { return workspace_; }
    const WorkspaceSession& workspace() const { return workspace_; }
    DocumentSession& documents() { return documents_; }
    const DocumentSession& documents() const { return documents_; }
    PrintingSession& printing() { return printing_; }
    const PrintingSession& printing() const { return printing_; }
    AccountsSession& accounts() { return accounts_; }
    const AccountsSession& accounts() const { return accounts_; }
    MastersSession& masters() { return masters_; }
    const MastersSession& masters() const { return masters_; }
    QueriesSession& queries() { return queries_; }
    const QueriesSession& queries() const { return queries_; }
    ToolsSession& tools() { return tools_; }
    const ToolsSession& tools() const { return tools_; }
    AppSession& app() { return app_; }
    const AppSession& app() const { return app_; }

    // Closes the run's databases and forgets its state, loaded options and current task, as the
    // end of the program leaves them: a test that starts the program again within one case, a
    // benchmark that opens another program folder.
    void resetState();

    // Makes this the session that the process-wide handle (runtime/session_handle.h) finds while
    // the returned scope lives: the program's main does it for the run, a test for its case.
    [[nodiscard]] std::unique_ptr<runtime::SessionHandle> makeCurrent();

private:
    // In the order of the layers: each part is built after, and goes before, the parts it uses.
    // The staff keep nothing between calls: each of their procedures is handed the database or
    // part it works on, and their windows are modal.
    runtime::RuntimeSession runtime_;
    dao::DaoSession dao_;
    platform::PlatformSession platform_;
    DataSession data_;
    WorkspaceSession workspace_;
    DocumentSession documents_;
    PrintingSession printing_;
    AccountsSession accounts_;
    MastersSession masters_;
    QueriesSession queries_;
    ToolsSession tools_;
    AppSession app_;
};

}  // namespace biz
