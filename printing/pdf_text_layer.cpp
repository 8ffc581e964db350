/*
 * Changes what a finished PDF yields as extracted text by rewriting the ToUnicode maps of its
 * fonts, while the other objects are copied byte for byte. mendPdfTextLayer gets from
 * drawnLookAlikes the code points that share a glyph with a drawn one, and passes that table as a
 * function to withTextReadAs. There the file is cut into objects along its cross-reference table,
 * the maps are tokenized and reread, and everything is put together again under a new table, since
 * a map of another length shifts what follows it. The parsers accept a narrow form only: a nullopt
 * from them leaves a map, or the whole file, as it was.
 */
#include "printing/pdf_text_layer.h"

#include <QFont>
#include <QRawFont>
#include <QRegularExpression>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace biz {

namespace {

// ---- the map of a CMap's destination codes ------------------------------------------------------

// A hex string's UTF-16 code units read as code points; nullopt when it is not UTF-16 text.
std::optional<QList<char32_t>> codePointsOfHex(const QByteArray& hex) {
    // Four digits make one UTF-16 unit, so a length that is no multiple of four cannot be such
    // text.
    if (hex.isEmpty() || hex.size() % 4 != 0) return std::nullopt;
    QString units;
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        bool ok = false;
        const uint unit = hex.mid(i, 4).toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        units += QChar(char16_t(unit));
    }
    QList<char32_t> points;
    // Surrogate pairs join here: D835DC00 is two units but the single code point U+1D400.
    for (char32_t c : units.toUcs4()) points << c;
    return points;
}

// The way back from codePointsOfHex: U+0041 gives 0041, and a code point above FFFF gives the
// eight digits of its surrogate pair.
QByteArray hexOfCodePoints(const QList<char32_t>& points) {
    const QString text = QString::fromUcs4(points.constData(), points.size());
    QByteArray hex;
    for (QChar unit : text) hex += QByteArray::number(unit.unicode(), 16).toUpper().rightJustified(4, '0');
    return hex;
}

// The destination hex string with its code points read as `readAs` says.
QByteArray readHex(const QByteArray& hex, const std::function<char32_t(char32_t)>& readAs) {
    const auto points = codePointsOfHex(hex);
    if (!points) return hex;
    QList<char32_t> read;
    for (char32_t c : *points) read << readAs(c);
    // Unchanged text returns its own digits, not a new spelling of them, so that a map without
    // changes compares equal to its source later on.
    return read == *points ? hex : hexOfCodePoints(read);
}

struct CMapToken {
    enum Kind { Hex, Open, Close, Word } kind;
    QByteArray text;  // the digits of a hex string, the word itself
};

// The tokens of a bfchar or bfrange section; nullopt on anything it does not know.
std::optional<QList<CMapToken>> tokenize(const QByteArray& section) {
    QList<CMapToken> tokens;
    for (qsizetype i = 0; i < section.size();) {
        const char c = section.at(i);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++i;
        } else if (c == '<') {
            const qsizetype end = section.indexOf('>', i);
            if (end < 0) return std::nullopt;
            QByteArray digits = section.mid(i + 1, end - i - 1);
            // A hex string may be broken by white space; left in, it would upset the count of
            // digits.
            digits.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray());
            tokens << CMapToken{CMapToken::Hex, digits};
            i = end + 1;
        } else if (c == '[') {
            tokens << CMapToken{CMapToken::Open, {}};
            ++i;
        } else if (c == ']') {
            tokens << CMapToken{CMapToken::Close, {}};
            ++i;
        } else {
            // One unknown character gives up the section, and through rereadCMap the whole map, so
            // no map comes out half rewritten.
            return std::nullopt;
        }
    }
    return tokens;
}

// One bfchar section's entries (source, destination) read again.
std::optional<QByteArray> rereadBfchar(const QByteArray& section, const std::function<char32_t(char32_t)>& readAs) {
    const auto tokens = tokenize(section);
    if (!tokens || tokens->size() % 2 != 0) return std::nullopt;
    // The body begins directly behind the keyword, so the line break keeps the two apart.
    QByteArray out = "\n";
    for (qsizetype i = 0; i < tokens->size(); i += 2) {
        if (tokens->at(i).kind != CMapToken::Hex || tokens->at(i + 1).kind != CMapToken::Hex) return std::nullopt;
        // The source code is copied and only the destination is read again: with 00A0 read as
        // 0020, <01> <00A0> becomes <01> <0020>.
        out += '<' + tokens->at(i).text + "> <" + readHex(tokens->at(i + 1).text, readAs) + ">\n";
    }
    return out;
}

