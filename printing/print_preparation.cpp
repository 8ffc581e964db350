/*
 * Decides what a printout contains: title lines go straight into the buffer, while the SQL for the
 * header block and the rows is returned for the layout to run. PreparePrintLines is the way in. A
 * query is prepared from the property bar and the result on display; a document kind gets two
 * Select statements, built from its printed-field lists and narrowed to the fields its tables
 * have. The lists come from settings rows in which Shape2 holds the chosen list and Shape the
 * default, and "*" steps in where no list is left.
 */
#include "printing/print_preparation.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "printing/printing_session.h"
#include "runtime/variant.h"
#include "schema/field_codes.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_kinds.h"


namespace biz {

namespace {

const QString kQueryListsSection = QStringLiteral("查询中显示的字段");

struct SettingsRow {
    runtime::Variant shape;
    runtime::Variant shape2;
};

// The settings rows of a section and name, in the order the table gives them.
QList<SettingsRow> settingsRows(dao::Database& settings, const QString& section, const QString& name) {
    // Section and name travel as parameter values, so a quote mark in a query name stays part of
    // the name.
    auto rs = settings.OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = ? And Name = ?"),
                                     dao::dbOpenSnapshot, 0, {section, name});
    QList<SettingsRow> rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows << SettingsRow{rs->Fields(QStringLiteral("Shape")).Value(), rs->Fields(QStringLiteral("Shape2")).Value()};
    return rows;
}

bool holdsText(const runtime::Variant& v) { return !v.isNull() && !v.isEmpty() && !v.toString().trimmed().isEmpty(); }

// The chosen list when it holds text, else the default list.
QString chosenOrDefault(const SettingsRow& row) {
    if (holdsText(row.shape2)) return row.shape2.toString();
    return row.shape.isNull() ? QString() : row.shape.toString();
}

// One printed-field list of a document kind.
QString printedFieldList(dao::Database& settings, const QString& section, const QString& kind) {
    const QList<SettingsRow> rows = settingsRows(settings, section, kind);
    if (rows.isEmpty()) return QStringLiteral("*");
    const SettingsRow& row = rows.first();
    // A chosen list is taken as it stands, record numbers included; only the default list below is
    // filtered.
    if (holdsText(row.shape2)) return row.shape2.toString();
    QStringList kept;
    if (!row.shape.isNull())
        for (const QString& item : readCommaList(row.shape.toString())) {
            const QString code = item.trimmed();
            // The default list "NoS,Qty" thus becomes "Qty". The comparison is exact, upper and
            // lower case included.
            if (code == QLatin1String("NoS") || code == QLatin1String("No_S") || code == QLatin1String("No_S1")) continue;
            kept << item;
        }
    // A default list of record numbers only would select nothing at all.
    return kept.isEmpty() ? QStringLiteral("*") : kept.join(QLatin1Char(','));
}

QString captionOf(const DataSession& data, const char* code) { return FieldCaption(data, QString::fromLatin1(code)); }
// The property bar is searched by caption, not by field code, so the code is first turned into its
// dictionary caption.
QString barValue(const PropertyBar& bar, const DataSession& data, const char* code) {
    return GetPropertyValue(bar, runtime::Variant(captionOf(data, code)));
}

bool isAttendanceReport(const QString& queryName) {
    return queryName == QStringLiteral("企业考勤汇总") || queryName == QStringLiteral("个人考勤统计");
}

void addSummaryOrName(const QueryResultView& view, const QString& queryName, PrintLineBuffer& buffer) {
    if (!view.summaryShown()) {
        buffer.add(queryName);
        return;
    }
    // Each line of the summary becomes a buffer line of its own, and an empty one is kept as a
    // blank line on the page.
    for (const QString& line : view.summaryText().split(QStringLiteral("\r\n"))) buffer.add(line);
}

PrintSources prepareQuery(PrintingSession& printing, PrintLineBuffer& buffer) {
    const QueryResultView& view = printing.queryResultView();
    const DataSession& data = printing.data();
    const PropertyBar& bar = printing.workspace().propertyBar();
    PrintSources out;
    const QString queryName = barValue(bar, data, field::queryName);
    // The pointer stays in a variable so that the database remains held while the reference below
    // is in use.
    const dao::DatabasePtr settingsDb = data.settingsDatabase();
    dao::Database& settings = *settingsDb;

    // The detail grid's list when the query has one, else the main grid's; the last row counts.
    QList<SettingsRow> rows = settingsRows(settings, kQueryListsSection, queryName + QStringLiteral("(1)"));
    if (rows.isEmpty()) rows = settingsRows(settings, kQueryListsSection, queryName);
    QString columns = rows.isEmpty() ? QStringLiteral("*") : chosenOrDefault(rows.last());
    // A row can exist and still hold two blank lists; a Select needs something between its
    // keywords.
    if (columns.trimmed().isEmpty()) columns = QStringLiteral("*");

    // The attendance reports read their rows from the snapshot table in the temporary database, so
    // they are handled before the check for a result on display.
    if (isAttendanceReport(queryName)) {
        buffer.add(queryName);
        if (queryName == QStringLiteral("企业考勤汇总")) {
            buffer.add(barValue(bar, data, field::attendanceYear) + captionOf(data, field::attendanceYear));
        } else {
            buffer.add(barValue(bar, data, field::attendanceYear) + captionOf(data, field::attendanceYear) + barValue(bar, data, field::attendanceMonth) +
                       captionOf(data, field::attendanceMonth));
            buffer.add(barValue(bar, data, field::department) + barValue(bar, data, field::staffName));
        }
        out.lineSql = QStringLiteral("Select ") + columns + QStringLiteral(" From ") + kPrintSnapshotTable;
        out.linesFromSnapshot = true;
        return out;
    }

    // With no result on display the line SQL stays blank, and the layout then adds no table.
    if (!view.resultShown()) return out;
    addSummaryOrName(view, queryName, buffer);
    const bool master = view.masterGridShown();
    const bool detail = view.detailGridShown();
    // This report prints the detail statement whichever grids are shown, so it must be tested
    // before the grid cases.
    if (queryName == QStringLiteral("成品入仓库存日报表")) {
        out.lineSql = RewriteResultSelect(*data.businessDatabase(), view.detailStatement(), columns, queryName);
    } else if (master && detail) {
        out.lineSql = RewriteResultSelect(*data.businessDatabase(), view.detailStatement(), columns, queryName);
        const QList<SettingsRow> main = settingsRows(settings, kQueryListsSection, queryName);
        if (!main.isEmpty()) out.headerSource = chosenOrDefault(main.first());
    } else if (master) {
        out.lineSql = RewriteResultSelect(*data.businessDatabase(), view.masterStatement(), columns, queryName);
    } else if (detail) {
        out.lineSql = RewriteResultSelect(*data.businessDatabase(), view.detailStatement(), columns, queryName);
    }
    return out;
}

// The listed fields the table has. The lists come with the settings (and the upgrade's default
// list of the sales order names a field its header table lacks): one such field would fail the
// whole printout. A list left without any field prints every field.
QString fieldsOfTable(const DataSession& data, const QString& list, const QString& table) {
    if (list.trimmed() == QLatin1String("*")) return list;
    dao::DatabasePtr business = data.businessDatabase();
    dao::TableDefs tables = business->TableDefs();
    // For a table that is not there the list goes back unchanged; the error then comes up when the
    // layout opens the statement.
    if (!tables.Exists(table)) return list;
    const dao::TableDef def = tables.Item(table);
    QStringList kept;
    for (const QString& item : readCommaList(list))
        if (def.HasField(item.trimmed())) kept << item.trimmed();
    return kept.isEmpty() ? QStringLiteral("*") : kept.join(QLatin1Char(','));
}

}  // namespace

