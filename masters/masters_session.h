#pragma once
// The masters' part of the program session: the tree pane while the main window that builds it
// lives, and the supervision overview, kept from its first showing until it closes; the session
// deletes what is left of the overview when it ends.

#include "documents/document_session.h"
#include "runtime/lower_parts.h"

#include <QObject>
#include <QPointer>

namespace biz {

class TreePane;

class MastersSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession, platform::PlatformSession,
                                                 DataSession, WorkspaceSession, DocumentSession> {
public:
    explicit MastersSession(const Refs& lower);
    ~MastersSession();

    // The tree pane, set by the main window that builds it and cleared at the window's unload.
    TreePane* treePane() const { return treePane_; }
    void setTreePane(TreePane* pane) { treePane_ = pane; }
    // The supervision overview (masters/ui) while it is open.
    QPointer<QObject>& supervisionOverview() { return supervisionOverview_; }

private:
    TreePane* treePane_ = nullptr;
    QPointer<QObject> supervisionOverview_;
};

}  // namespace biz

namespace runtime {

template <class Holder>
class LowerPart<biz::MastersSession, Holder> {
public:
    biz::MastersSession& masters() const { return Holder::template of<biz::MastersSession>(*this); }
};

}  // namespace runtime
