/*
 * Translates between field codes and captions through the settings table Shu3Xing4Lan2, and builds
 * DAO field and table definitions from the same rows. Caption and code lookups use a copy of the
 * table kept in memory, or read a single row when no copy is to be had. Definitions query the
 * table directly, because the kept copy holds only codes, names and formats. The caption functions
 * and LookupFieldPair swallow numbered errors, while FieldCode and the definition builders let
 * them reach the caller.
 */
#include "data/field_dictionary.h"

#include "data/data_session.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <optional>

namespace biz {

namespace {

bool isBlank(const QString& s) { return runtime::Trim(s).isEmpty(); }


// The first dictionary row whose `column` equals `value`; its `wanted` column, or nullopt.
std::optional<QString> lookupOne(dao::Database& settings, const QString& column, const QString& value, const QString& wanted) {
    // The column name is pasted into the SQL text and only the value is bound, so `column` must
    // come from this code and not from user input.
    auto rs = settings.OpenRecordset(QStringLiteral("Select * From Shu3Xing4Lan2  Where %1 = ?").arg(column),
                                     dao::dbOpenDynaset, 0, {value});
    if (rs->RecordCount() < 1) return std::nullopt;
    return rs->Value(wanted).displayText();
}

const QString kDictionaryKey = QStringLiteral("Shu3Xing4Lan2");

// The dictionary read whole; nothing inside a transaction of the settings database, where
// lookups read their one row rather than the whole dictionary each time.
std::shared_ptr<const FieldDictionary> keptDictionary(dao::Database& settings) {
    return settings.KeptOutsideTransaction<FieldDictionary>(kDictionaryKey, [&] { return FieldDictionary(settings); });
}

// The same from the dictionary read whole, when it is kept.
std::optional<QString> lookup(const DataSession& data, const QString& column, const QString& value,
                              const QString& wanted) {
    // The kept dictionary serves just two directions, Name to Index and Index to Name, and ignores
    // `wanted`. Another pairing would work through lookupOne but give the wrong column here, so a
    // new one needs its own branch.
    dao::DatabasePtr settings = data.settingsDatabase();
    const std::shared_ptr<const FieldDictionary> dictionary = keptDictionary(*settings);
    if (!dictionary) return lookupOne(*settings, column, value, wanted);
    if (column == QStringLiteral("Name")) return dictionary->codeOf(value);
    const std::optional<FieldDictionary::Entry> entry = dictionary->entryOf(value);
    if (!entry) return std::nullopt;
    return entry->name;
}

}  // namespace

// Reads in rowid order and keeps the first row for each key: if two rows share a code, the one
// with the lower rowid answers. Codes and names are indexed separately, so a row with a null Name
// can still be found by its code. Both maps are keyed through dao::TextKey, and a lookup must
// build its key the same way.
FieldDictionary::FieldDictionary(dao::Database& settings) {
    auto rs = settings.OpenRecordset(QStringLiteral("Select Index, Name, Formats From Shu3Xing4Lan2 Order By rowid"),
                                     dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const runtime::Variant index = rs->Value(QStringLiteral("Index"));
        const runtime::Variant name = rs->Value(QStringLiteral("Name"));
        if (!index.isNull()) {
            const QString key = dao::TextKey(index.displayText());
            if (!byCode_.contains(key)) byCode_.insert(key, {name.displayText(), rs->Value(QStringLiteral("Formats")).displayText()});
        }
        if (!name.isNull()) {
            const QString key = dao::TextKey(name.displayText());
            if (!byName_.contains(key)) byName_.insert(key, index.displayText());
        }
    }
}

std::optional<FieldDictionary::Entry> FieldDictionary::entryOf(const QString& code) const {
    const auto found = byCode_.constFind(dao::TextKey(code));
    if (found == byCode_.cend()) return std::nullopt;
    return *found;
}

std::optional<QString> FieldDictionary::codeOf(const QString& caption) const {
    // A blank caption has no code, even if some row's name is blank.
    if (runtime::Trim(caption).isEmpty()) return std::nullopt;
    const auto found = byName_.constFind(dao::TextKey(caption));
    if (found == byName_.cend()) return std::nullopt;
    return *found;
}

std::shared_ptr<const FieldDictionary> CurrentFieldDictionary(dao::Database& settings) {
    return settings.KeptWhileUnchanged<FieldDictionary>(kDictionaryKey, [&] { return FieldDictionary(settings); });
}

QString FieldCaption(const DataSession& data, const char* code) { return FieldCaption(data, QString::fromLatin1(code)); }

// An unknown code and a failed read both give an empty string, so the caller cannot tell them
// apart.
QString FieldCaption(const DataSession& data, const QString& code) {
    if (isBlank(code)) return QString();
    try {
        return lookup(data, QStringLiteral("Index"), code, QStringLiteral("Name")).value_or(QString());
    } catch (const runtime::NumberedError&) {
    }
    return QString();
}

// Gives one caption per code in the same order, with an empty string for a blank or unknown code,
// so positions in the two lists match. The dictionary is fetched once for the whole list; without
// it each code is looked up singly.
QStringList FieldCaptions(const DataSession& data, const QStringList& codes) {
    QStringList captions;
    try {
        if (const std::shared_ptr<const FieldDictionary> dictionary = keptDictionary(*data.settingsDatabase())) {
            for (const QString& code : codes) {
                const std::optional<FieldDictionary::Entry> entry = isBlank(code) ? std::nullopt : dictionary->entryOf(code);
                captions << (entry ? entry->name : QString());
            }
            return captions;
        }
    } catch (const runtime::NumberedError&) {
    }
    // The fallback starts from the first code again, so captions gathered before an error must go:
    // two kept from a list of three codes would make five.
    captions.clear();
    for (const QString& code : codes) captions << FieldCaption(data, code);
    return captions;
}

QString FieldCode(const DataSession& data, const QString& caption) {
    if (isBlank(caption)) return QString();
    return lookup(data, QStringLiteral("Name"), caption, QStringLiteral("Index")).value_or(QString());
}

// The caption leads: when it is filled, `code` is looked up from it and any code passed in is
// replaced. Only a blank caption is filled from the code. If nothing is found or the read fails,
// both keep their values.
void LookupFieldPair(const DataSession& data, QString& caption, QString& code) {
    try {
        if (!isBlank(caption)) {
            if (auto found = lookup(data, QStringLiteral("Name"), caption, QStringLiteral("Index"))) code = *found;
        } else if (!isBlank(code)) {
            if (auto found = lookup(data, QStringLiteral("Index"), code, QStringLiteral("Name"))) caption = *found;
        }
    } catch (const runtime::NumberedError&) {
    }
}

void GetDisplayedFields(const DataSession& data, const QString& kind, QString& fields) {
    auto rs = data.settingsDatabase()->OpenRecordset(
        QStringLiteral("Select *     From SysIniS Where Index = '显示的字段' and Name = ?"), dao::dbOpenDynaset, 0,
        {kind});
    // Without a row for `kind`, `fields` keeps what the caller put there, which can serve as a
    // default.
    if (rs->RecordCount() >= 1) fields = rs->Value(QStringLiteral("Shape")).displayText();
}

dao::FieldDef DictionaryField(const DataSession& data, const QString& code) {
    auto rs = data.settingsDatabase()->OpenRecordset(
        QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = ?"), dao::dbOpenDynaset, 0, {code});
    if (rs->RecordCount() < 1) dao::raiseDao(3265, code);
    const QString typeName = runtime::Trim(rs->Value(QStringLiteral("Lei4Xeng2")).displayText());
    const int type = dao::dataTypeFromName(typeName);
    // Turning the type back into its name and comparing accepts only the exact DAO spelling, so a
    // variant that dataTypeFromName might tolerate still raises 3259.
    if (type == 0 || dao::dataTypeName(type) != typeName) dao::raiseDao(3259, typeName);
    const runtime::Variant sizeValue = rs->Value(QStringLiteral("Dia4Xiao3"));
    // A null size becomes 0, and text is read by its leading number.
    const int size = sizeValue.isNull() ? 0 : int(runtime::Val(sizeValue));
    dao::FieldDef field;
    // The column is named with the caller's spelling of the code, not the one stored in the row.
    field.Name = code;
    field.Type = type;
    field.Size = size;
    field.Attributes = 0;
    if (type == dao::dbDouble && code == field::discountPercent) field.DefaultValue = QStringLiteral("100");
    return field;
}

// Works in memory only, with columns in the order of `codes`. An error from DictionaryField
// abandons the whole definition before any table is touched.
dao::TableDef DictionaryTableDef(const DataSession& data, const QString& table, const QStringList& codes) {
    dao::TableDef def(table);
    for (const QString& code : codes) {
        if (isBlank(code)) continue;
        def.AppendField(DictionaryField(data, code));
    }
    return def;
}

}  // namespace biz
