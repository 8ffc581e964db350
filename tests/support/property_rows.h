#pragma once
// The property bar's rows as the tests write and read them: lines of caption and value in the
// bar's state, with no window needed.

#include "workspace/property_bar.h"
#include "tests/support/fresh_session.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace testsupport {

using BarLine = std::pair<QString, QString>;

// Replaces the bar's rows by these lines (captions and values, no layout entries).
inline void setBarLines(const QList<BarLine>& lines) {
    QList<biz::PropertyRow> rows;
    for (const BarLine& line : lines) rows << biz::PropertyRow{line.first, line.second, {}};
    testsupport::session().workspace().propertyBar().values().setRows(rows);
}

// The bar's rows as "caption=value", top first.
inline QStringList barLines() {
    const biz::PropertyValues& rows = testsupport::session().workspace().propertyBar().values();
    QStringList lines;
    for (int r = 0; r < rows.rowCount(); ++r) lines << rows.captionAt(r) + QLatin1Char('=') + rows.valueAt(r);
    return lines;
}

}  // namespace testsupport
