#include "data/dictionary_table.h"

#include "data/busy_retry.h"
#include "data/data_session.h"
#include "data/field_dictionary.h"

#include <functional>

namespace biz {

namespace {

// The table made from `define` in `db`, as CreateDictionaryTable describes it.
void createTable(dao::Database& db, const QString& tableName, const std::function<dao::TableDef()>& define,
                 const QList<dao::FieldDef>& extraFields) {
    dao::TableDef def;
    retryWhileBusy([&] {
        def = define();
        for (const dao::FieldDef& f : extraFields) def.AppendField(f);
    });
    retryWhileBusy([&] { db.TableDefs().Append(def); }, [&](const StepError& error) -> bool {
        if (error.number != 3010) throw;
        // A table left under the name (a half-made one) goes, and the new one takes its place.
        retryWhileBusy([&] {
            if (db.TableDefs().Exists(tableName)) db.TableDefs().Delete(tableName);
        });
        return true;
    });
}

}  // namespace

void CreateDictionaryTable(const DataSession& data, const QString& tableName, const QStringList& fieldCodes,
                           const QList<dao::FieldDef>& extraFields) {
    dao::DatabasePtr db = data.businessDatabase();
    createTable(*db, tableName, [&] { return DictionaryTableDef(data, tableName, fieldCodes); }, extraFields);
}

}  // namespace biz
