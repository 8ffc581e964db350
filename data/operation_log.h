#pragma once
// The operation log: one row per user action in the table 日志 of Only.mdb, echoed on top of the
// display pane's 日志 tab.

#include <QObject>
#include <QString>

namespace biz {

// Logs one action for the current user at the present moment. A text of blanks only, and the
// same text as the last one logged, are ignored. Never raises and never shows a message: a
// failed write leaves no row and no echo line, and is not taken as the last action.
void WriteOperationLog(const QString& action);

// The echo lines of this run, newest first, each ending in CR LF.
QString operationLogText();
// The last action that was logged in this run (empty at the start).
QString lastLoggedAction();
// The echo as the display pane shows it: the whole text after every new line.
// What the log remembers between two writes: the text echoed so far and the last action.
struct OperationLogState {
    QString text;
    QString lastAction;
};
// The log state of the current session.
OperationLogState& operationLogState();

class OperationLogEcho : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void echoed(const QString& text);
};
OperationLogEcho& operationLogEcho();
// Forgets the echo text and the last action (a new run; tests).
void resetOperationLog();

}  // namespace biz
