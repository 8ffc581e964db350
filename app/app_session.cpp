#include "app/app_session.h"

#include "data/not_built.h"

#include <QtGlobal>

namespace biz {

namespace {

// Without the program's routines (tests of a pane alone) the bar's steps are left out and the
// overview and the queries say that they are not available.
class NoDispatchRoutines : public DispatchRoutines {
public:
    void setupPropertyTabs() override {}
    void setupDocumentOptions() override {}
    bool hasSupervisionOverview() const override { return false; }
    void showSupervisionOverview() override {}
    void openQuery(const QString&, const QString&, const QString& caption) override { sayNotAvailable(caption); }
};

class NoDispatchWindows : public DispatchWindows {
public:
    void popUpQueryMenu(const QString&, int, bool) override {}
};

class NoTaskBarRoutines : public TaskBarRoutines {
public:
    void showRecord() override {}
    void refreshQueryView() override {}
    void recordCommand(const QString&, const QString& item) override { sayNotAvailable(item); }
};

class NoMenuPopup : public MenuPopup {
public:
    QAction* popup(QMenu&, const QPoint&) override { return nullptr; }
};

}  // namespace

AppSession::AppSession(const Refs& lower)
    : LowerParts(lower),
      dispatchRoutines_(std::in_place_type<NoDispatchRoutines>),
      dispatchWindows_(std::in_place_type<NoDispatchWindows>),
      taskBarRoutines_(std::in_place_type<NoTaskBarRoutines>),
      menuPopup_(std::in_place_type<NoMenuPopup>) {}

AppSession::~AppSession() {
    delete splashWindow_.data();
    delete screenCaptureWindow_.data();
}

}  // namespace biz