// One bfrange section's entries read again. A range whose destination counts up from one code
// point becomes a list when any of its code points reads as another (they no longer count up).
std::optional<QByteArray> rereadBfrange(const QByteArray& section, const std::function<char32_t(char32_t)>& readAs) {
    const auto tokens = tokenize(section);
    if (!tokens) return std::nullopt;
    QByteArray out = "\n";
    for (qsizetype i = 0; i < tokens->size();) {
        // An entry needs three tokens: low code, high code and a destination. The check also
        // covers the access to the third one below.
        if (i + 2 >= tokens->size() || tokens->at(i).kind != CMapToken::Hex || tokens->at(i + 1).kind != CMapToken::Hex)
            return std::nullopt;
        const QByteArray& low = tokens->at(i).text;
        const QByteArray& high = tokens->at(i + 1).text;
        out += '<' + low + "> <" + high + "> ";
        i += 2;
        if (tokens->at(i).kind == CMapToken::Open) {
            out += '[';
            // The loop stops at the first token that is no hex string; only a closing bracket may
            // stand there.
            for (++i; i < tokens->size() && tokens->at(i).kind == CMapToken::Hex; ++i)
                out += '<' + readHex(tokens->at(i).text, readAs) + "> ";
            if (i >= tokens->size() || tokens->at(i).kind != CMapToken::Close) return std::nullopt;
            ++i;
            out += "]\n";
            continue;
        }
        if (tokens->at(i).kind != CMapToken::Hex) return std::nullopt;
        const QByteArray& first = tokens->at(i).text;
        ++i;
        bool okLow = false, okHigh = false;
        const uint from = low.toUInt(&okLow, 16), to = high.toUInt(&okHigh, 16);
        const auto start = codePointsOfHex(first);
        // Only a valid range that starts from one single code point can be counted up; other
        // entries are copied as they stand.
        if (!okLow || !okHigh || to < from || !start || start->size() != 1) {
            out += '<' + first + ">\n";
            continue;
        }
        QList<QByteArray> read;
        bool changed = false;
        // Both ends belong to the range. <03> <05> <0041> stands for 0041, 0042 and 0043; if 0042
        // reads as 0392, the entry ends in the list [<0041> <0392> <0043> ].
        for (uint k = 0; k <= to - from; ++k) {
            const char32_t c = start->first() + k;
            const char32_t r = readAs(c);
            changed = changed || r != c;
            read << hexOfCodePoints({r});
        }
        if (!changed) {
            out += '<' + first + ">\n";
            continue;
        }
        out += '[';
        for (const QByteArray& hex : read) out += '<' + hex + "> ";
        out += "]\n";
    }
    return out;
}

// The ToUnicode CMap with its destination codes read again; nullopt when it cannot be read.
std::optional<QByteArray> rereadCMap(const QByteArray& cmap, const std::function<char32_t(char32_t)>& readAs) {
    QByteArray out;
    qsizetype at = 0;
    for (;;) {
        const qsizetype chars = cmap.indexOf("beginbfchar", at);
        const qsizetype ranges = cmap.indexOf("beginbfrange", at);
        if (chars < 0 && ranges < 0) break;
        // The section that comes first in the text is next: with a bfchar at 300 and a bfrange at
        // 120, the range is taken.
        const bool isRange = chars < 0 || (ranges >= 0 && ranges < chars);
        const QByteArray begin = isRange ? "beginbfrange" : "beginbfchar";
        const QByteArray end = isRange ? "endbfrange" : "endbfchar";
        const qsizetype bodyStart = (isRange ? ranges : chars) + begin.size();
        const qsizetype bodyEnd = cmap.indexOf(end, bodyStart);
        if (bodyEnd < 0) return std::nullopt;
        const QByteArray body = cmap.mid(bodyStart, bodyEnd - bodyStart);
        const auto reread = isRange ? rereadBfrange(body, readAs) : rereadBfchar(body, readAs);
        if (!reread) return std::nullopt;
        // Copies all from the previous stop through the begin keyword, then the new body. The
        // entry count before the keyword stays right, because each entry gives exactly one entry.
        out += cmap.mid(at, bodyStart - at) + *reread;
        // The end keyword itself is left for the next copy, or for the one after the loop.
        at = bodyEnd;
    }
    out += cmap.mid(at);
    return out;
}

