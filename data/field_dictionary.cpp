#include "data/field_dictionary.h"

#include "data/databases.h"
#include "runtime/functions.h"

#include <optional>

namespace biz {

namespace {

bool isBlank(const QString& s) { return runtime::Trim(s).isEmpty(); }


// The first dictionary row whose `column` equals `value`; its `wanted` column, or nullopt.
std::optional<QString> lookup(const QString& column, const QString& value, const QString& wanted) {
    auto rs = settingsDatabase()->OpenRecordset(QStringLiteral("Select * From Shu3Xing4Lan2  Where %1 = ?").arg(column),
                                                dao::dbOpenDynaset, 0, {value});
    if (rs->RecordCount() < 1) return std::nullopt;
    return rs->Value(wanted).displayText();
}

}  // namespace

QString FieldCaption(const QString& code) {
    if (isBlank(code)) return QString();
    try {
        return lookup(QStringLiteral("Index"), code, QStringLiteral("Name")).value_or(QString());
    } catch (const dao::DaoError&) {
    } catch (const runtime::RuntimeError&) {
    }
    return QString();
}

QString FieldCode(const QString& caption) {
    if (isBlank(caption)) return QString();
    return lookup(QStringLiteral("Name"), caption, QStringLiteral("Index")).value_or(QString());
}

void LookupFieldPair(QString& caption, QString& code) {
    try {
        if (!isBlank(caption)) {
            if (auto found = lookup(QStringLiteral("Name"), caption, QStringLiteral("Index"))) code = *found;
        } else if (!isBlank(code)) {
            if (auto found = lookup(QStringLiteral("Index"), code, QStringLiteral("Name"))) caption = *found;
        }
    } catch (const dao::DaoError&) {
    } catch (const runtime::RuntimeError&) {
    }
}

void GetDisplayedFields(const QString& kind, QString& fields) {
    auto rs = settingsDatabase()->OpenRecordset(
        QStringLiteral("Select *     From SysIniS Where Index = '显示的字段' and Name = ?"), dao::dbOpenDynaset, 0,
        {kind});
    if (rs->RecordCount() >= 1) fields = rs->Value(QStringLiteral("Shape")).displayText();
}

dao::FieldDef DictionaryField(const QString& code) {
    auto rs = settingsDatabase()->OpenRecordset(
        QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = ?"), dao::dbOpenDynaset, 0, {code});
    if (rs->RecordCount() < 1) dao::raiseDao(3265, code);
    const QString typeName = runtime::Trim(rs->Value(QStringLiteral("Lei4Xeng2")).displayText());
    const int type = dao::dataTypeFromName(typeName);
    if (type == 0 || dao::dataTypeName(type) != typeName) dao::raiseDao(3259, typeName);
    const runtime::Variant sizeValue = rs->Value(QStringLiteral("Dia4Xiao3"));
    const int size = sizeValue.isNull() ? 0 : int(runtime::Val(sizeValue));
    dao::FieldDef field;
    field.Name = code;
    field.Type = type;
    field.Size = size;
    field.Attributes = 0;
    if (type == dao::dbDouble && code == QStringLiteral("T52")) field.DefaultValue = QStringLiteral("100");
    return field;
}

dao::TableDef DictionaryTableDef(const QString& table, const QStringList& codes) {
    dao::TableDef def(table);
    for (const QString& code : codes) {
        if (isBlank(code)) continue;
        def.AppendField(DictionaryField(code));
    }
    return def;
}

}  // namespace biz
