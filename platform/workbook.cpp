#include "platform/workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <zip.h>

namespace platform {

WorkbookError::WorkbookError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

namespace {

const QString kRelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;
// zlib's fastest level: a large sheet saves in about half the time of the default level, into a
// file about half as large again.
constexpr zip_uint32_t kSheetCompression = 1;

QString cannotOpen(const QString& path, const QString& why) {
    return QStringLiteral("无法打开工作簿“%1”：%2").arg(QDir::toNativeSeparators(path), why);
}

QString cannotSave(const QString& path, const QString& why) {
    return QStringLiteral("工作簿“%1”未能保存：%2").arg(QDir::toNativeSeparators(path), why);
}

QString zipMessage(zip_t* archive) { return QString::fromLocal8Bit(zip_strerror(archive)); }

// Owns an open archive; discards it unless closed.
struct Archive {
    zip_t* handle = nullptr;
    ~Archive() {
        if (handle) zip_discard(handle);
    }
};

QByteArray readEntry(zip_t* archive, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, utf8.constData(), 0, &st) != 0) return QByteArray();
    zip_file_t* file = zip_fopen(archive, utf8.constData(), 0);
    if (!file) return QByteArray();
    QByteArray data;
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        if (n <= 0) break;
        data.append(chunk, qsizetype(n));
    }
    zip_fclose(file);
    return data;
}

// A relationship target resolved against the folder of the part that names it.
QString resolvePart(const QString& folder, const QString& target) {
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    QStringList parts = folder.isEmpty() ? QStringList() : folder.split(QLatin1Char('/'));
    for (const QString& p : target.split(QLatin1Char('/'))) {
        if (p == QStringLiteral("..")) {
            if (!parts.isEmpty()) parts.removeLast();
        } else if (p != QStringLiteral(".") && !p.isEmpty()) {
            parts << p;
        }
    }
    return parts.join(QLatin1Char('/'));
}

QString relationsOf(const QString& part) {
    const int slash = int(part.lastIndexOf(QLatin1Char('/')));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Relationship id -> target, and type suffix -> target, of a .rels part.
struct Relations {
    QHash<QString, QString> byId;
    QHash<QString, QString> byType;
};
Relations readRelations(const QByteArray& xml) {
    Relations r;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QStringLiteral("Relationship")) continue;
        const QXmlStreamAttributes a = reader.attributes();
        const QString target = a.value(QStringLiteral("Target")).toString();
        r.byId.insert(a.value(QStringLiteral("Id")).toString(), target);
        const QString type = a.value(QStringLiteral("Type")).toString();
        r.byType.insert(type.mid(type.lastIndexOf(QLatin1Char('/')) + 1), target);
    }
    return r;
}

// The number in a cell reference's letters: "AB12" -> 28; 0 when it has none.
int columnOf(QStringView reference) {
    int column = 0;
    for (QChar c : reference) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) column = column * 26 + (c.unicode() - 'A' + 1);
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) column = column * 26 + (c.unicode() - 'a' + 1);
        else break;
    }
    return column;
}

void escapeInto(QString& out, const QString& text) {
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            // Control characters have no place in XML 1.0; the sheet format spells them _xHHHH_.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                out += QStringLiteral("_x") + QString::number(uint(c.unicode()), 16).rightJustified(4, QLatin1Char('0')).toUpper() +
                       QLatin1Char('_');
            else
                out += c;
        }
    }
}

bool needsEscape(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == '&' || u == '<' || u == '>' || u == '"') return true;
    }
    return false;
}

bool isXmlBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

bool needsPreserve(const QString& text) {
    if (text.isEmpty()) return false;
    if (isXmlBlank(text.front()) || isXmlBlank(text.back())) return true;
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\t'));
}

void appendInteger(QByteArray& out, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// A number as QByteArray::number(value, 'g', QLocale::FloatingPointShortest) writes it. Below
// 1e15 the standard library's shortest form is the same text and takes a fraction of the time;
// larger numbers (whose digits it writes out in full rather than as zeros) and 0 with its sign
// go the long way.
void appendNumber(QByteArray& out, double value) {
    if (value != 0 && std::fabs(value) < 1e15) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        out.append(text, end - text);
    } else {
        out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    }
}

// A text encoded onto the end of the output as QString::toUtf8 encodes it, without a buffer of
// its own. The encoder would mark a lone surrogate otherwise than toUtf8: such a text goes the
// long way.
void appendUtf8(QByteArray& out, QStringEncoder& encoder, const QString& text) {
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); })) {
        out += text.toUtf8();
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + encoder.requiredSpace(text.size()));
    const char* end = encoder.appendToBuffer(out.data() + at, text);
    out.resize(end - out.constData());
}

