/*
 * Checks the header row of a grid and then writes the whole grid into the snapshot table of the
 * work database. The check comes before the database is opened, so a refused grid leaves the
 * stored table untouched. Dropping the old table, creating the new one and inserting the rows run
 * in one transaction, and the outcome of that guarded block is the result of the save.
 */
#include "printing/print_snapshot.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "platform/platform.h"
#include "printing/print_document.h"

#include <QSet>

namespace biz {

namespace {

// The first header text that cannot name a column; a null text when all can.
QString unusableHeader(const QStringList& header) {
    // Holds the case-folded texts met so far, so a header "Qty" followed by "QTY" is reported as a
    // repeat.
    QSet<QString> seen;
    for (const QString& text : header) {
        // A blank text would leave the message's quotation marks empty, so a visible word is
        // returned for it.
        if (text.trimmed().isEmpty()) return QStringLiteral("（空）");
        if (seen.contains(text.toCaseFolded())) return text;
        seen.insert(text.toCaseFolded());
    }
    return QString();
}

}  // namespace

bool SaveGridToPrintTable(const DataSession& data, const QList<QStringList>& grid) {
    const QStringList header = grid.isEmpty() ? QStringList() : grid.first();
    if (header.isEmpty()) {
        platform::MsgBox(QStringLiteral("表格没有列，不能保存打印表。"), platform::vbExclamation + platform::vbOKOnly,
                         QStringLiteral("打印"));
        return false;
    }
    if (const QString bad = unusableHeader(header); !bad.isNull()) {
        platform::MsgBox(QStringLiteral("表格的列标题“") + bad + QStringLiteral("”为空或重复，不能保存打印表。"),
                         platform::vbExclamation + platform::vbOKOnly, QStringLiteral("打印"));
        return false;
    }
    return reportingPrintFailures([&] {
        dao::DatabasePtr work = data.tempDatabase();
        // The old snapshot goes only together with the new one being written whole.
        dao::Transaction transaction(*work);
        if (work->TableDefs().Exists(kPrintSnapshotTable)) work->TableDefs().Delete(kPrintSnapshotTable);
        dao::TableDef def = work->CreateTableDef(kPrintSnapshotTable);
        for (const QString& name : header) def.AppendField(def.CreateField(name, dao::dbMemo));
        work->TableDefs().Append(def);
        QStringList names;
        for (const QString& name : header) names << dao::SqlName(name);
        // One placeholder per column, so three headers give "Values (?,?,?)"; the cells are bound
        // and need no quoting.
        const QString insert = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                   .arg(dao::SqlName(kPrintSnapshotTable), names.join(QLatin1Char(',')),
                                        QStringList(header.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        // Row 0 is the header. A row shorter than the header fills up with empty texts, and cells
        // beyond the header are not stored.
        for (qsizetype r = 1; r < grid.size(); ++r) {
            QList<runtime::Variant> values;
            for (qsizetype c = 0; c < header.size(); ++c) values << runtime::Variant(grid.at(r).value(c));
            work->Execute(insert, dao::dbFailOnError, values);
        }
        transaction.commit();
        return true;
    });
}

}  // namespace biz
