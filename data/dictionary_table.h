#pragma once
// A table of the business database built from field codes by the field dictionary, with the
// busy-database retry the working tables and the upgrade's registered tables share.

#include "dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace biz {

class DataSession;

// Builds the table `tableName` in the business database from `fieldCodes` (blank codes give no
// column; each column as the dictionary defines it, a dbDouble T52 defaulting to 100), then the
// `extraFields` in their order. A table of that name already there (3010) is dropped, rows and
// all, and the new one takes its place; the busy errors (dao::isBusyError) show
// "数据库被占用，稍候请按确定重新尝试。" and the step is tried again after OK. Any other error, such as
// a code the dictionary lacks (3265) or a type name outside the DAO names (3259), passes to the
// caller before anything is written: no partial table is left.
void CreateDictionaryTable(const DataSession& data, const QString& tableName, const QStringList& fieldCodes,
                           const QList<dao::FieldDef>& extraFields = {});

}  // namespace biz
