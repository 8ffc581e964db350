#pragma once
// What the program's windows in app/ui ask of routines around them that the session holds: the
// way a menu pops up, and the task bar's routines of subsystems other than the task list. The
// session's do-nothing ones answer until the program (or a test) sets its own.

#include <QString>

class QAction;
class QMenu;
class QPoint;

namespace biz {

// How the function panel's query menus and the task bar's record and task menus pop up: on
// screen, at a position, returning when the menu is closed with the chosen item run. The program
// sets the on-screen popup (app/ui/menu_popup.h); tests set a stand-in that chooses an item
// instead of waiting for the pointer. The do-nothing one chooses nothing.
class MenuPopup {
public:
    virtual ~MenuPopup() = default;
    // Shows the menu at a screen position until it is closed; the chosen item (nullptr for none)
    // has then run.
    virtual QAction* popup(QMenu& menu, const QPoint& globalPos) = 0;
};

// What the task bar asks of the subsystems around it: the record view of a master-data list,
// the display pane brought up to date for a query, and the commands of the record menus other
// than the renames. The main window's load sets the program's; without them (tests of the pane
// alone) the steps are left out.
class TaskBarRoutines {
public:
    virtual ~TaskBarRoutines() = default;
    // TaskBarPane.ListView1_Click: the selected record shown in the property bar and the line grid.
    virtual void showRecord() = 0;
    // After a double click while a query is current: its result frame shown, the saved state
    // restored, its grids bound and captioned.
    virtual void refreshQueryView() = 0;
    // A command of a master-data record menu: the menu's name (Huo4Wei4, Ke4Shang1,
    // Bu4Men2Wei2Hu4, BJFA, ZhangBenWeiHu, ZSGCD) and the item's text.
    virtual void recordCommand(const QString& menu, const QString& item) = 0;
};

}  // namespace biz
