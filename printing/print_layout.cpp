/*
 * Lays a result set out as text columns padded with blanks. The result is read into memory once,
 * its columns are measured in twips, and the font size is lowered until the table fits the page or
 * the smallest size is reached. Only then are the header block, the caption row and the data rows
 * added, because line breaks and padding depend on the final size and widths. Marker lines enclose
 * the table, and the column widths follow it in a block at which the page writer stops.
 */
#include "printing/print_layout.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/unhandled_error.h"
#include "printing/paper_size.h"
#include "printing/printing_session.h"
#include "printing/spool_fonts.h"
#include "runtime/format.h"
#include "runtime/variant.h"

#include <cmath>

namespace biz {

namespace {

using runtime::Variant;
using runtime::VarType;

// An inch has 1440 twips, which makes about 567 to the centimetre.
constexpr double kTwipsPerCm = 567.0;

// Halves to the even neighbour, as every measure of the layout is rounded.
qint64 roundTwips(double v) { return qint64(std::nearbyint(v)); }

// A count of zero or less gives no blanks, so a text that fills its column is followed by the
// column gap alone.
QString blanks(qint64 count) { return count > 0 ? QString(qsizetype(count), QLatin1Char(' ')) : QString(); }

// Text measured in the print typeface at one size.
struct Measure {
    TextMeasure& measure;
    int size = 9;
    double width(const QString& text) const { return measure.width(QStringLiteral("宋体"), size, false, text); }
    double a() const { return width(QStringLiteral("A")); }
    double zero() const { return width(QStringLiteral("0")); }
};

bool isNullish(const Variant& v) { return v.isNull() || v.isEmpty(); }

// The cell's measure in the width pass.
double cellMeasure(const Variant& v, const Measure& m, double a) {
    if (isNullish(v)) return 0;
    // A date takes a flat 14 letter widths, whichever of its two formats printCellText picks
    // later.
    if (v.type() == VarType::Date) return 14 * a;
    if (v.isString()) return m.width(v.toString());
    return m.width(runtime::Format(v, QStringLiteral("0.0000")));
}

// The whole result, read once: the layout passes over it several times.
struct Result {
    QStringList names;
    QStringList captions;  // trimmed dictionary caption, or the field name
    QList<bool> timeColumns;
    QList<QList<Variant>> rows;
};

Result readResult(const DataSession& data, const QString& sql, bool fromSnapshot) {
    Result r;
    dao::DatabasePtr db = fromSnapshot ? data.tempDatabase() : data.businessDatabase();
    auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
    r.names = rs->FieldNames();
    for (const QString& name : r.names) {
        const QString caption = FieldCaption(data, name);
        r.captions << (caption.trimmed().isEmpty() ? name.trimmed() : caption.trimmed());
        // The test looks at the dictionary caption, not at the name that may stand in for it: a
        // field without a caption is never a time column.
        r.timeColumns << caption.contains(QStringLiteral("时间"));
    }
    const int n = int(r.names.size());
    for (; !rs->Eof(); rs->MoveNext()) {
        // Each row must end up with one entry per field name, since the later passes find a cell
        // by its column number; hence the empty value for a failed read.
        QList<Variant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            // A cell that cannot be read counts as empty; the row is still printed.
            if (!ignoringErrors([&] { row << rs->Fields(i).Value(); })) row << Variant();
        }
        r.rows << row;
    }
    return r;
}

struct Widths {
    QList<qint64> columns;
    qint64 table = 0;
};

// A column is as wide as its widest text, the caption included. The table adds one letter width
// per column and one more for the gaps: three columns of 1000 twips with an "A" of 90 make 4 * 90
// + 3000 = 3360.
Widths measureWidths(const Result& r, const Measure& m) {
    const double a = m.a();
    Widths w;
    qint64 sum = 0;
    for (int i = 0; i < r.names.size(); ++i) {
        qint64 width = roundTwips(m.width(r.captions.at(i)));
        for (const QList<Variant>& row : r.rows) width = std::max(width, roundTwips(cellMeasure(row.at(i), m, a)));
        w.columns << width;
        sum += width;
    }
    w.table = roundTwips((r.names.size() + 1) * a + double(sum));
    return w;
}

// Drops the two blanks every row starts with and the blanks at its end. (Trimming all leading
// blanks would pull a row whose first cell is empty to the left, out from under its captions.)
QString rowText(const QString& row) {
    QString text = row.startsWith(QLatin1String("  ")) ? row.mid(2) : row;
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    text.truncate(end);
    return text;
}

QString plainText(const Variant& v) { return isNullish(v) ? QString() : v.toString(); }

// Prints the first row of the statement as "caption：value" items. A line is closed when the text
// of the next item would take it past the table's width, and in any case after the last item. A
// statement without rows adds nothing.
void headerFromStatement(const DataSession& data, const QString& sql, double tableWidth, const Measure& m,
                         PrintLineBuffer& buffer) {
    auto rs = data.businessDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
    if (rs->Eof()) return;
    const QStringList names = rs->FieldNames();
    const auto piece = [&](int i) {
        QString caption = FieldCaption(data, names.at(i));
        if (caption.trimmed().isEmpty()) caption = names.at(i);
        return caption + QStringLiteral("：") + plainText(rs->Fields(i).Value());
    };
    QString line = QStringLiteral(" ");
    for (int i = 0; i < names.size(); ++i) {
        line += QStringLiteral("   ") + piece(i);
        if (i == names.size() - 1) {
            buffer.add(line);
        } else if (m.width(line + piece(i + 1)) > tableWidth) {
            buffer.add(line);
            line = QStringLiteral(" ");
        }
    }
}

void headerFromMasterRecord(const DataSession& data, const QueryResultView& view, const QString& codes,
                            double tableWidth, const Measure& m, PrintLineBuffer& buffer) {
    if (!view.hasMasterRecord()) return;
    QString line = QStringLiteral(" ");
    for (const QString& item : readCommaList(codes)) {
        const QString code = item.trimmed();
        line += QStringLiteral("   ") + FieldCaption(data, code) + QStringLiteral("：") +
                plainText(view.masterValue(code));
        // Unlike in headerFromStatement, the item is already in the line when the width is
        // checked, so a line may run past the table with its last item.
        if (m.width(line) >= tableWidth) {
            buffer.add(line + QLatin1Char(' '));
            line = QStringLiteral(" ");
        }
    }
    // Nothing is left over when the last item has just closed a line, or when the list was blank;
    // without the test an empty line would be printed.
    if (!line.trimmed().isEmpty()) buffer.add(line + QLatin1Char(' '));
}

}  // namespace

