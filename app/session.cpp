#include "app/session.h"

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

template <typename T, typename U>
T* orNone(T* given, U& none) {
    return given ? given : &none;
}

}  // namespace

struct Session::Nothing {
    NoDispatchRoutines dispatchRoutines;
    NoDispatchWindows dispatchWindows;
    NoTaskBarRoutines taskBarRoutines;
    NoMenuPopup menuPopup;
};

Session::Session()
    : none_(std::make_unique<Nothing>()),
      dispatchRoutines_(&none_->dispatchRoutines),
      dispatchWindows_(&none_->dispatchWindows),
      taskBarRoutines_(&none_->taskBarRoutines),
      menuPopup_(&none_->menuPopup) {}

Session::~Session() {
    delete splashWindow_.data();
    delete screenCaptureWindow_.data();
}

void Session::setDispatchRoutines(DispatchRoutines* routines) {
    dispatchRoutines_ = orNone(routines, none_->dispatchRoutines);
}
void Session::setDispatchWindows(DispatchWindows* windows) { dispatchWindows_ = orNone(windows, none_->dispatchWindows); }
void Session::setTaskBarRoutines(TaskBarRoutines* routines) {
    taskBarRoutines_ = orNone(routines, none_->taskBarRoutines);
}
void Session::setMenuPopup(MenuPopup* popup) { menuPopup_ = orNone(popup, none_->menuPopup); }

Session& currentAppSession() {
    auto* session = dynamic_cast<Session*>(&currentSession());
    if (!session) qFatal("the program's session is not the program's whole Session");
    return *session;
}

}  // namespace biz