// "A1" for row 1, column 1, appended.
void appendCellName(QByteArray& out, int row, int column) {
    char letters[8];
    int n = 0;
    for (int c = column; c > 0 && n < 8; c = (c - 1) / 26) letters[n++] = char('A' + (c - 1) % 26);
    while (n > 0) out += letters[--n];
    appendInteger(out, row);
}

// Streams a worksheet's XML from the archive entry to `out`, putting the cells in their places:
// a cell the sheet has is replaced and keeps its style attribute; a new cell takes the style of
// its row (when the row has one) or of its column. Everything else is copied as it is, byte for
// byte.
class SheetMerger {
public:
    SheetMerger(zip_file_t* in, QIODevice& out, const std::map<int, std::vector<Workbook::Value>>& cells)
        : in_(in), out_(out), cells_(cells), nextRow_(cells.begin()) {}

    void run() {
        qint64 tokenStart = 0;
        bool eof = false;
        for (;;) {
            const QXmlStreamReader::TokenType t = xml_.readNext();
            if (t == QXmlStreamReader::Invalid) {
                if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError && !eof) {
                    eof = !feed();
                    continue;
                }
                throw WorkbookError(xml_.errorString());
            }
            const qint64 end = xml_.characterOffset();
            handle(t, tokenStart, end);
            tokenStart = end;
            if (t == QXmlStreamReader::EndDocument) break;
        }
        copyTo(base_ + buf_.size());
        flush(true);
        if (!sawSheetData_) throw WorkbookError(QStringLiteral("活动工作表不是普通工作表"));
    }

