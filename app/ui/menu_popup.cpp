/*
 * Shows a menu through QMenu::exec, which returns only once the menu closes, giving the chosen
 * action or null.
 */
#include "app/ui/menu_popup.h"

#include "app/session.h"

#include <QMenu>

namespace biz {

namespace {

class MenuPopupOnScreen : public MenuPopup {
public:
    QAction* popup(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }
};

}  // namespace

MenuPopup& onScreenMenuPopup(Session& session) { return session.runtime().own<MenuPopupOnScreen>(); }

}  // namespace biz
