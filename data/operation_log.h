#pragma once
// The operation log: one row per user action in the table 日志 of Only.mdb, echoed on top of the
// display pane's 日志 tab.

#include <QObject>
#include <QString>

namespace biz {

class DataSession;

// Logs one action for the current user at the present moment. A text of blanks only, and the
// same text as the last one logged, are ignored. Never raises and never shows a message: a
// failed write leaves no row and no echo line, and is not taken as the last action.
void WriteOperationLog(DataSession& data, const QString& action);

// What the log remembers between two writes (a session's `data.operationLog()`): the echo lines
// of this run, newest first, each ending in CR LF, and the last action logged (empty at the
// start). A new run (and a test) forgets both by assigning `{}`.
struct OperationLogState {
    QString text;
    QString lastAction;
};

// The echo as the display pane shows it: the whole text after every new line.
class OperationLogEcho : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void echoed(const QString& text);
};

// Transitional, for code not yet handed the data part (each goes with its last caller): the same
// for the current session; a session's log state is `data.operationLog()`.
void WriteOperationLog(const QString& action);
QString operationLogText();
QString lastLoggedAction();
void resetOperationLog();
OperationLogEcho& operationLogEcho();

}  // namespace biz
