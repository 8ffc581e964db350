/*
 * Turns each row of Huo4Wei4 into a result column, checking names in lower case so that two
 * differing only in case still count as a clash.
 */
#include "queries/place_columns.h"

#include "dao/dao.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QSet>

namespace biz {

QList<PlaceColumn> placeColumns(dao::Database& db, const QStringList& taken) {
    QSet<QString> used;
    for (const QString& t : taken) used.insert(runtime::Trim(t).toLower());
    QList<PlaceColumn> result;
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Huo4Wei4 "), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString index = runtime::Trim(runtime::CStr(rs->Value(QStringLiteral("INDEX"))));
        // A "]" cannot stand in a column name.
        QString column = runtime::Trim(rs->Value(field::storagePlace).displayText()).remove(QLatin1Char(']'));
        // With "A" already used, a second place "A" with INDEX 7 becomes "A7"; a blank name
        // becomes "7".
        if (column.isEmpty() || used.contains(column.toLower())) column += index;
        used.insert(column.toLower());
        result << PlaceColumn{index, column};
    }
    return result;
}

}  // namespace biz
