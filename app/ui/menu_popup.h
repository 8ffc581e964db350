#pragma once
// How the function panel's query menus and the task bar's record and task menus pop up: on screen, at a position, returning when
// the menu is closed with the chosen item run. Tests hand over a stand-in that chooses an item
// instead of waiting for the pointer.

class QAction;
class QMenu;
class QPoint;

namespace biz {

class MenuPopup {
public:
    virtual ~MenuPopup() = default;
    // Shows the menu at a screen position until it is closed; the chosen item (nullptr for none)
    // has then run.
    virtual QAction* popup(QMenu& menu, const QPoint& globalPos) = 0;
};
// nullptr gives the on-screen popup back.
void installMenuPopup(MenuPopup* popup);

// Pops a menu up through the popup handed over (or on screen).
QAction* popupMenu(QMenu& menu, const QPoint& globalPos);

}  // namespace biz
