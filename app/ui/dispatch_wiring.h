#pragma once
// The function dispatch wired to the windows: the display pane's presses run through it, and it
// reaches the main window, the reader's keyboard hook and the query menus through the program's
// DispatchWindows. The function panel sets its own on the session while it lives.

#include "app/dispatch.h"

#include <QPoint>
#include <optional>

class QWidget;

namespace biz {

class Session;

// Where the query menu of a pressed button pops up: the function panel's part in the dispatch.
class QueryMenuAnchor {
public:
    virtual ~QueryMenuAnchor() = default;
    // The widget the menu belongs to.
    virtual QWidget* menuParent() = 0;
    // Under the button of function `number`, in global points; nullopt for a button not loaded.
    virtual std::optional<QPoint> queryMenuPosition(int number) const = 0;
};

// The program's windows as the dispatch sees them: a query menu pops up under its button on the
// anchor's panel, or at the pointer (a press with the command file's call marker, or without a
// panel).
class ProgramDispatchWindows : public DispatchWindows {
public:
    explicit ProgramDispatchWindows(Session& session, QueryMenuAnchor* anchor = nullptr) : session_(session), anchor_(anchor) {}
    void popUpQueryMenu(const QString& name, int number, bool atPointer) override;

private:
    Session& session_;
    QueryMenuAnchor* anchor_;
};

// Sets on the session the seams through which others press a function (the display pane's
// command file and navigation page press a button with their call marker) and the windows the
// dispatch reaches (`windows`, not owned; without, the program's, whose menus pop up at the
// pointer).
void setFunctionDispatch(Session& session, DispatchWindows* windows = nullptr);
// Empties them again when `windows` are the session's (the function panel going).
void removeFunctionDispatch(Session& session, const DispatchWindows& windows);

// The program's windows without a function panel.
DispatchWindows& programDispatchWindows(Session& session);

}  // namespace biz
