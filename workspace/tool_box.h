#pragma once
// The function panel's content from the table ToolBox of SysNC.mdb: its groups with their items.
// The panel builds its group frames and buttons from them (BuildFunctionPanel, app/ui/function_panel.h).

#include <QList>
#include <QString>

namespace biz {

struct AppState;
class DataSession;

struct ToolBoxItem {
    int number = 0;    // NoS: the button's index and the function number
    QString caption;   // BoxS: caption and tool tip
    QString iconPath;  // BoxIcoPath: the picture, relative to the program folder
};

struct ToolBoxGroup {
    QString name;      // NameS: the frame's caption
    bool open = false; // ValueI 1: the group shown open
    QList<ToolBoxItem> items;
};

// The groups of the rows of ToolBox whose Visible is False, in the order the builder and the
// panel's layout both number them (frame k is the k-th group): groups in the order of their
// first row in the table, items in table order. A row whose NoS lies outside 1..32767 or repeats
// the NoS of an earlier row is left out, since it could not index a button of its own. A group
// is open when a row of it is marked open; only the first such group is. Empty while the SysNC.mdb
// of `data` is not open; other errors of the database go to the caller.
QList<ToolBoxGroup> ReadToolBoxGroups(const DataSession& data);

// The picture file of an item: BoxIcoPath in the program folder of `state`; empty for a blank path.
QString functionIconFile(const AppState& state, const QString& iconPath);

}  // namespace biz
