#pragma once
// What the session announces to the windows that show its state. Logic changes the state and
// emits; a window connects to what it shows and refreshes itself, so no logic has to know which
// windows are up.

#include <QObject>

namespace biz {

class SessionEvents : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The display pane's home tab (1 "日志", 2 "BBS", 3 "导航") was chosen by a load of the options.
    void homeTabChosen(int index);
    // The options were loaded from the settings (a shown options window refills its controls).
    void optionsLoaded();
    // Another task (or none) became current, or the current task got another key.
    void currentTaskChanged();
    // The open tasks were read into the task bar's list afresh.
    void taskListChanged();
};

}  // namespace biz
