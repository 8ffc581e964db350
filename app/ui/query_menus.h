#pragma once
// The query menus of the function panel: one popup menu per query button (零售查询, 购进查询, ...),
// built from the query catalogue's menus with their submenus, separators and hidden items. Choosing
// an item hands it to the query framework (DispatchRoutines::openQuery).

#include <QList>
#include <QString>
#include <memory>

class QMenu;
class QWidget;

namespace biz {

class AppSession;
class DispatchRoutines;

struct QueryMenuItem {
    // Submenus below the top menu, separated by " > " ("本日销售查询", "往日销售查询 > 往日销售汇总");
    // empty for an item of the top menu itself.
    QString path;
    QString caption;    // the item's text
    QString menuItem;   // the item's name (LSJJBCX)
    QString queryName;  // the query it opens (零售交接班查询); empty for an item that opens no query
    bool hidden = false;  // an item naming a query the system does not provide: it starts nothing
};

struct QueryMenu {
    QString name;     // LSCX
    QString caption;  // 零售查询
    QList<QueryMenuItem> items;  // in menu order, separators left out
};

// Every query menu: LSCX, ZSGCCX, GJCX, PFCX, KFCX, YWZM, ZBCX, JCZC, KQCX, TQVXMZBB.
const QList<QueryMenu>& queryMenus();

// The popup menu of that name, with its submenus, separators and items; nullptr for an unknown name.
// A chosen item goes to the dispatch routines `app` holds at the time.
std::unique_ptr<QMenu> buildQueryMenu(AppSession& app, const QString& name, QWidget* parent = nullptr);

// What an item does when chosen: the query framework opens the query or runs the report.
void openQueryMenuItem(DispatchRoutines& routines, const QueryMenuItem& item);

}  // namespace biz
