/*
 * Converts between the spool's text and its records through one token table. On the reading side
 * readSpoolRecords cuts bytes into lines, SpoolParser::feed gathers lines into records, and value
 * lines stay text until a number reader is called on them. What is left over between two reads
 * lies partly in the returned offset and partly in the parser, so a caller that reads on later has
 * to keep both.
 */
#include "printing/spool_format.h"

#include "runtime/functions.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace biz {

// spoolTokenText indexes this table by the operation's number, so each row has to stand where its
// SpoolOp stands in the enum. The count of value lines is also what lets a reader index a record's
// values without checking.
const SpoolToken kSpoolTokens[14] = {
    {QLatin1StringView("#startpage"), SpoolOp::StartPage, 0},
    {QLatin1StringView("#endpage"), SpoolOp::EndPage, 0},
    {QLatin1StringView("#fontname"), SpoolOp::FontName, 1},
    {QLatin1StringView("#fontsize"), SpoolOp::FontSize, 1},
    {QLatin1StringView("#fontbold"), SpoolOp::FontBold, 1},
    {QLatin1StringView("#y"), SpoolOp::Y, 1},
    {QLatin1StringView("#x"), SpoolOp::X, 1},
    {QLatin1StringView("#txt_l"), SpoolOp::TextLeft, 1},
    {QLatin1StringView("#txt_c"), SpoolOp::TextCentre, 1},
    {QLatin1StringView("#txt_r"), SpoolOp::TextRight, 1},
    {QLatin1StringView("#fill"), SpoolOp::Fill, 1},
    {QLatin1StringView("#color"), SpoolOp::Color, 1},
    {QLatin1StringView("#line"), SpoolOp::Line, 6},
    {QLatin1StringView("#img"), SpoolOp::Image, 5},
};

QLatin1StringView spoolTokenText(SpoolOp op) { return kSpoolTokens[int(op)].text; }

const SpoolToken* spoolTokenOf(QStringView line) {
    if (!line.startsWith(QLatin1Char('#'))) return nullptr;
    for (const SpoolToken& token : kSpoolTokens)
        if (line == token.text) return &token;
    return nullptr;
}

bool SpoolParser::feed(const QString& line) {
    // After "#line" pending_ is 6, and the sixth value line returns true; "#endpage" takes no
    // values and completes at once.
    if (pending_ > 0) {
        record_.values << line;
        return --pending_ == 0;
    }
    const SpoolToken* token = spoolTokenOf(line);
    if (!token) return false;
    record_.op = token->op;
    record_.values.clear();
    pending_ = token->valueLines;
    return pending_ == 0;
}

qint64 readSpoolRecords(const QString& path, qint64 offset, SpoolParser& parser,
                        const std::function<bool(const SpoolRecord&)>& onRecord) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    if (offset > 0 && !file.seek(offset)) return -1;
    QByteArray buffer;
    qint64 consumed = offset;
    for (;;) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty()) break;
        buffer += chunk;
        qsizetype start = 0;
        for (;;) {
            const qsizetype end = buffer.indexOf('\n', start);
            if (end < 0) break;
            qsizetype lineEnd = end;
            if (lineEnd > start && buffer[lineEnd - 1] == '\r') --lineEnd;
            const bool completed = parser.feed(QString::fromUtf8(buffer.constData() + start, lineEnd - start));
            // Counted before the callback runs, so a stop returns the offset behind the record's
            // last line. A line still without its LF is not counted and is read again whole.
            consumed += end + 1 - start;
            start = end + 1;
            if (completed && !onRecord(parser.record())) return consumed;
        }
        buffer.remove(0, start);
    }
    return consumed;
}

QByteArray spoolLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

QString spoolNumber(float value) { return runtime::CStr(runtime::Variant::single(value)); }

float twipsOfCm(float cm) { return cm * 567.0f; }

float ParseSpoolNumber(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return float(runtime::Val(runtime::Variant(t)));
}

qint32 parseSpoolWholeNumber(const QString& text) {
    // Halves go to the even neighbour in the default rounding mode, 2.5 to 2. The negated
    // comparison below also catches a NaN, whose cast would be undefined.
    const double v = std::nearbyint(runtime::Val(runtime::Variant(text)));
    // Anything beyond a colour or a style is nonsense in a spool; keep it in range instead of failing.
    if (!(v >= double(std::numeric_limits<qint32>::min()))) return std::numeric_limits<qint32>::min();
    if (v > double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    return qint32(v);
}

}  // namespace biz