private:
    bool feed() {
        // What was written or dropped is no longer needed.
        buf_.remove(0, qsizetype(copied_ - base_));
        base_ = copied_;
        char chunk[65536];
        const zip_int64_t n = zip_fread(in_, chunk, sizeof chunk);
        if (n < 0) throw WorkbookError(QStringLiteral("工作表无法读取"));
        if (n == 0) return false;
        const QString text = decoder_.decode(QByteArrayView(chunk, qsizetype(n)));
        buf_ += text;
        xml_.addData(text);
        return true;
    }

    QStringView text(qint64 from, qint64 to) const { return QStringView(buf_).mid(qsizetype(from - base_), qsizetype(to - from)); }
    bool selfClosing(qint64 from, qint64 to) const { return text(from, to).trimmed().endsWith(QStringLiteral("/>")); }

    void write(QStringView s) {
        outBuf_ += QByteArray(encoder_.encode(s));
        flush(false);
    }
    void flush(bool all) {
        if (!all && outBuf_.size() < 65536) return;
        if (out_.write(outBuf_) != outBuf_.size()) throw WorkbookError(out_.errorString());
        outBuf_.resize(0);  // keeps its capacity for the next block
    }
    void copyTo(qint64 offset) {
        if (offset > copied_) write(text(copied_, offset));
        copied_ = std::max(copied_, offset);
    }
    void dropTo(qint64 offset) { copied_ = std::max(copied_, offset); }
    // A start tag written as an open one (its "/>" made ">").
    void writeOpened(qint64 from, qint64 to) {
        QStringView tag = text(from, to).trimmed();
        write(tag.left(tag.size() - 2));
        write(u">");
        dropTo(to);
    }

    QString attribute(const char* name) const { return xml_.attributes().value(QLatin1String(name)).toString(); }

    // Straight into the UTF-8 output: a sheet of many cells spends most of its save here.
    void writeCell(int row, const Workbook::Value& v, const QString& style) {
        QByteArray& o = outBuf_;
        o += "<c r=\"";
        appendCellName(o, row, v.column);
        o += '"';
        if (!style.isEmpty()) {
            o += " s=\"";
            appendUtf8(o, cellEncoder_, style);
            o += '"';
        }
        if (v.isText) {
            // Blanks at either end, or breaks and tabs within, are kept only when the text says so.
            o += needsPreserve(v.text) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
            if (needsEscape(v.text)) {
                QString escaped;
                escapeInto(escaped, v.text);
                appendUtf8(o, cellEncoder_, escaped);
            } else {
                appendUtf8(o, cellEncoder_, v.text);
            }
            o += "</t></is></c>";
        } else {
            o += "><v>";
            appendNumber(o, v.number);
            o += "</v></c>";
        }
        flush(false);
    }
    QString newCellStyle(int column) const {
        if (!rowStyle_.isEmpty()) return rowStyle_;
        for (const ColumnStyle& c : columnStyles_)
            if (column >= c.min && column <= c.max) return c.style;
        return QString();
    }
    // The cells to put in the current row before `column` (all when column is 0).
    void writeRowCellsBefore(int column) {
        if (!rowCells_) return;
        while (rowNext_ < rowCells_->size() && (column == 0 || (*rowCells_)[rowNext_].column < column)) {
            const Workbook::Value& v = (*rowCells_)[rowNext_++];
            writeCell(row_, v, newCellStyle(v.column));
        }
    }
    // New rows before `row` (all when row is 0).
    void writeRowsBefore(int row) {
        while (nextRow_ != cells_.end() && (row == 0 || nextRow_->first < row)) {
            outBuf_ += "<row r=\"";
            appendInteger(outBuf_, nextRow_->first);
            outBuf_ += "\">";
            rowStyle_.clear();
            for (const Workbook::Value& v : nextRow_->second) writeCell(nextRow_->first, v, newCellStyle(v.column));
            outBuf_ += "</row>";
            flush(false);
            ++nextRow_;
        }
    }

    void handle(QXmlStreamReader::TokenType t, qint64 start, qint64 end) {
        if (skip_ > 0) {
            if (t == QXmlStreamReader::StartElement) ++skip_;
            if (t == QXmlStreamReader::EndElement) --skip_;
            dropTo(end);
            return;
        }
        if (t == QXmlStreamReader::StartElement) {
            // Blanks between the declaration and the root element come with the root's token.
            if (!text(start, end).trimmed().startsWith(QLatin1Char('<'))) throw WorkbookError(QStringLiteral("工作表无法解析"));
            const QStringView name = xml_.name();
            if (!inSheetData_) {
                if (name == QStringLiteral("col")) {
                    const QString style = attribute("style");
                    if (!style.isEmpty()) columnStyles_.push_back({attribute("min").toInt(), attribute("max").toInt(), style});
                } else if (name == QStringLiteral("sheetData")) {
                    inSheetData_ = sawSheetData_ = true;
                    sheetDataClosed_ = selfClosing(start, end);
                    if (sheetDataClosed_) {
                        copyTo(start);
                        writeOpened(start, end);
                    }
                }
                return;
            }
            if (name == QStringLiteral("row")) {
                const QString r = attribute("r");
                row_ = r.isEmpty() ? row_ + 1 : r.toInt();
                copyTo(start);
                writeRowsBefore(row_);
                rowStyle_ = attribute("customFormat") == QStringLiteral("1") || attribute("customFormat") == QStringLiteral("true")
                                ? attribute("s")
                                : QString();
                column_ = 0;
                rowNext_ = 0;
                rowCells_ = nullptr;
                if (nextRow_ != cells_.end() && nextRow_->first == row_) {
                    rowCells_ = &nextRow_->second;
                    ++nextRow_;
                }
                rowClosed_ = selfClosing(start, end);
                if (rowClosed_ && rowCells_) writeOpened(start, end);
            } else if (name == QStringLiteral("c") && row_ > 0) {
                const QString r = attribute("r");
                column_ = r.isEmpty() ? column_ + 1 : columnOf(r);
                if (!rowCells_) return;
                copyTo(start);
                writeRowCellsBefore(column_);
                if (rowNext_ < rowCells_->size() && (*rowCells_)[rowNext_].column == column_) {
                    writeCell(row_, (*rowCells_)[rowNext_++], attribute("s"));
                    skip_ = 1;
                    dropTo(end);
                }
            }
            return;
        }
        if (t == QXmlStreamReader::EndElement && inSheetData_) {
            const QStringView name = xml_.name();
            if (name == QStringLiteral("row")) {
                copyTo(start);
                writeRowCellsBefore(0);
                if (rowClosed_ && rowCells_) write(u"</row>");
                rowCells_ = nullptr;
            } else if (name == QStringLiteral("sheetData")) {
                copyTo(start);
                writeRowsBefore(0);
                if (sheetDataClosed_) write(u"</sheetData>");
                inSheetData_ = false;
            }
        }
    }

    struct ColumnStyle {
        int min;
        int max;
        QString style;
    };

    zip_file_t* in_;
    QIODevice& out_;
    const std::map<int, std::vector<Workbook::Value>>& cells_;
    std::map<int, std::vector<Workbook::Value>>::const_iterator nextRow_;
    QXmlStreamReader xml_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QStringEncoder encoder_{QStringEncoder::Utf8};
    QStringEncoder cellEncoder_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QString buf_;
    qint64 base_ = 0;
    qint64 copied_ = 0;
    QByteArray outBuf_;
    std::vector<ColumnStyle> columnStyles_;
    bool inSheetData_ = false;
    bool sawSheetData_ = false;
    bool sheetDataClosed_ = false;
    bool rowClosed_ = false;
    int row_ = 0;
    int column_ = 0;
    QString rowStyle_;
    const std::vector<Workbook::Value>* rowCells_ = nullptr;
    size_t rowNext_ = 0;
    int skip_ = 0;
};

