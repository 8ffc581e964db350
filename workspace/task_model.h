#pragma once
// The current task (a kind and a key, held by the workspace's session) and the making of
// new keys: NewTask gives the current kind its next key and, for a numbered kind, reserves the
// number at once with a row in the kind's header table, so every station sharing the business
// database sees it taken.

#include "workspace/task_kinds.h"

#include <QString>

#include <functional>

namespace dao {
class Database;
}

namespace biz {

class DataSession;
class WorkspaceSession;

// The task being worked on: its kind and its key (a document number or the kind's fixed name).
// No kind and no key is no task. A kind with no key yet stands while a starter makes the key.
struct CurrentTask {
    TaskKindId kind = TaskKindId::None;
    QString key;
    bool operator==(const CurrentTask&) const = default;
};

// The right to a kind, asked at the gate into a task (EnterTaskKind): true when the user of
// `data` holds by group the right of the kind (TaskKind::right); otherwise the rights warning of
// CheckUserRight has been shown and the result is false. No kind needs no right. Every way a
// task becomes current asks it before anything moves: the gate of every start, a parked task
// resumed (ResumeSuspendedTask), a task taken up from the task bar (SwitchToSelectedTask) and the
// task left open over a change of user (KeepCurrentTaskForUser).
bool UserMayWorkIn(DataSession& data, const TaskKind& kind);

// The gate every start of a task passes, however it comes (the function panel, the menus and
// keys, the task bar, the command file, a task the program starts by itself such as the next
// document after a posting) and also while a task of the kind is current already: `entered`
// becomes current and the user's right to its kind is asked (UserMayWorkIn) every time, so that a
// right taken away while the user works in a kind holds from the next start on. Refused:
// `refusedTo` becomes current and the result is false.
bool EnterTaskKind(WorkspaceSession& ws, const CurrentTask& entered, const CurrentTask& refusedTo);
// The same for `kind` with the current key kept, and no kind current on a refusal.
bool EnterTaskKind(WorkspaceSession& ws, TaskKindId kind);

// The smallest positive whole number that no row of `source` (a table or a query of the business
// database `business`) uses as the number read from the last eight characters of `field`; 1 for an
// empty source. A row whose value is Null, cannot be read, or reads as a number beyond 32 bits
// counts with the number of the row before it (1 for the first row). Rows are counted with a wide
// integer, so a table of any size is searched. For a table, the numbers of keys ending in eight
// digits come from what the database keeps of them (dao::Database::EnsureTrailingNumbers), so the
// search takes as long with years of documents as with none; only the other keys are read. Errors
// of the database go to the caller.
qint64 SmallestFreeNumber(dao::Database& business, const QString& source, const QString& field);

// Gives the current kind a new key. A fixed-key kind takes its fixed key and
// touches no table. A numbered kind opens its header table denying writes to every other
// connection (other stations and this one's other connections), takes the smallest free
// number, writes the reserved row holding the key and closes the table, so two stations never
// reserve the same number. Database errors start the reservation over: after the message
// "数据库被占用，稍候请按确定重新尝试。" for the busy errors (3008, 3262, and a record lock, 3260),
// and after "GoSub_84  " and the number for any other error. The third error other than the busy
// ones in one call, the same or another, passes to the caller with
// the current key emptied, so a fault that no retry can mend (a missing header table, say, or two
// that take turns) does not hold the user in the message for ever.
// A kind without keys of its own (or no kind) is a fault of the caller: the program ends.
void NewTask(WorkspaceSession& ws);
// The same, with `alongWithTheKey` run once the number is reserved (the current task holds it),
// inside the one transaction of the business database that writes the reserved row: the row and
// whatever `alongWithTheKey` writes there are committed together, or neither is. Its errors undo
// the reservation and pass to the caller as they are, with the current key emptied.
void NewTask(WorkspaceSession& ws, const std::function<void()>& alongWithTheKey);

}  // namespace biz
