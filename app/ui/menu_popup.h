#pragma once
// The on-screen way of popping up a menu (the program sets it on its session at start), and the
// popping up of a menu through the current session's MenuPopup (app/window_routines.h).

#include "app/window_routines.h"

class QAction;
class QMenu;
class QPoint;

namespace biz {

class Session;

// QMenu::exec at the position.
MenuPopup& onScreenMenuPopup(Session& session);

}  // namespace biz
