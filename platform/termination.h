#pragma once
// The request of the system to end the program: a shutdown or the end of the desktop session
// (SIGTERM, SIGHUP). The signal only notes the request; the program ends its way in the event
// loop, as if the user had asked, so that its files are closed whole.

#include <functional>

namespace platform {

// From now on a termination request runs `handler` once, from the event loop that is running
// (the main one or a modal dialog's); later requests while it runs are let pass. A second call
// replaces the handler. Needs the application object.
void onTerminationRequest(std::function<void()> handler);

}  // namespace platform
