#include "data/dictionary_table.h"

#include "data/databases.h"
#include "data/field_dictionary.h"

namespace biz {

namespace {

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

void CreateDictionaryTable(const QString& tableName, const QStringList& fieldCodes,
                           const QList<dao::FieldDef>& extraFields) {
    dao::DatabasePtr db = requireDatabase(QStringLiteral(".\\DataVOV.mdb"));
    dao::TableDef def;
    retryWhileBusy([&] {
        def = DictionaryTableDef(tableName, fieldCodes);
        for (const dao::FieldDef& f : extraFields) def.AppendField(f);
    });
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

}  // namespace biz
