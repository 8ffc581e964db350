/*
 * Turns the query catalogue's trees into two forms: flat lists for looking items up, and popup
 * menus for the screen. Both walks build an item's path in the same way, so an item has the same
 * path in either form. A chosen menu entry ends in openQueryMenuItem, which passes it to the
 * dispatch routines.
 */
#include "app/ui/query_menus.h"

#include "app/app_session.h"
#include "queries/query_catalogue.h"

#include <QAction>
#include <QMenu>

namespace biz {

namespace {

// Walks depth first, which keeps the items in menu order. The path grows by one caption per level:
// an item in submenu B of submenu A gets "A > B", one directly in the top menu gets an empty path.
// A submenu adds no entry of its own.
void flatten(const QList<QueryMenuNode>& nodes, const QString& path, QList<QueryMenuItem>& items) {
    for (const QueryMenuNode& n : nodes) {
        switch (n.kind) {
        case QueryMenuNode::Kind::Separator:
            break;
        case QueryMenuNode::Kind::Submenu:
            flatten(n.children, path.isEmpty() ? n.caption : path + QStringLiteral(" > ") + n.caption, items);
            break;
        case QueryMenuNode::Kind::Item:
            items << QueryMenuItem{path, n.caption, n.name, n.queryName, n.hidden};
            break;
        }
    }
}

QList<QueryMenu> makeMenus() {
    QList<QueryMenu> menus;
    for (const QueryMenuTree& tree : queryMenuTrees()) {
        QueryMenu menu{tree.name, tree.caption, {}};
        flatten(tree.items, QString(), menu.items);
        menus << menu;
    }
    return menus;
}

void addNodes(AppSession& app, QMenu& menu, const QList<QueryMenuNode>& nodes, const QString& path) {
    for (const QueryMenuNode& n : nodes) {
        switch (n.kind) {
        case QueryMenuNode::Kind::Separator:
            menu.addSeparator();
            break;
        case QueryMenuNode::Kind::Submenu: {
            QMenu* sub = menu.addMenu(n.caption);
            sub->setObjectName(n.name);
            addNodes(app, *sub, n.children, path.isEmpty() ? n.caption : path + QStringLiteral(" > ") + n.caption);
            break;
        }
        case QueryMenuNode::Kind::Item: {
            QAction* action = menu.addAction(n.caption);
            action->setObjectName(n.name);
            action->setVisible(!n.hidden);
            // Copied into the handler below, so the action does not depend on the catalogue node.
            // The session is captured by reference and must outlive the menu.
            const QueryMenuItem item{path, n.caption, n.name, n.queryName, n.hidden};
            QObject::connect(action, &QAction::triggered, action,
                             [&app, item] { openQueryMenuItem(app.dispatchRoutines(), item); });
            break;
        }
        }
    }
}

}  // namespace

const QList<QueryMenu>& queryMenus() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<QueryMenu> menus = makeMenus();
    return menus;
}

std::unique_ptr<QMenu> buildQueryMenu(AppSession& app, const QString& name, QWidget* parent) {
    for (const QueryMenuTree& tree : queryMenuTrees()) {
        if (tree.name != name) continue;
        // The menu has two owners when a parent is given: the caller must let go of the pointer
        // before the parent is destroyed, or the menu would be deleted twice.
        auto top = std::make_unique<QMenu>(tree.caption, parent);
        top->setObjectName(tree.name);
        addNodes(app, *top, tree.items, QString());
        return top;
    }
    return nullptr;
}

void openQueryMenuItem(DispatchRoutines& routines, const QueryMenuItem& item) {
    // Hidden items are also refused here, because the flat list contains them and a caller may
    // pass one without going through a menu.
    if (item.hidden) return;
    routines.openQuery(item.menuItem, item.queryName, item.caption);
}

}  // namespace biz
