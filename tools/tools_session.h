#pragma once
// The tools' part of the program session: the tools' windows that outlive the call that opened
// them, the options window while it is loaded and the server console of a station that runs one
// in place of the main window. The session deletes what is left of them when it ends.

#include "queries/queries_session.h"
#include "runtime/lower_parts.h"

#include <QObject>
#include <QPointer>

namespace biz {

class ToolsSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession, platform::PlatformSession,
                                               DataSession, WorkspaceSession, QueriesSession> {
public:
    explicit ToolsSession(const Refs& lower);
    ~ToolsSession();

    // The options window (tools/ui) while it is loaded.
    QPointer<QObject>& optionsWindow() { return optionsWindow_; }
    // The server console while it lives: from the log-in of a station that runs it until unloaded.
    QPointer<QObject>& serverConsoleWindow() { return serverConsoleWindow_; }

private:
    QPointer<QObject> optionsWindow_;
    QPointer<QObject> serverConsoleWindow_;
};

}  // namespace biz

namespace runtime {

template <class Holder>
class LowerPart<biz::ToolsSession, Holder> {
public:
    biz::ToolsSession& tools() const { return Holder::template of<biz::ToolsSession>(*this); }
};

}  // namespace runtime
