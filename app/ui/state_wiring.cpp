/*
 * Refreshes both captions whenever the current task changes; the window as context object ends the
 * connection.
 */
#include "app/ui/state_wiring.h"

#include "app/ui/main_window.h"
#include "data/session_events.h"

namespace biz {

void observeSessionState(SessionEvents& events, MainWindow& window) {
    QObject::connect(&events, &SessionEvents::currentTaskChanged, &window, [] {
        UpdateMainCaption();
        UpdateExitCaption();
    });
}

}  // namespace biz
