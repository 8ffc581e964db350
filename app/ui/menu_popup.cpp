#include "app/ui/menu_popup.h"

#include <QMenu>

namespace biz {

namespace {

class MenuPopupOnScreen : public MenuPopup {
public:
    QAction* popup(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }
};

MenuPopup& onScreen() {
    static MenuPopupOnScreen popup;
    return popup;
}

MenuPopup* g_popup = nullptr;

}  // namespace

void installMenuPopup(MenuPopup* popup) { g_popup = popup; }

QAction* popupMenu(QMenu& menu, const QPoint& globalPos) { return (g_popup ? *g_popup : onScreen()).popup(menu, globalPos); }

}  // namespace biz
