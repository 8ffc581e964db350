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

// A window kept in a slot of the session's: made at the first ask and kept until unloaded.
template <class Window>
Window* loadedInto(QPointer<QObject>& slot) {
    if (!slot) slot = new Window;
    return static_cast<Window*>(slot.data());
}

// Unloads the window of such a slot as unloadLater does; the slot is empty afterwards.
template <class Window>
void unloadFrom(QPointer<QObject>& slot) {
    QPointer<Window> window(static_cast<Window*>(slot.data()));
    slot.clear();
    unloadLater(window);
}

}  // namespace platform
