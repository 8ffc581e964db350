#pragma once
// What the data part keeps of the operation log between two writes, and the signal of its echo
// (data/operation_log.h writes the log).

#include <QObject>
#include <QString>

namespace biz {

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

}  // namespace biz
