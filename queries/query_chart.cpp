#include "queries/query_chart.h"

#include "dao/dao.h"
#include "runtime/functions.h"

#include <QHash>

namespace biz {

using runtime::Variant;

namespace {

// Values equal as values are one key: numbers by their value, texts by their text, Null apart.
QString groupKey(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QStringLiteral("n");
    if (v.type() == runtime::VarType::String) return QLatin1Char('s') + v.toString();
    if (v.isNumeric()) return QLatin1Char('#') + QString::number(v.toDouble(), 'g', 17);
    return QLatin1Char('s') + runtime::CStr(v);
}

}  // namespace

QList<ChartGroup> chartGroups(dao::Database& db, const QString& source, const QString& groupField,
                              const QString& sumField) {
    QList<ChartGroup> groups;
    if (runtime::Trim(source).isEmpty() || groupField.isEmpty() || sumField.isEmpty()) return groups;
    // Only the two fields are read from the rows the statement gives.
    auto rs = db.OpenRecordset(QStringLiteral("Select ") + dao::SqlName(groupField) + QStringLiteral(", ") +
                                   dao::SqlName(sumField) + QStringLiteral(" From (") + source + QStringLiteral(")"),
                               dao::dbOpenForwardOnly);
    QHash<QString, int> index;
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant x = rs->Fields(0).Value();
        const Variant y = rs->Fields(1).Value();
        const double add = y.isNull() || y.isEmpty() ? 0.0 : y.toDouble();
        const QString key = groupKey(x);
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, int(groups.size()));
            groups << ChartGroup{x, add};
        } else {
            groups[it.value()].sum += add;
        }
    }
    return groups;
}

}  // namespace biz
