#include "app/ui/functions_not_built.h"

#include "app/session.h"
#include "data/not_built.h"
#include "documents/document_session.h"

namespace biz {

namespace {

// The record view and the query view are not in this build: the panes stay as they are. The
// record menus' commands say that they are not available.
class TaskBarRoutinesNotBuilt : public TaskBarRoutines {
public:
    void showRecord() override {}
    void refreshQueryView() override {}
    void recordCommand(const QString&, const QString& item) override { sayNotAvailable(item); }
};

}  // namespace

TaskBarRoutines& taskBarRoutinesNotBuilt(Session& session) { return session.own<TaskBarRoutinesNotBuilt>(); }

void setFunctionsNotBuilt(Session& session) {
    session.setTaskBarRoutines(&taskBarRoutinesNotBuilt(session));
}

}  // namespace biz
