#include "queries/queries_session.h"

#include <QDesktopServices>
#include <QUrl>
#include <QtGlobal>

namespace biz {

namespace {

class NoDisplayPaneRoutines : public DisplayPaneRoutines {
public:
    void pressFunction(int, const QString&) override {}
    void openExternal(const QUrl& url) override { QDesktopServices::openUrl(url); }
    void layoutQueryView() override {}
};

}  // namespace

struct QueriesSession::DoNothing {
    NoDisplayPaneRoutines displayPaneRoutines;
};

QueriesSession::QueriesSession()
    : doNothing_(std::make_unique<DoNothing>()), displayPaneRoutines_(&doNothing_->displayPaneRoutines) {}

QueriesSession::~QueriesSession() = default;

void QueriesSession::setDisplayPaneRoutines(DisplayPaneRoutines* routines) {
    displayPaneRoutines_ = routines ? routines : &doNothing_->displayPaneRoutines;
}

QueriesSession& currentQueriesSession() {
    auto* session = dynamic_cast<QueriesSession*>(&currentSession());
    if (!session) qFatal("the program's session has no QueriesSession part");
    return *session;
}

}  // namespace biz