// The calculation chain lists the formula cells; a formula we overwrite with a value would leave
// it naming a cell without formula, which the spreadsheet reports as damage. It is only a cache:
// without it the chain is rebuilt.
void dropCalculationChain(zip_t* archive, const QString& workbookPart, std::vector<QByteArray>& keep) {
    const QString chainTarget = QStringLiteral("calcChain.xml");
    const QString folder = workbookPart.left(int(workbookPart.lastIndexOf(QLatin1Char('/'))));
    const QString chain = resolvePart(folder, chainTarget);
    const zip_int64_t index = zip_name_locate(archive, chain.toUtf8().constData(), 0);
    if (index < 0) return;
    zip_delete(archive, zip_uint64_t(index));
    const auto rewrite = [&](const QString& part, const QRegularExpression& pattern) {
        const QByteArray old = readEntry(archive, part);
        if (old.isEmpty()) return;
        const QByteArray now = QString::fromUtf8(old).remove(pattern).toUtf8();
        if (now == old) return;
        keep.push_back(now);
        zip_source_t* source = zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t at = zip_name_locate(archive, part.toUtf8().constData(), 0);
        if (!source || at < 0 || zip_file_replace(archive, zip_uint64_t(at), source, 0) != 0) {
            if (source) zip_source_free(source);
            throw WorkbookError(zipMessage(archive));
        }
    };
    keep.reserve(2);
    rewrite(QStringLiteral("[Content_Types].xml"), QRegularExpression(QStringLiteral("<Override[^>]*calcChain[^>]*/>")));
    rewrite(relationsOf(workbookPart), QRegularExpression(QStringLiteral("<Relationship[^>]*calcChain[^>]*/>")));
}

}  // namespace

Workbook::Workbook(const QString& path) : path_(path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw WorkbookError(cannotOpen(path, file.errorString()));
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        throw WorkbookError(QStringLiteral("“%1”是旧格式（.xls）的 Excel 文件，本系统只能写入 .xlsx 工作簿。请在 Excel 中把它另存为"
                                           " .xlsx 工作簿后再选择。")
                                .arg(QDir::toNativeSeparators(path)));
    int error = 0;
    Archive archive;
    archive.handle = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive.handle) throw WorkbookError(cannotOpen(path, QStringLiteral("它不是 .xlsx 工作簿")));
    const Relations package = readRelations(readEntry(archive.handle, QStringLiteral("_rels/.rels")));
    const QString workbookPart = resolvePart(QString(), package.byType.value(QStringLiteral("officeDocument")));
    const QByteArray workbook = readEntry(archive.handle, workbookPart);
    if (workbook.isEmpty()) throw WorkbookError(cannotOpen(path, QStringLiteral("它不是 .xlsx 工作簿")));

    int active = 0;
    QStringList sheetIds;
    QXmlStreamReader reader(workbook);
    bool sawView = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (reader.name() == QStringLiteral("workbookView") && !sawView) {
            sawView = true;
            active = reader.attributes().value(QStringLiteral("activeTab")).toInt();
        } else if (reader.name() == QStringLiteral("sheet")) {
            QString id;
            for (const QXmlStreamAttribute& a : reader.attributes())
                if (a.name() == QStringLiteral("id") && a.namespaceUri() == kRelationshipsNs) id = a.value().toString();
            sheetIds << id;
        }
    }
    if (active < 0 || active >= sheetIds.size()) throw WorkbookError(cannotOpen(path, QStringLiteral("找不到活动工作表")));
    const Relations relations = readRelations(readEntry(archive.handle, relationsOf(workbookPart)));
    const QString target = relations.byId.value(sheetIds.at(active));
    const QString folder = workbookPart.left(int(workbookPart.lastIndexOf(QLatin1Char('/'))));
    sheetPart_ = resolvePart(folder, target);
    if (target.isEmpty() || zip_name_locate(archive.handle, sheetPart_.toUtf8().constData(), 0) < 0)
        throw WorkbookError(cannotOpen(path, QStringLiteral("找不到活动工作表")));
}

Workbook::~Workbook() = default;

QString Workbook::cellName(int row, int column) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

