#include "workspace/work_table.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "platform/platform.h"
#include "runtime/variant.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"

namespace biz {

namespace {

dao::FieldDef lineNumberField(const QString& name, bool counter) {
    dao::FieldDef f;
    f.Name = name;
    f.Type = dao::dbLong;
    f.Attributes = counter ? (dao::dbFixedField | dao::dbAutoIncrField) : dao::dbFixedField;
    if (!counter) f.DefaultValue = QStringLiteral("0");
    return f;
}

dao::TableDef buildDefinition(const QString& tableName, const QStringList& codes) {
    dao::TableDef def = DictionaryTableDef(tableName, codes);
    const TaskKind* kind = findTaskKind(CurrentTaskKind());
    const LineNumbering lines = kind ? kind->lineNumbering : LineNumbering::None;
    if (lines == LineNumbering::Sequence) {
        def.AppendField(lineNumberField(QStringLiteral("No_S"), true));
    } else if (lines == LineNumbering::SourceAndSequence) {
        def.AppendField(lineNumberField(QStringLiteral("No_S"), false));
        def.AppendField(lineNumberField(QStringLiteral("No_S1"), true));
    }
    return def;
}

// Runs one step, showing the busy message and trying the step again while the database is busy.
template <class Step>
void retryWhileBusy(Step step) {
    for (;;) {
        try {
            step();
            return;
        } catch (const dao::DaoError& e) {
            if (!isBusyError(e.number())) throw;
        }
        showBusyMessage();
    }
}

}  // namespace

void CreateWorkTable(const QString& tableName, const QStringList& fieldCodes, int count) {
    dao::DatabasePtr db = requireDatabase(QStringLiteral(".\\DataVOV.mdb"));
    const QStringList codes = fieldCodes.mid(0, qMax(0, count));
    dao::TableDef def;
    retryWhileBusy([&] { def = buildDefinition(tableName, codes); });
    for (;;) {
        try {
            db->TableDefs().Append(def);
            return;
        } catch (const dao::DaoError& e) {
            if (e.number() == 3010) {
                retryWhileBusy([&] {
                    if (db->TableDefs().Exists(tableName)) db->TableDefs().Delete(tableName);
                });
                continue;
            }
            if (!isBusyError(e.number())) throw;
        }
        showBusyMessage();
    }
}

void CreateWorkTable(const QString& tableName, const QStringList& fieldCodes) {
    CreateWorkTable(tableName, fieldCodes, int(fieldCodes.size()));
}

}  // namespace biz
