#pragma once
// The queries' part of the program session: the routines the display pane asks of the other
// subsystems. Until the program hands its own over, a stand-in leaves the function presses and
// the query view's layout out and opens an outside address with the desktop's default handler.

#include "printing/printing_session.h"
#include "queries/display_pane_routines.h"
#include "runtime/held.h"

namespace biz {

class DisplayPane;

class QueriesSession : public PrintingSession {
public:
    QueriesSession();
    ~QueriesSession() override;

    DisplayPaneRoutines& displayPaneRoutines() { return displayPaneRoutines_.get(); }
    // Hands the routines over (not owned); nullptr gives the stand-in back.
    void setDisplayPaneRoutines(DisplayPaneRoutines* routines) { displayPaneRoutines_.set(routines); }

    // The display pane, set by itself while it lives; nullptr before it is built and after it went.
    DisplayPane* displayPane() const { return displayPane_; }
    void setDisplayPane(DisplayPane* pane) { displayPane_ = pane; }

private:
    runtime::Held<DisplayPaneRoutines> displayPaneRoutines_;
    DisplayPane* displayPane_ = nullptr;
};

}  // namespace biz
