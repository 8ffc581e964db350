/*
 * Collects the choices a list row offers. The task kind and caption may first swap the source or
 * the column; the source is then opened as a snapshot and the distinct trimmed texts of one column
 * are gathered, with the settings dictionary consulted for a substitute when that column is
 * missing. A NumberedError ends the reading quietly, and the values gathered so far are returned.
 */
#include "documents/list_sources.h"

#include "dao/dao.h"
#include "data/app_state.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/task_kinds.h"

#include <QSet>

namespace biz {

namespace {

using runtime::Variant;

// The column the dictionary lists in place of a code that a source lacks ("" when none).
QString asIndexColumn(const DataSession& data, const QString& code) {
    // A closed settings database, a code without a row and a failed read all give the empty text,
    // which the caller takes as "no substitute".
    try {
        if (!data.databaseIsOpen(HeldDatabase::Settings)) return QString();
        dao::DatabasePtr sys = data.settingsDatabase();
        auto rs = sys->OpenRecordset(
            QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = ?"), dao::dbOpenSnapshot, 0, {code});
        if (rs->Eof()) return QString();
        return runtime::Trim(rs->Value(QStringLiteral("AsIndex")).displayText());
    } catch (const runtime::NumberedError&) {
    }
    return QString();
}

bool hasColumn(const dao::Recordset& rs, const QString& name) {
    for (const QString& field : rs.FieldNames())
        if (field.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

bool isProgramDatabaseName(const AppState& state, const QString& name) {
    const QString folder = state.programFolder;
    // The comparison is exact, including case. The folder is joined without a separator, so it has
    // to end with one.
    for (const QString& file : {kSettingsDbKey, kTempDbKey, kDataDbKey})
        if (name == file || name == QStringLiteral(".\\") + file || (!folder.isEmpty() && name == folder + file))
            return true;
    return false;
}

QStringList ListSourceValues(const DataSession& data, const TaskKind& kind, const QString& taskKey, const QString& caption, const PropertyLayoutEntry& entry,
                             const std::function<QString()>& goodsCode) {
    QStringList values;
    if (!isProgramDatabaseName(data.state(), entry.databaseName)) return values;
    try {
        dao::DatabasePtr db = data.requireDatabase(entry.databaseName);

        QString source = entry.recordsetName;
        QString column = entry.fieldName;
        QList<Variant> sourceValues;
        // Only the source changes here; the column is still the entry's FieldName. Goods with
        // three rows in the joined table come back three times and are reduced to one below.
        if (kind.goodsNameList && caption == QStringLiteral("商品名称")) {
            const QString table = entry.recordsetName;
            source = table == QStringLiteral("Shang1Pin3")
                         ? QStringLiteral("Select * From Shang1Pin3")
                         : QStringLiteral("Select Shang1Pin3.* From Shang1Pin3,") + dao::SqlName(table) +
                               QStringLiteral(" Where Shang1Pin3.T5=") + dao::SqlName(table) + QStringLiteral(".T5");
        } else if (kind.promoterList && caption == QStringLiteral("促销员")) {
            // The checks keep the promoter under T69; staff names are listed from T37.
            dao::Database& temp = *data.tempDatabase();
            // These two calls change the layout entry stored for the task, so the switch outlasts
            // this listing. The entry passed in keeps its old field name, which is why the column
            // is also set by hand below.
            XGShu3Xing4Lan2(temp, taskKey, QStringLiteral("Name"), QStringLiteral("促销员"), QStringLiteral("Index"), field::staffName);
            XGShu3Xing4Lan2(temp, taskKey, QStringLiteral("Name"), QStringLiteral("促销员"), QStringLiteral("FieldName"),
                            field::staffName);
            column = field::staffName;
        } else if (kind.goodsUnitList && caption == QStringLiteral("计量单位")) {
            source = QStringLiteral("Select * From Ji4Liang2Gui1Ge2 Where Ji4Liang2Gui1Ge2.T5 = ?");
            // Without a callback an empty code is bound. The callback is asked in this branch
            // only, so other rows may pass none.
            sourceValues << Variant(goodsCode ? goodsCode() : QString());
        }

        auto rs = db->OpenRecordset(source, dao::dbOpenSnapshot, 0, sourceValues);
        // The substitute is checked against the source too, because the dictionary may name a
        // column that this source also lacks.
        if (!hasColumn(*rs, column)) {
            column = asIndexColumn(data, column);
            if (column.isEmpty() || !hasColumn(*rs, column)) return values;
        }
        QSet<QString> seen;
        while (!rs->Eof()) {
            const Variant v = rs->Value(column);
            if (!v.isNull()) {
                // Trimming comes before the duplicate check: "kg" and "kg " make one entry, while
                // "KG" stays separate because case counts.
                const QString text = runtime::Trim(v.displayText());
                if (!text.isEmpty() && !seen.contains(text)) {
                    seen.insert(text);
                    values << text;
                }
            }
            rs->MoveNext();
        }
    } catch (const runtime::NumberedError&) {
    }
    return values;
}

QStringList GoodsUnitNames(const DataSession& data, const QString& goodsCode) {
    QStringList units;
    try {
        if (!data.databaseIsOpen(HeldDatabase::Business)) return units;
        dao::DatabasePtr db = data.businessDatabase();
        // The code is trimmed before it is bound, so blanks around it do not prevent a match.
        auto rs = db->OpenRecordset(QStringLiteral("Select *   From Ji4Liang2Gui1Ge2    Where Ji4Liang2Gui1Ge2.T5 = ?"),
                                    dao::dbOpenSnapshot, 0, {runtime::Trim(goodsCode)});
        while (!rs->Eof()) {
            const Variant unit = rs->Value(field::unit);
            if (!unit.isNull()) units << runtime::Trim(unit.displayText());
            rs->MoveNext();
        }
    } catch (const runtime::NumberedError&) {
    }
    return units;
}

}  // namespace biz
