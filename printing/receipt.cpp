/*
 * Turns a posted document into a narrow text receipt and sends it to the configured port.
 * PrintReceipt reads the kind's layout row and the port row, has BuildReceipt produce the complete
 * bytes, and then writes them in one call. BuildReceipt takes its statements from the same
 * preparation as the page printout, but widens them to all columns and lays out the text itself.
 * Widths are measured with the session's text measure, so column positions depend on the font
 * metrics in use.
 */
#include "printing/receipt.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/port_settings.h"
#include "data/unhandled_error.h"
#include "platform/platform.h"
#include "platform/ports.h"
#include "printing/print_preparation.h"
#include "printing/printing_session.h"
#include "printing/spool_fonts.h"
#include "runtime/variant.h"

#include <QStringEncoder>

#include <algorithm>
#include <cmath>

namespace biz {

namespace {

const QString kSection = QStringLiteral("微打设置");
const QString kPortRow = QStringLiteral("打印端口");
const QString kMargin = QStringLiteral("   ");
// The receipt counts in cells of 90 twips of 宋体 at 9 points; its lines are 24 cells wide.
constexpr double kCellTwips = 90;
constexpr int kLineCells = 24;

// The result may be a fraction: a text 945 twips wide counts as 10.5 cells, and callers round only
// after their own arithmetic.
double cells(TextMeasure& measure, const QString& text) {
    return measure.width(QStringLiteral("宋体"), 9, false, text) / kCellTwips;
}
// With the default rounding mode a half goes to the even neighbour: 10.5 gives 10 and 11.5 gives
// 12.
qint64 roundHalfEven(double v) { return qint64(std::nearbyint(v)); }

QString asText(const runtime::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

std::unique_ptr<dao::Recordset> settingsRow(const DataSession& data, const QString& name) {
    return data.settingsDatabase()->OpenRecordset(QStringLiteral("Select * From SysIniS Where Index = ? And Name = ?"),
                                                  dao::dbOpenSnapshot, 0, {kSection, name});
}

QString textOf(dao::Recordset& rs, const char* field) { return asText(rs.Fields(QString::fromLatin1(field)).Value()); }

void showOk(const QString& text) { platform::MsgBox(text, platform::vbOKOnly); }

}  // namespace

QString receiptFailureMessage(int number) {
    return QStringLiteral("异常错误") + QString::number(number) + QStringLiteral("，系统没有继续进行打印，请察看打印设置！ ");
}

ReceiptLayout receiptLayoutOf(const DataSession& data, const QString& headerTexts, const QString& lineCodes,
                              const QString& footerCodes) {
    ReceiptLayout layout;
    layout.headerTexts = readCommaList(headerTexts);
    int chosen = 0;
    // Codes without a caption do not use up a place: for "A,B,C,D" with B unknown, the columns
    // become A, C and D. Known codes after the third are ignored.
    for (const QString& code : readCommaList(lineCodes))
        if (chosen < 3 && !FieldCaption(data, code).trimmed().isEmpty()) layout.columns[chosen++] = code;
    for (const QString& code : readCommaList(footerCodes))
        if (!FieldCaption(data, code).trimmed().isEmpty()) layout.footerCodes << code;
    return layout;
}

QByteArray BuildReceipt(PrintingSession& printing, const TaskKind& kind, const QString& key,
                        const ReceiptLayout& layout) {
    // Preparation fills a line buffer with the title lines of the page printout; the receipt has
    // its own header texts and needs only the sources.
    PrintLineBuffer unused;
    const PrintSources sources = PreparePrintLines(printing, kind, key, unused);
    TextMeasure& measure = printing.textMeasure();
    // The prepared statements may select just the fields chosen for the page printout, while the
    // receipt's layout names its own, so all columns are fetched. An empty source has no SELECT to
    // replace and stays empty.
    const QString headerSql = replaceSelectList(sources.headerSource, QStringLiteral("*"));
    const QString lineSql = replaceSelectList(sources.lineSql, QStringLiteral("*"));
    const DataSession& data = printing.data();
    dao::DatabasePtr business = data.businessDatabase();

    QStringList lines = {kMargin, kMargin, kMargin};
    lines += layout.headerTexts;
    const QString captions[3] = {FieldCaption(data, layout.columns[0]), FieldCaption(data, layout.columns[1]),
                                 FieldCaption(data, layout.columns[2])};
    lines << captions[0] + QLatin1Char(' ') + captions[1] + QLatin1Char(' ') + captions[2];

    if (!lineSql.isEmpty()) {
        // Width of the first two captions with the space between them, measured once because it is
        // the same for each row.
        const qint64 w = roundHalfEven(cells(measure, captions[0] + QLatin1Char(' ') + captions[1]));
        auto rs = business->OpenRecordset(lineSql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QString values[3];
            for (int i = 0; i < 3; ++i) {
                // An unset column keeps an empty value, yet the spaces around it are still
                // written.
                if (layout.columns[i].isEmpty()) continue;
                // A value that cannot be read prints empty.
                ignoringErrors([&] { values[i] = asText(rs->Fields(layout.columns[i]).Value()); });
            }
            // The gap shrinks as the second value widens: with w = 9, a value of 4 cells gets 24 -
            // 9 - 4 = 11 spaces. The first value's width plays no part. A value wider than the
            // remaining 15 cells would give a negative count, which becomes 0.
            const qint64 n = std::max<qint64>(0, roundHalfEven(double(kLineCells - w) - cells(measure, values[1])));
            lines << values[0] + QString(qsizetype(n), QLatin1Char(' ')) + values[1] + QStringLiteral("  ") + values[2];
        }
    }
    // Twelve full-width dashes of two cells each fill the 24 cells of a line.
    lines << QString(12, QChar(0x2014));

    // The header record is opened only when a footer is set. Errors are not swallowed here as they
    // are for line values: one ends the build and passes to the caller.
    if (!layout.footerCodes.isEmpty()) {
        auto rs = business->OpenRecordset(headerSql, dao::dbOpenSnapshot);
        for (const QString& code : layout.footerCodes)
            lines << FieldCaption(data, code) + QStringLiteral("：") + asText(rs->Fields(code).Value());
    }
    for (int i = 0; i < 6; ++i) lines << kMargin;

    QStringEncoder gbk("GBK");
    // The join puts CR LF between the lines only, so the last line gets its own.
    return gbk.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool PrintReceipt(PrintingSession& printing, const TaskKind& kind, const QString& key) {
    if (kind.is(TaskKindId::None)) return false;
    try {
        const DataSession& data = printing.data();
        auto layoutRow = settingsRow(data, kind.name);
        if (layoutRow->Eof()) {
            showOk(kReceiptNoLayoutMessage);
            return false;
        }
        // In this row Shape holds the header texts, Shape1 the column codes and Shape2 the footer
        // codes.
        const ReceiptLayout layout = receiptLayoutOf(data, textOf(*layoutRow, "Shape"), textOf(*layoutRow, "Shape1"),
                                                     textOf(*layoutRow, "Shape2"));
        auto portRow = settingsRow(data, kPortRow);
        if (portRow->Eof()) {
            showOk(kReceiptNoPortMessage);
            return false;
        }
        // An unknown port name is turned away before the document is read, with the same number as
        // a failed write.
        const std::optional<platform::PortDevice> device = portDevice(data.state(), textOf(*portRow, "Shape"));
        if (!device) {
            showOk(receiptFailureMessage(kReceiptBadPortError));
            return false;
        }
        const QByteArray receipt = BuildReceipt(printing, kind, key, layout);
        if (!platform::writeToPort(*device, receipt)) {
            showOk(receiptFailureMessage(kReceiptBadPortError));
            return false;
        }
        return true;
    } catch (const runtime::NumberedError& e) {
        // Numbered errors from any step above end here as a message and a false result; other
        // exceptions pass to the caller.
        showOk(receiptFailureMessage(e.number()));
    }
    return false;
}

}  // namespace biz
