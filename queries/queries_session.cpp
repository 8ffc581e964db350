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

QueriesSession::QueriesSession()
    : displayPaneRoutines_(std::in_place_type<NoDisplayPaneRoutines>) {}

QueriesSession::~QueriesSession() = default;

}  // namespace biz