// ---- the file around the maps ---------------------------------------------------------------------

struct XrefEntry {
    qint64 offset = 0;
    int generation = 0;
    bool used = false;
    QByteArray raw;  // a free entry is copied as it stands
};

struct PdfFile {
    // The index is the object number, as only a table that starts at object 0 is accepted.
    QList<XrefEntry> entries;
    // Also the end of the last object's bytes.
    qint64 xrefAt = 0;
    QByteArray trailer;  // from "trailer" up to "startxref"
};

// Reads a classic table with a single section; a nullopt makes withTextReadAs give up the file.
std::optional<PdfFile> readCrossReference(const QByteArray& pdf) {
    PdfFile file;
    // The last one counts, as the pointer to the table stands at the end of a PDF.
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0) return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^startxref\\s+(\\d+)"));
    const auto m = number.match(QString::fromLatin1(pdf.mid(start, 40)));
    if (!m.hasMatch()) return std::nullopt;
    file.xrefAt = m.captured(1).toLongLong();
    // The word must stand exactly at the offset; a file with a cross-reference stream has an
    // object there and is refused.
    if (file.xrefAt <= 0 || file.xrefAt >= start || !pdf.mid(file.xrefAt).startsWith("xref")) return std::nullopt;

    const qsizetype trailerAt = pdf.indexOf("trailer", file.xrefAt);
    if (trailerAt < 0 || trailerAt > start) return std::nullopt;
    file.trailer = pdf.mid(trailerAt, start - trailerAt);
    // An incremental update has earlier cross-reference sections: not written by this printer.
    if (file.trailer.contains("/Prev")) return std::nullopt;

    const QList<QByteArray> lines = pdf.mid(file.xrefAt, trailerAt - file.xrefAt).split('\n');
    if (lines.size() < 2) return std::nullopt;
    // The subsection head, such as "0 25": first object number and count of entries.
    const QList<QByteArray> head = lines.at(1).simplified().split(' ');
    if (head.size() != 2 || head.at(0) != "0") return std::nullopt;
    const int count = head.at(1).toInt();
    // Two lines, the keyword and the head, come before the entries; this keeps the access in the
    // loop within the list.
    if (count <= 0 || lines.size() < 2 + count) return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const QByteArray line = lines.at(2 + i);
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 3) return std::nullopt;
        XrefEntry e;
        e.offset = fields.at(0).toLongLong();
        e.generation = fields.at(1).toInt();
        e.used = fields.at(2) == "n";
        e.raw = line;
        // Objects are cut out by these offsets later, so one outside the part before the table
        // would give wrong pieces.
        if (e.used && (e.offset <= 0 || e.offset >= file.xrefAt)) return std::nullopt;
        file.entries << e;
    }
    return file;
}

