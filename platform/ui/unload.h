#pragma once
// Unloading a window that may be unloaded from inside its own handlers (its menu, a button, a
// timer of its own): deleting it there would pull it out from under the code still running in it.

#include <QPointer>

namespace platform {

// Forgets the window at once (`loaded` is empty afterwards), hides it, and deletes it once control
// is back in the event loop; the production end of the program deletes what still waits.
template <class Window>
void unloadLater(QPointer<Window>& loaded) {
    Window* window = loaded.data();
    if (!window) return;
    loaded.clear();
    window->hide();
    window->deleteLater();
}

}  // namespace platform
