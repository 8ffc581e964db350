#include "data/dictionary_table.h"

#include "data/busy_retry.h"
#include "data/databases.h"
#include "data/field_dictionary.h"

namespace biz {

void CreateDictionaryTable(const QString& tableName, const QStringList& fieldCodes,
                           const QList<dao::FieldDef>& extraFields) {
    dao::DatabasePtr db = businessDatabase();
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