// The object `number` with its ToUnicode stream read again; nullopt when it stays as it is.
std::optional<QByteArray> rereadToUnicodeObject(int number, const QByteArray& object,
                                                const std::function<QByteArray(int)>& objectText,
                                                const std::function<char32_t(char32_t)>& readAs) {
    const qsizetype streamAt = object.indexOf("stream");
    if (streamAt < 0) return std::nullopt;
    const QByteArray dictionary = object.left(streamAt);
    static const QRegularExpression lengthOf(QStringLiteral("/Length\\s+(\\d+)(\\s+(\\d+)\\s+R)?"));
    const auto m = lengthOf.match(QString::fromLatin1(dictionary));
    if (!m.hasMatch()) return std::nullopt;
    qint64 length = m.captured(1).toLongLong();
    // The length may be a reference: for "/Length 8 0 R" the first number is the object to look
    // up, and "8 0 obj 512 endobj" gives 512.
    if (!m.captured(2).isEmpty()) {
        static const QRegularExpression value(QStringLiteral("obj\\s+(\\d+)"));
        const auto v = value.match(QString::fromLatin1(objectText(int(length))));
        if (!v.hasMatch()) return std::nullopt;
        length = v.captured(1).toLongLong();
    }
    // Data begins behind the six letters of the keyword and one line end, CR LF or LF; a CR alone
    // is not accepted.
    qsizetype dataAt = streamAt + 6;
    if (object.mid(dataAt, 2) == "\r\n") dataAt += 2;
    else if (object.mid(dataAt, 1) == "\n") dataAt += 1;
    else return std::nullopt;
    if (length < 0 || dataAt + length > object.size()) return std::nullopt;
    QByteArray data = object.mid(dataAt, length);
    if (dictionary.contains("/Filter")) {
        // Only plain Flate data can be unpacked here; decode parameters could mean a predictor to
        // undo as well.
        if (!dictionary.contains("/FlateDecode") || dictionary.contains("/DecodeParms")) return std::nullopt;
        // A zlib stream; qUncompress wants the size first and grows its buffer when it is short.
        QByteArray sized(4, '\0');
        // Only a first buffer size, written as four big-endian bytes: 500 packed bytes give 5024,
        // so 00 00 13 A0.
        const quint32 guess = quint32(data.size()) * 8 + 1024;
        for (int b = 0; b < 4; ++b) sized[b] = char((guess >> (24 - 8 * b)) & 0xFF);
        data = qUncompress(sized + data);
        if (data.isEmpty()) return std::nullopt;
    }
    const auto cmap = rereadCMap(data, readAs);
    // No change counts as nullopt too, so the caller keeps the original object, still packed.
    if (!cmap || *cmap == data) return std::nullopt;
    // The new stream is written unpacked with a direct length, so the old dictionary with its
    // filter must not be carried over. The line break before endstream is not part of the length.
    return QByteArray::number(number) + " 0 obj\n<< /Length " + QByteArray::number(cmap->size()) + " >>\nstream\n" +
           *cmap + "\nendstream\nendobj\n";
}

}  // namespace

// Maps code points that were not drawn to the drawn one with the same glyph. Each installed family
// gives a table from glyph to drawn code point, and the whole basic plane is then looked up in it.
// If a font shows U+00A0 with the glyph of the space and only the space was drawn, U+00A0 leads to
// U+0020.
QHash<char32_t, char32_t> drawnLookAlikes(const QSet<char32_t>& drawn, const QStringList& families) {
    QHash<char32_t, char32_t> lookAlikes;
    if (drawn.isEmpty()) return lookAlikes;
    // Every code point of the basic plane but the surrogates, in one string: one glyph each.
    static const QString plane = [] {
        QString s;
        s.reserve(0x10000 - 0x800);
        for (uint c = 1; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c)) s += QChar(char16_t(c));
        return s;
    }();
    QStringList seen;
    for (const QString& family : families) {
        if (family.isEmpty() || seen.contains(family)) continue;
        seen << family;
        QFont font;
        font.setFamily(family);
        font.setPixelSize(64);
        const QRawFont raw = QRawFont::fromFont(font);
        // A family that is not installed resolves to some other face: it says nothing of this one.
        if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0) continue;
        QHash<quint32, char32_t> drawnByGlyph;
        for (char32_t d : drawn) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&d, 1));
            // Glyph 0 stands for a missing character; kept, it would make all characters the font
            // lacks look alike.
            if (glyphs.size() == 1 && glyphs.first() != 0) drawnByGlyph.insert(glyphs.first(), d);
        }
        if (drawnByGlyph.isEmpty()) continue;
        const QList<quint32> glyphs = raw.glyphIndexesForString(plane);
        // The loop pairs character i with glyph i, which holds only while both lists are equally
        // long.
        if (glyphs.size() != plane.size()) continue;
        for (qsizetype i = 0; i < plane.size(); ++i) {
            const char32_t c = plane.at(i).unicode();
            // A drawn code point keeps its own reading, and an earlier family's answer is not
            // replaced by a later one.
            if (glyphs.at(i) == 0 || drawn.contains(c) || lookAlikes.contains(c)) continue;
            const auto twin = drawnByGlyph.constFind(glyphs.at(i));
            if (twin != drawnByGlyph.constEnd()) lookAlikes.insert(c, *twin);
        }
    }
    return lookAlikes;
}

