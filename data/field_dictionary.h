#pragma once
// The field dictionary Shu3Xing4Lan2 of SysNC.mdb (field code to caption and back) and the
// displayed-field lists of the line grid (SysInIs rows of section 显示的字段). A caption always
// reflects the dictionary's present content: the dictionary read whole is kept only while the
// settings database stays unchanged.

#include "dao/dao.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace biz {

class DataSession;

// The dictionary rows read in one pass, found as the database's own lookups find them: the
// first row (lowest row) whose code or caption equals the one asked, compared the way the
// database compares texts.
class FieldDictionary {
public:
    struct Entry {
        QString name, format;  // Name and Formats as displayed
    };
    // Reads every row; errors of the database go to the caller.
    explicit FieldDictionary(dao::Database& settings);
    // The row of a field code; nothing when no row has it.
    std::optional<Entry> entryOf(const QString& code) const;
    // The code (Index) of the first row captioned `caption` (blank when that row has none);
    // nothing for a blank caption or no row.
    std::optional<QString> codeOf(const QString& caption) const;

private:
    QHash<QString, Entry> byCode_;   // TextKey(Index) -> its row
    QHash<QString, QString> byName_;  // TextKey(Name) -> that row's Index
};

// The dictionary of `settings` as it stands now, read again only after the database changed.
// Errors of the database go to the caller.
std::shared_ptr<const FieldDictionary> CurrentFieldDictionary(dao::Database& settings);

// The caption (Name) of the first row whose code (Index) is `code`, compared by the database
// without regard to case; "" for a blank code, a code without row, or any error on the way.
QString FieldCaption(const DataSession& data, const QString& code);
// The same for a code the program spells itself ("T5").
QString FieldCaption(const DataSession& data, const char* code);

// The captions of several codes at once, in their order, each as FieldCaption gives it: the
// dictionary is looked at once for them all.
QStringList FieldCaptions(const DataSession& data, const QStringList& codes);

// The code (Index) of the first row whose caption is `caption`; "" for a blank caption or no
// row. Errors of the database go to the caller.
QString FieldCode(const DataSession& data, const QString& caption);

// Fills one of the pair from the other: a caption that is not blank gives the code, otherwise a
// code that is not blank gives the caption. No matching row, or an error, leaves both unchanged.
void LookupFieldPair(const DataSession& data, QString& caption, QString& code);

// The displayed-field list (SysInIs 显示的字段 / the kind's name) into `fields`; left unchanged
// when the kind has no row. Errors go to the caller.
void GetDisplayedFields(const DataSession& data, const QString& kind, QString& fields);

// The column definition of a field code as the dictionary gives it: the DAO type named by
// Lei4Xeng2 (blanks trimmed, letter case exact), the size Dia4Xiao3 when it is not 0 (the type's
// own size otherwise), and for a dbDouble T52 the default 100; no attributes. The first
// dictionary row of the code counts. Raises 3265 for a code without a row and 3259 for a type
// name outside the DAO names. Working tables and the tables the upgrade makes are built from it.
dao::FieldDef DictionaryField(const DataSession& data, const QString& code);

// A table definition named `table` with one column per code that is not blank, in list order,
// each as DictionaryField makes it.
dao::TableDef DictionaryTableDef(const DataSession& data, const QString& table, const QStringList& codes);

}  // namespace biz
