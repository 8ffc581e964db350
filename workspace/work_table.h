#pragma once
// A task's working table in the business database: one column per field code, typed and sized
// by the field dictionary, and the line-number columns its task kind numbers its lines with.

#include <QString>
#include <QStringList>

namespace biz {

class DataSession;
struct TaskKind;

// Builds the table `tableName` in the data part's business database from the first `count` codes of
// `fieldCodes` (blank codes give no column; each column as the dictionary defines it, a dbDouble
// T52 defaulting to 100), then, by the line numbering of `kind`, No_S (auto-increment) or No_S with default 0
// and No_S1 (auto-increment). A table of that name already there (3010) is dropped, rows and
// all, and the new one takes its place; the busy errors (dao::isBusyError) show
// "数据库被占用，稍候请按确定重新尝试。" and the step is tried again after OK. Any other error, such as
// a code the dictionary lacks (3265) or a type name outside the DAO names (3259), passes to the
// caller before anything is written: no partial table is left.
void CreateWorkTable(const DataSession& data, const TaskKind& kind, const QString& tableName, const QStringList& fieldCodes,
                     int count);
// The same over the whole list.
void CreateWorkTable(const DataSession& data, const TaskKind& kind, const QString& tableName, const QStringList& fieldCodes);

}  // namespace biz