// Blank items are dropped, but the others keep the blanks around them: "A, B,,C" gives "A", " B"
// and "C". A caller that compares or looks up an item has to trim it first.
QStringList readCommaList(const QString& list) {
    QStringList items;
    QString rest = list;
    while (!rest.trimmed().isEmpty()) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QString item = comma < 0 ? rest : rest.left(comma);
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
        if (!item.trimmed().isEmpty()) items << item;
    }
    return items;
}

// Swaps what stands between the first SELECT and the next FROM and keeps the rest: "Select A,B
// From T" with the columns "X" becomes "Select  X From T". A text lacking either word comes back
// unchanged. The search is by plain text, so the list being replaced must not contain the letters
// FROM itself.
QString replaceSelectList(const QString& sql, const QString& columns) {
    const qsizetype select = sql.indexOf(QLatin1String("SELECT"), 0, Qt::CaseInsensitive);
    if (select < 0) return sql;
    const qsizetype from = sql.indexOf(QLatin1String("FROM"), select + 6, Qt::CaseInsensitive);
    if (from < 0) return sql;
    return sql.left(select + 7) + QLatin1Char(' ') + columns + QLatin1Char(' ') + sql.mid(from);
}

PrintFieldLists ReadPrintFieldLists(dao::Database& settings, const TaskKind& kind) {
    return {printedFieldList(settings, QStringLiteral("打印的表头字段"), kind.name),
            printedFieldList(settings, QStringLiteral("打印的明细字段"), kind.name)};
}

QString RewriteResultSelect(dao::Database& business, const QString& sql, const QString& columns,
                            const QString& queryName) {
    QString list = columns;
    if (queryName == QStringLiteral("成品入仓库存日报表")) {
        // The report's result table has one column per storage place, named by the place.
        auto rs = business.OpenRecordset(QStringLiteral("Select * From Huo4Wei4"), dao::dbOpenSnapshot);
        // The places are read anew for each printout, so the list follows the rows of the table.
        // Their names are data, not fixed identifiers, and go through SqlName before they enter
        // the statement.
        for (; !rs->Eof(); rs->MoveNext())
            list += QLatin1Char(',') + dao::SqlName(rs->Fields(field::storagePlace).Value().toString());
    }
    return replaceSelectList(sql, list);
}

PrintSources PreparePrintLines(PrintingSession& printing, const TaskKind& kind, const QString& key,
                               PrintLineBuffer& buffer) {
    // Cleared before the branches, so a kind that prints nothing does not leave the lines of an
    // earlier printout behind.
    buffer.clear();
    if (kind.is(TaskKindId::Query)) return prepareQuery(printing, buffer);
    if (!kind.printsDocuments()) return {};

    buffer.add(kind.printTitle);
    const PrintFieldLists lists = ReadPrintFieldLists(*printing.data().settingsDatabase(), kind);
    // A print source is statement text alone, handed on without values: the key is written into it.
    const QString where = QStringLiteral(" Where ") + kind.numberField + QStringLiteral(" = ") + dao::SqlQuote(key);
    // The header statement begins with "Select", and by that the layout knows to run it; a source
    // beginning with "T" would be read as a list of field codes.
    return {QStringLiteral("Select ") + fieldsOfTable(printing.data(), lists.header, kind.headerTable) +
                QStringLiteral(" From ") + kind.headerTable + where,
            QStringLiteral("Select ") + fieldsOfTable(printing.data(), lists.lines, kind.printLineTable()) +
                QStringLiteral(" From ") + kind.printLineTable() + where};
}

}  // namespace biz
