#pragma once
// The query menus of the function panel: one popup menu per query button (零售查询, 购进查询, ...),
// each with its items in submenus, every item naming the query or report it opens. Choosing an
// item hands it to the query framework (DispatchRoutines::openQuery); until that is there, the item
// says that the query is not available yet.

#include <QList>
#include <QString>
#include <memory>

class QMenu;
class QWidget;

namespace biz {

struct QueryMenuItem {
    // Submenus below the top menu, separated by " > " ("本日销售查询", "往日销售查询 > 往日销售汇总");
    // empty for an item of the top menu itself.
    QString path;
    QString caption;    // the item's text
    QString menuItem;   // the item's name (LSJJBCX)
    QString queryName;  // the query or report it opens (零售交接班查询)
};

struct QueryMenu {
    QString name;     // LSCX
    QString caption;  // 零售查询
    QList<QueryMenuItem> items;  // in menu order
};

// Every query menu: LSCX, ZSGCCX, GJCX, PFCX, KFCX, YWZM, ZBCX, JCZC, KQCX, TQVXMZBB.
const QList<QueryMenu>& queryMenus();
// The menu of that name; nullptr for any other.
const QueryMenu* findQueryMenu(const QString& name);

// The popup menu of that name, with its submenus and items; nullptr for an unknown name.
std::unique_ptr<QMenu> buildQueryMenu(const QString& name, QWidget* parent = nullptr);

// What an item does when chosen: the query framework opens the query, or the user is told it is
// not available yet.
void openQueryMenuItem(const QueryMenuItem& item);

}  // namespace biz
