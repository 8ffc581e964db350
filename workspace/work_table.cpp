/*
 * Translates a task kind's line numbering into field definitions and hands them, with the chosen
 * field codes, to the dictionary's table builder, which does all the database work. The overload
 * without a count delegates to the other one.
 */
#include "workspace/work_table.h"

#include "dao/dao.h"
#include "data/dictionary_table.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"

namespace biz {

namespace {

// A counter gets the auto-increment attribute and no default; a plain number column starts at 0.
dao::FieldDef lineNumberField(const QString& name, bool counter) {
    dao::FieldDef f;
    f.Name = name;
    f.Type = dao::dbLong;
    f.Attributes = counter ? (dao::dbFixedField | dao::dbAutoIncrField) : dao::dbFixedField;
    if (!counter) f.DefaultValue = QStringLiteral("0");
    return f;
}

// The line-number columns the kind numbers its lines with.
QList<dao::FieldDef> lineNumberFields(const TaskKind& kind) {
    const LineNumbering lines = kind.lineNumbering;
    if (lines == LineNumbering::Sequence) return {lineNumberField(QStringLiteral("No_S"), true)};
    if (lines == LineNumbering::SourceAndSequence)
        return {lineNumberField(QStringLiteral("No_S"), false), lineNumberField(QStringLiteral("No_S1"), true)};
    return {};
}

}  // namespace

void CreateWorkTable(const DataSession& data, const TaskKind& kind, const QString& tableName, const QStringList& fieldCodes,
                     int count) {
    // A negative count is raised to 0 because mid() takes a length of -1 as the whole rest of the
    // list; a count beyond the list's size simply yields all the codes.
    CreateDictionaryTable(data, tableName, fieldCodes.mid(0, qMax(0, count)), lineNumberFields(kind));
}

void CreateWorkTable(const DataSession& data, const TaskKind& kind, const QString& tableName, const QStringList& fieldCodes) {
    CreateWorkTable(data, kind, tableName, fieldCodes, int(fieldCodes.size()));
}

}  // namespace biz
