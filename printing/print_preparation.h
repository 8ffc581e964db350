#pragma once
// The first step of a page printout (and of a receipt): the print line buffer restarted with the
// printout's title lines, and the two data sources of the printout worked out: the header source
// (the one record printed as the header block) and the line SQL (the rows printed as the table).

#include "printing/query_result_view.h"
#include "workspace/task_kinds.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace dao {
class Database;
}

namespace biz {

// The markers of the print line buffer. The driver compares each line, trimmed, with them.
inline const QString kTableStartMarker = QStringLiteral("_表Start");
inline const QString kTableOverMarker = QStringLiteral("_表Over");
inline const QString kWidthBlockStartMarker = QStringLiteral("_字段宽度Start");
inline const QString kWidthBlockOverMarker = QStringLiteral("_字段宽度Over");

// The lines of one printout, top first, and the one font size (points) they all print in.
struct PrintLineBuffer {
    QStringList lines;
    int size = 9;

    void add(const QString& line) { lines.append(line); }
    void clear() { lines.clear(); }
};

// The two data sources preparation hands to the layout. The header source is "" (no header
// block), a SELECT statement whose first record is the header block, or (a query with both grids
// shown) a comma list of field codes, read from the record selected in the master grid. The line
// SQL is "" (no table) or a SELECT statement on the business database, or on this station's work
// database where the lines come from a grid snapshot (print_snapshot.h).
// The table of this station's work database that a grid snapshot is saved into.
inline const QString kPrintSnapshotTable = QStringLiteral("PrintTempTable");

struct PrintSources {
    QString headerSource;
    QString lineSql;
    bool linesFromSnapshot = false;
};

// The items of a comma list of a settings row: an item ends at the next ",", items are read from
// the left until the rest is blank, and blank items are skipped. Items come back as they stand
// (not trimmed). The one reader of every such list of the print settings.
QStringList readCommaList(const QString& list);

// The statement with its select list replaced by `columns`: the text up to and with the first
// "SELECT" and the character after it, then " " + columns + " ", then the text from the first
// "FROM" on (source, condition and order kept). Both words are found whatever their case; the rest
// of the statement keeps its own. A statement without both words comes back unchanged.
QString replaceSelectList(const QString& sql, const QString& columns);

// The effective printed-field lists of a document kind: the chosen list (Shape2) when it holds
// text, else the default list (Shape) without the record-number fields NoS, No_S and No_S1, else
// "*" (no row, or a row without a default list).
struct PrintFieldLists {
    QString header;
    QString lines;
};
PrintFieldLists ReadPrintFieldLists(dao::Database& settings, const TaskKind& kind);

class PrintingSession;

// Restarts `buffer` with the printout's title lines and gives its data sources. A document kind
// that prints (its registry row names a title) prints its header and line tables by the number
// field equal to `key`; the kind 查询 prints the current query result; any other kind gives no
// line and empty sources. The buffer's size is left as it is (the layout sets it). Database errors
// pass to the caller.
PrintSources PreparePrintLines(PrintingSession& printing, const TaskKind& kind, const QString& key,
                               PrintLineBuffer& buffer);

// The query branch's rewrite of a grid's statement: selects the columns `columns` (and, for the
// daily finished-goods stock report, one column per storage place, named by the place) from
// whatever the statement selected from.
QString RewriteResultSelect(dao::Database& business, const QString& sql, const QString& columns,
                            const QString& queryName);

}  // namespace biz
