/*
 * Builds one index of field rows from the separate family arrays and turns those rows into DAO
 * definitions. The index is made on the first lookup, keyed by case-folded table name, and
 * afterwards only read. It stores pointers into the family arrays, so the arrays have to outlive
 * it. Creating a table runs from createTable through tableDef, which gets the rows from tableRows
 * and converts each with fieldDef before the table is appended to the database. appendField takes
 * the shorter path: it converts a single row and adds it to a table that is already there.
 */
#include "schema/catalogue.h"

#include <QHash>

namespace biz::schema {

namespace {

// Every family, in the order of the tables they hold.
const std::vector<std::span<const FieldRow>>& families() {
    // Holds views, not copies of the rows. A family left out here cannot be found by any lookup
    // below. The order of the list affects the order of fields only if two families give rows for
    // the same table.
    static const std::vector<std::span<const FieldRow>> all = {
        reportsFamily(),     purchaseFamily(),         settlementFamily(), attendanceFamily(),
        snapshotFamily(),    wholesaleFamily(),        stocktakingFamily(), goodsFamily(),
        goodsMaintenanceFamily(), systemFamily(),      complaintsFamily(), salesOrdersFamily(),
        accountsFamily(),    staffFamily(),            servicesFamily(),
    };
    return all;
}

// Table names fold case, as the engine's do.
QString tableKey(const QString& name) { return name.toCaseFolded(); }

const QHash<QString, std::vector<const FieldRow*>>& rowsByTable() {
    // A static local set by a lambda runs once, and C++ makes other threads wait for that first
    // run, so callers need no lock of their own.
    static const QHash<QString, std::vector<const FieldRow*>> index = [] {
        QHash<QString, std::vector<const FieldRow*>> h;
        // push_back keeps the array order, and that order becomes the field order of the table.
        // The ordinals could not replace it, since they repeat: in KQD_All both T211 and T213 have
        // ordinal 1.
        for (const auto& family : families())
            for (const FieldRow& row : family) h[tableKey(QString::fromUtf8(row.table))].push_back(&row);
        return h;
    }();
    return index;
}

}  // namespace

std::vector<const FieldRow*> tableRows(const QString& table) {
    // value() gives an empty vector for an unknown table and adds no key to the shared index,
    // which operator[] on a mutable hash would do.
    return rowsByTable().value(tableKey(table));
}

const FieldRow* findField(const QString& table, const QString& field) {
    const QString wanted = field.toCaseFolded();
    // The vector from tableRows is a temporary that lasts for the loop, but the pointer returned
    // is to the row in its family array, so it stays valid afterwards. If a field name occurred
    // twice in a table, the first row would win.
    for (const FieldRow* row : tableRows(table))
        if (QString::fromUtf8(row->field).toCaseFolded() == wanted) return row;
    return nullptr;
}

dao::FieldDef fieldDef(const dao::TableDef& def, const FieldRow& row) {
    // The new field belongs to no table yet; tableDef and appendField append it once this function
    // has set its properties.
    dao::FieldDef f = def.CreateField(QString::fromUtf8(row.field), row.type, row.size);
    f.Attributes = row.attributes;
    f.DefaultValue = QString::fromUtf8(row.defaultValue);
    // Copied as the row gives it, not counted from the row's place: T16 and T23 of Shang1Pin3 both
    // get 5.
    f.OrdinalPosition = row.ordinal;
    f.Required = row.required;
    f.ValidationRule = QString::fromUtf8(row.validationRule);
    f.ValidationText = QString::fromUtf8(row.validationText);
    return f;
}

dao::TableDef tableDef(dao::Database& db, const QString& table) {
    const std::vector<const FieldRow*> rows = tableRows(table);
    // This has to come before rows.front(), which is undefined on an empty vector.
    if (rows.empty()) dao::raiseDao(3265, table);
    // The name is taken from the catalogue, not from the caller, so a request for "kqd_all"
    // defines the table as "KQD_All".
    dao::TableDef def = db.CreateTableDef(QString::fromUtf8(rows.front()->table));
    def.Attributes = 0;
    def.Connect = QString();
    def.SourceTableName = QString();
    def.ValidationRule = QString();
    def.ValidationText = QString();
    for (const FieldRow* row : rows) def.AppendField(fieldDef(def, *row));
    return def;
}

void createTable(dao::Database& db, const QString& table) {
    // tableDef finishes before Append starts, so an unknown name raises its error with nothing
    // appended to the database.
    db.TableDefs().Append(tableDef(db, table));
}

void appendField(dao::Database& db, const FieldRow& row) {
    // The row names its own table, so a row from findField is enough to say both where the field
    // goes and what it looks like.
    dao::TableDef def = db.TableDefs().Item(QString::fromUtf8(row.table));
    def.AppendField(fieldDef(def, row));
}

}  // namespace biz::schema