void Workbook::put(int row, Value value) {
    if (row < 1 || row > kMaxRow || value.column < 1 || value.column > kMaxColumn)
        throw WorkbookError(QStringLiteral("单元格（%1, %2）不在工作表内").arg(row).arg(value.column));
    if (!lastLine_ || row != lastRow_) {
        lastRow_ = row;
        lastLine_ = &cells_[row];
        // Rows of a sheet are mostly alike: a new one gets room for as many cells as the widest.
        if (lastLine_->empty()) lastLine_->reserve(widestRow_);
    }
    std::vector<Value>& line = *lastLine_;
    // Cells mostly come in column order: the new one then goes at the end.
    if (line.empty() || line.back().column < value.column) {
        line.push_back(std::move(value));
        ++pending_;
        widestRow_ = std::max(widestRow_, line.size());
        return;
    }
    auto at = std::lower_bound(line.begin(), line.end(), value.column, [](const Value& v, int c) { return v.column < c; });
    if (at != line.end() && at->column == value.column) {
        *at = std::move(value);
        return;
    }
    line.insert(at, std::move(value));
    ++pending_;
    widestRow_ = std::max(widestRow_, line.size());
}

void Workbook::setNumber(int row, int column, double value) {
    if (!std::isfinite(value)) throw WorkbookError(QStringLiteral("单元格（%1, %2）的数值无效").arg(row).arg(column));
    put(row, Value{column, false, value, QString()});
}

void Workbook::setText(int row, int column, const QString& text) { put(row, Value{column, true, 0, text}); }

void Workbook::save() {
    const QFileInfo info(path_);
    // A file marked read-only is not written, whoever runs the program (the user's own flag would
    // say yes to the administrator).
    if (!(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
        throw WorkbookError(cannotSave(path_, QStringLiteral("文件是只读的")));
    int error = 0;
    Archive archive;
    archive.handle = zip_open(QFile::encodeName(path_).constData(), 0, &error);
    if (!archive.handle) throw WorkbookError(cannotSave(path_, QStringLiteral("它不是 .xlsx 工作簿")));
    const zip_int64_t index = zip_name_locate(archive.handle, sheetPart_.toUtf8().constData(), 0);
    if (index < 0) throw WorkbookError(cannotSave(path_, QStringLiteral("找不到活动工作表")));

    QTemporaryFile sheet;
    if (!sheet.open()) throw WorkbookError(cannotSave(path_, sheet.errorString()));
    zip_file_t* in = zip_fopen_index(archive.handle, zip_uint64_t(index), 0);
    if (!in) throw WorkbookError(cannotSave(path_, zipMessage(archive.handle)));
    try {
        SheetMerger(in, sheet, cells_).run();
    } catch (const WorkbookError& e) {
        zip_fclose(in);
        throw WorkbookError(cannotSave(path_, e.message()));
    }
    zip_fclose(in);
    if (!sheet.flush()) throw WorkbookError(cannotSave(path_, sheet.errorString()));

    // libzip deflates at its best compression unless told, which on a large sheet costs several
    // times the rest of the save for a file a few per cent smaller; and it keeps no level asked
    // for an entry that had that method already. So the sheet goes in as a new entry (at the end
    // of the package, which readers find by name) deflated at the level chosen above.
    zip_source_t* source = zip_source_file(archive.handle, QFile::encodeName(sheet.fileName()).constData(), 0, -1);
    if (!source) throw WorkbookError(cannotSave(path_, zipMessage(archive.handle)));
    zip_int64_t added = -1;
    if (zip_delete(archive.handle, zip_uint64_t(index)) != 0 ||
        (added = zip_file_add(archive.handle, sheetPart_.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8)) < 0) {
        zip_source_free(source);
        throw WorkbookError(cannotSave(path_, zipMessage(archive.handle)));
    }
    if (zip_set_file_compression(archive.handle, zip_uint64_t(added), ZIP_CM_DEFLATE, kSheetCompression) != 0)
        throw WorkbookError(cannotSave(path_, zipMessage(archive.handle)));
    std::vector<QByteArray> rewritten;
    const Relations package = readRelations(readEntry(archive.handle, QStringLiteral("_rels/.rels")));
    dropCalculationChain(archive.handle, resolvePart(QString(), package.byType.value(QStringLiteral("officeDocument"))), rewritten);
    // libzip writes the whole archive to a new file beside the original and renames it over the
    // original only once it is complete.
    if (zip_close(archive.handle) != 0) throw WorkbookError(cannotSave(path_, zipMessage(archive.handle)));
    archive.handle = nullptr;
}

}  // namespace platform
