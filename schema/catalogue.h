#pragma once
// The field catalogue of the business database: every table the creation of a new business
// database makes, as data. One row per field; the rows of a table are in the order in which its
// fields are created and appended. The table procedures, the creation of a whole database and
// the upgrade's added columns all build their field definitions from rows of this shape.

#include "dao/dao.h"

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace biz::schema {

using dao::dbBoolean;
using dao::dbDate;
using dao::dbDouble;
using dao::dbInteger;
using dao::dbLong;
using dao::dbLongBinary;
using dao::dbMemo;
using dao::dbText;

// Field attributes as the rows give them.
inline constexpr int kFixed = dao::dbFixedField;                              // 1
inline constexpr int kVariable = dao::dbVariableField;                        // 2
inline constexpr int kAutoNumber = dao::dbFixedField | dao::dbAutoIncrField;  // 17

// One field of one table. Texts are UTF-8. `defaultValue` is the default expression exactly as
// set ("' '" one blank, "0", a bare word such as "空"); empty means no default.
struct FieldRow {
    const char* table;
    const char* field;
    int type;  // dao::DataTypeEnum
    int size;
    int attributes;
    const char* defaultValue;
    int ordinal;
    bool required;
    const char* validationRule;
    const char* validationText;
};

// The families of tables, one data file each.
std::span<const FieldRow> reportsFamily();
std::span<const FieldRow> purchaseFamily();
std::span<const FieldRow> settlementFamily();
std::span<const FieldRow> attendanceFamily();
std::span<const FieldRow> snapshotFamily();
std::span<const FieldRow> wholesaleFamily();
std::span<const FieldRow> stocktakingFamily();
std::span<const FieldRow> goodsFamily();
std::span<const FieldRow> goodsMaintenanceFamily();
std::span<const FieldRow> systemFamily();
std::span<const FieldRow> complaintsFamily();
std::span<const FieldRow> salesOrdersFamily();
std::span<const FieldRow> accountsFamily();
std::span<const FieldRow> staffFamily();
std::span<const FieldRow> servicesFamily();

// The tables of a new business database, in the order in which they are created: their names
// compared without regard to case, digits before letters, a name before every longer name that
// begins with it. The same order as the table procedures (data_database.h).
const QStringList& businessTableNames();

// The rows of one table in append order (the table name matched without regard to case);
// empty when the catalogue has no such table.
std::vector<const FieldRow*> tableRows(const QString& table);
// One row, table and field matched without regard to case; nullptr when missing.
const FieldRow* findField(const QString& table, const QString& field);

// The field definition of a row, made on `def`: created with name, type and size, then given
// attributes, default, position, required flag, validation rule and text, in that order.
dao::FieldDef fieldDef(const dao::TableDef& def, const FieldRow& row);
// The whole definition of a catalogue table: table attributes 0, empty connect, source table,
// rule and text, and every field in append order. 3265 when the catalogue has no such table.
dao::TableDef tableDef(dao::Database& db, const QString& table);
// Appends a catalogue table to a database; the table exists only once all its fields are
// defined. The engine's error (3010 when the table exists) passes to the caller.
void createTable(dao::Database& db, const QString& table);
// Adds one field, described by a row, to a table that already exists in the database (the
// upgrade's added columns). The engine's error passes to the caller.
void appendField(dao::Database& db, const FieldRow& row);

// A column the program looks rows up by: goods codes, names and barcodes, the document numbers
// of header and line tables, the keys of the settings tables. With `then`, the rows are looked up
// by both columns (a goods item's unit by code and name): one index over the two serves both.
// With `last` too, the three columns in that order (rows taken by one value, grouped by the others).
struct IndexRow {
    const char* table;
    const char* field;
    const char* then = nullptr;
    const char* last = nullptr;
};
// The lookup columns of the business database and of the settings database (SysNC.mdb).
std::span<const IndexRow> businessLookupIndexes();
std::span<const IndexRow> settingsLookupIndexes();
// Gives every listed column of a table that the database holds its lookup index
// (dao::Database::EnsureLookupIndex); tables and fields the database lacks are passed over.
// A second call changes nothing.
void ensureLookupIndexes(dao::Database& db, std::span<const IndexRow> rows);

}  // namespace biz::schema
