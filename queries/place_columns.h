#pragma once
// The storage places as columns of the finished-goods daily report's result table.

#include <QList>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace biz {

// A storage place as a column of the daily report: its INDEX (which names its stock table) and the
// column it fills. The column is the place's name (T22, trimmed); a name that an earlier place or
// one of `taken` already gives (letter case aside), or a blank one, is followed by the place's
// INDEX, so that two places never share a column.
struct PlaceColumn {
    QString index;
    QString column;
};
QList<PlaceColumn> placeColumns(dao::Database& db, const QStringList& taken = {});

}  // namespace biz
