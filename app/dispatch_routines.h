#pragma once
// What the function dispatch asks of the routines and windows around it, held by the session
// (app/session.h) apart from the dispatch itself, which reaches the session.

#include <QString>

namespace biz {

// What the dispatch and the query menus ask of the routines around them: the property bar's tabs
// and option panels for the kind now current, the supervision overview window, the query a query
// menu's item opens. The main window's load sets the program's on the session; until then (tests
// of a pane alone) the bar's steps are left out and the overview and the queries say that they
// are not available.
class DispatchRoutines {
public:
    virtual ~DispatchRoutines() = default;
    // SetupPropertyTabs: the property bar's tab captions for the current kind.
    virtual void setupPropertyTabs() = 0;
    // SetupDocumentOptions: the property bar's option panels for the current kind.
    virtual void setupDocumentOptions() = 0;
    // Whether this build has the supervision overview of decoration projects; without it its
    // function says so before the current task is left.
    virtual bool hasSupervisionOverview() const = 0;
    // SubForm_1: the supervision overview, loaded, shown and focused.
    virtual void showSupervisionOverview() = 0;
    // A query or report item of a query menu was chosen: its menu item name (LSJJBCX, ...), the
    // name of the query it opens (零售交接班查询, ...) and the item's text, which names it to the
    // user where the query is not in this build.
    virtual void openQuery(const QString& menuItem, const QString& queryName, const QString& caption) = 0;
};

// What the dispatch asks of the windows around it besides its routines and the shell's (the
// keyboard hook): the query menus. The function panel's dispatch wiring sets the
// program's on the session (app/ui/dispatch_wiring.h); until then (tests of logic alone) a query
// function pops up nothing.
class DispatchWindows {
public:
    virtual ~DispatchWindows() = default;
    // Pops up the query menu `name` (LSCX, ...) of function `number` and returns once it is
    // closed, its chosen item run: under the function's button on the function panel, or at the
    // pointer when `atPointer` (a press with the command file's call marker) or without the panel.
    virtual void popUpQueryMenu(const QString& name, int number, bool atPointer) = 0;
};

}  // namespace biz