QString printCellText(const Variant& value, bool timeColumn) {
    if (isNullish(value)) return QString();
    if (value.isString()) return value.toString().trimmed();
    if (value.type() == VarType::Date)
        return runtime::Format(value, timeColumn ? QStringLiteral("h:m:s") : QStringLiteral("yyyy-mm-dd")).trimmed();
    return runtime::Format(value, QStringLiteral("0.0000")).trimmed();
}

void LayoutPrintTable(PrintingSession& printing, const PrintSources& sources, PrintLineBuffer& buffer) {
    if (sources.lineSql.trimmed().isEmpty()) return;
    const DataSession& data = printing.data();
    const Result result = readResult(data, sources.lineSql, sources.linesFromSnapshot);
    Measure m{printing.textMeasure()};
    m.size = 9;
    buffer.size = 9;
    if (result.rows.isEmpty()) return;

    double pageWidth = 0, pageHeight = 0;
    PaperSizeOf(pageWidth, pageHeight);
    Widths w = measureWidths(result, m);
    // Each round scales the size by available over needed width and measures again. With 17 cm
    // available and a table of 20 cm, size 9 becomes floor(9 * 17 / 20) = 7. The ratio is below 1
    // and the result is rounded down, so the size drops by at least one each time and the loop
    // ends.
    for (;;) {
        const qint64 cm = qint64(std::floor(double(w.table) / kTwipsPerCm));
        if (double(cm) <= pageWidth - 4 || m.size <= kSmallestPrintSize) break;
        // A very wide table would shrink to 0 and never fit; it stops at the smallest size.
        const int next = int(std::floor(m.size * (pageWidth - 4) / double(cm)));
        m.size = std::max(next, kSmallestPrintSize);
        buffer.size = m.size;
        w = measureWidths(result, m);
    }

    if (!sources.headerSource.isEmpty()) {
        // The first letter tells the two forms of the source apart: "T" begins a list of field
        // codes to look up in the master record, anything else is a statement run on the business
        // database.
        if (sources.headerSource.startsWith(QLatin1Char('T')))
            headerFromMasterRecord(data, printing.queryResultView(), sources.headerSource, double(w.table), m, buffer);
        else
            headerFromStatement(data, sources.headerSource, double(w.table), m, buffer);
    }

    // Taken after the loop, because the letter widths must belong to the final size, as the column
    // widths do.
    const double a = m.a();
    const double zero = m.zero();
    const int n = int(result.names.size());
    buffer.add(kTableStartMarker);

    QString captions = QStringLiteral("  ");
    for (int i = 0; i < n; ++i) {
        const QString& caption = result.captions.at(i);
        // The width the caption leaves free is counted in widths of "0": a column of 900 twips, a
        // caption of 360 and a "0" of 90 give 10 - 4 = 6 blanks.
        captions += caption + blanks(roundTwips(w.columns.at(i) / zero - m.width(caption) / zero)) + QStringLiteral("  ");
    }
    buffer.add(rowText(captions));

    for (const QList<Variant>& row : result.rows) {
        QString text = QStringLiteral("  ");
        for (int i = 0; i < n; ++i) {
            QString cell;
            // A value that cannot be formatted counts as empty.
            ignoringErrors([&] { cell = printCellText(row.at(i), result.timeColumns.at(i)); });
            // An empty cell is replaced by blanks for the full column, which keeps the cells after
            // it under their captions.
            const qint64 pad = cell.isEmpty() ? roundTwips(w.columns.at(i) / a)
                                              : roundTwips((w.columns.at(i) - m.width(cell)) / a);
            text += cell + blanks(pad) + QStringLiteral("  ");
        }
        text += QLatin1Char(' ');
        text.remove(QLatin1Char('\r'));
        buffer.add(rowText(text));
    }

    // This blank row is where the page writer draws the closing rule: it goes back one slot from
    // the over marker. Without the row the rule would land above the last data row instead of
    // below it.
    QString closing = QStringLiteral("  ");
    for (int i = 0; i < n; ++i) closing += blanks(roundTwips(w.columns.at(i) / a)) + QLatin1Char(' ');
    buffer.add(closing + QLatin1Char(' '));

    buffer.add(kTableOverMarker);
    // The width block has to come last, since the page writer reads nothing after its start
    // marker. It holds one line per column, in twips at the final size.
    buffer.add(kWidthBlockStartMarker);
    for (qint64 width : w.columns) buffer.add(QString::number(width));
    buffer.add(kWidthBlockOverMarker);
}

}  // namespace biz
