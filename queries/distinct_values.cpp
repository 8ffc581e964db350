/*
 * Reads one field of the matching rows front to back and keeps each trimmed value the first time
 * it turns up; the set answers the duplicate test while the list holds the row order.
 */
#include "queries/distinct_values.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "runtime/functions.h"

#include <QSet>

namespace biz {

QStringList ListDistinctValues(const DataSession& data, const QString& databaseFile, const QString& table,
                               const QString& condition, const QString& field) {
    auto rs = data.requireDatabase(databaseFile)->OpenRecordset(
        QStringLiteral("Select ") + dao::SqlName(field) + QStringLiteral(" From ") + dao::SqlName(table) +
            QStringLiteral(" Where ") + condition,
        dao::dbOpenForwardOnly);
    QStringList values;
    QSet<QString> seen;
    for (; !rs->Eof(); rs->MoveNext()) {
        QString value;
        // A failed read leaves `value` empty, so the blank test below skips that row and the loop
        // goes on.
        try {
            const runtime::Variant v = rs->Fields(0).Value();
            if (!v.isNull()) value = runtime::Trim(runtime::CStr(v));
        } catch (const runtime::NumberedError&) {
        }
        if (value.isEmpty() || seen.contains(value)) continue;
        seen.insert(value);
        values << value;
    }
    return values;
}

}  // namespace biz
