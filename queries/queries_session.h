#pragma once
// The queries' part of the program session: the routines the display pane asks of the other
// subsystems, the query view the framework fills, the neighbours it asks for the steps of other
// subsystems, and the flag that keeps a run from rebinding the grids while the pane loads the
// lines of a master row. Until the program hands its own over, stand-ins answer: the function
// presses and the query view's layout are left out, an outside address opens with the desktop's
// default handler, the query view keeps what it is given, and the neighbours say they are not
// available.

#include "printing/printing_session.h"
#include "queries/attendance_grid.h"
#include "queries/display_pane_routines.h"
#include "queries/query_view.h"
#include "runtime/held.h"

namespace biz {

class DisplayPane;

class QueriesSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession, platform::PlatformSession,
                                                  DataSession, WorkspaceSession, DocumentSession, PrintingSession> {
public:
    explicit QueriesSession(const Refs& lower);
    ~QueriesSession();

    DisplayPaneRoutines& displayPaneRoutines() { return displayPaneRoutines_.get(); }
    // Hands the routines over (not owned); nullptr gives the stand-in back.
    void setDisplayPaneRoutines(DisplayPaneRoutines* routines) { displayPaneRoutines_.set(routines); }

    // The display pane, set by itself while it lives; nullptr before it is built and after it went.
    DisplayPane* displayPane() const { return displayPane_; }
    void setDisplayPane(DisplayPane* pane) { displayPane_ = pane; }

    QueryPaneView& queryPaneView() { return queryPaneView_.get(); }
    void setQueryPaneView(QueryPaneView* view) { queryPaneView_.set(view); }
    QueryNeighbours& queryNeighbours() { return queryNeighbours_.get(); }
    void setQueryNeighbours(QueryNeighbours* neighbours) { queryNeighbours_.set(neighbours); }

    // QueryDetailLoading: true while the display pane loads the lines of the master grid's
    // current row; a run then leaves the grids' binding alone.
    bool queryDetailLoading() const { return queryDetailLoading_; }
    void setQueryDetailLoading(bool loading) { queryDetailLoading_ = loading; }

    // The statistics grid the attendance reports fill; the display pane shows it.
    AttendanceGrid& attendanceGrid() { return attendanceGrid_; }

private:
    runtime::Held<DisplayPaneRoutines> displayPaneRoutines_;
    runtime::Held<QueryPaneView> queryPaneView_;
    runtime::Held<QueryNeighbours> queryNeighbours_;
    DisplayPane* displayPane_ = nullptr;
    bool queryDetailLoading_ = false;
    AttendanceGrid attendanceGrid_;
};

}  // namespace biz

namespace runtime {

template <class Holder>
class LowerPart<biz::QueriesSession, Holder> {
public:
    biz::QueriesSession& queries() const { return Holder::template of<biz::QueriesSession>(*this); }
};

}  // namespace runtime