// Returns an empty array when the file's structure is not understood, and the input itself when no
// map changes.
QByteArray withTextReadAs(const QByteArray& pdf, const std::function<char32_t(char32_t)>& readAs) {
    const auto file = readCrossReference(pdf);
    if (!file) return {};

    // The objects in the order they stand in the file, each up to the next or the cross-reference.
    QList<int> order;
    for (int n = 0; n < file->entries.size(); ++n)
        if (file->entries.at(n).used) order << n;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return file->entries.at(a).offset < file->entries.at(b).offset; });
    if (order.isEmpty()) return {};
    QHash<int, QByteArray> spans;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const qint64 from = file->entries.at(order.at(i)).offset;
        // Offsets mark only where objects start, so each one runs to the next start, and the last
        // to the table.
        const qint64 to = i + 1 < order.size() ? file->entries.at(order.at(i + 1)).offset : file->xrefAt;
        spans.insert(order.at(i), pdf.mid(from, to - from));
    }
    // An unknown number gives empty text, which the length lookup then refuses.
    const auto objectText = [&](int n) { return spans.value(n); };

    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    // A set, because several fonts may share one map.
    QSet<int> maps;
    for (const QByteArray& span : std::as_const(spans)) {
        // Fonts are plain dictionaries; a stream's binary data is not searched.
        const qsizetype streamAt = span.indexOf("stream");
        const QByteArray head = streamAt < 0 ? span : span.left(streamAt);
        if (!head.contains("/ToUnicode")) continue;
        for (auto it = toUnicode.globalMatch(QString::fromLatin1(head)); it.hasNext();)
            maps.insert(it.next().captured(1).toInt());
    }

    QHash<int, QByteArray> rewritten;
    for (int n : std::as_const(maps)) {
        // A font that points to an object not in use gives up the whole file, unlike a map that
        // cannot be read, which just stays as it is.
        if (!spans.contains(n)) return {};
        const auto object = rereadToUnicodeObject(n, spans.value(n), objectText, readAs);
        if (object) rewritten.insert(n, *object);
    }
    if (rewritten.isEmpty()) return pdf;

    // The header before the first object is copied too, so that object keeps its offset.
    QByteArray out = pdf.left(file->entries.at(order.first()).offset);
    QHash<int, qint64> offsets;
    for (int n : std::as_const(order)) {
        // The offset is the size of the output before the object is appended, so this must come
        // first.
        offsets.insert(n, out.size());
        out += rewritten.contains(n) ? rewritten.value(n) : spans.value(n);
    }
    const qint64 xrefAt = out.size();
    out += "xref\n0 " + QByteArray::number(file->entries.size()) + "\n";
    // The table runs by object number, whereas the objects above were written in file order.
    for (int n = 0; n < file->entries.size(); ++n) {
        const XrefEntry& e = file->entries.at(n);
        if (!e.used) {
            // Entries are 20 bytes each: 18 for offset, generation and letter with their blanks,
            // then a blank and a line feed.
            out += e.raw.left(18).leftJustified(18, ' ') + " \n";
            continue;
        }
        // Offset 1234 with generation 0 becomes "0000001234 00000 n" before the two closing bytes.
        out += QByteArray::number(offsets.value(n)).rightJustified(10, '0') + ' ' +
               QByteArray::number(e.generation).rightJustified(5, '0') + " n \n";
    }
    // The old trailer still fits, since object numbers and their count have not changed; only the
    // offset of the table is new.
    out += file->trailer + "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

// True only when a changed file has been put in place; false means a failure or simply nothing to
// change, and the old file remains in both cases.
bool mendPdfTextLayer(const QString& path, const QSet<char32_t>& drawn, const QStringList& families) {
    const QHash<char32_t, char32_t> lookAlikes = drawnLookAlikes(drawn, families);
    if (lookAlikes.isEmpty()) return false;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray pdf = in.readAll();
    // Closed before the replacement, as Windows may refuse to replace a file that is still open.
    in.close();
    // A code point without an entry reads as itself.
    const QByteArray mended = withTextReadAs(pdf, [&](char32_t c) { return lookAlikes.value(c, c); });
    if (mended.isEmpty() || mended == pdf) return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(mended);
    // The new content goes to a temporary file until here. A failed write makes commit return
    // false and leaves the original in place, so the write above needs no check of its own.
    return out.commit();
}

}  // namespace biz
