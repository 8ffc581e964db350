#pragma once
// Workbook files for the tests of the workbook layer and the reports that write into one: a
// template as a user keeps it, made with libxlsxwriter (headings, bold, borders, number formats,
// print settings, a second sheet), and the reading back of a saved file with libzip and Qt's XML
// reader. Link PkgConfig::XLSXWRITER to use it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <ostream>
#include <xlsxwriter.h>
#include <zip.h>

namespace testsupport {

// One cell of a sheet as stored: its style index, type and value text (an inline string's text).
struct StoredCell {
    QString style;
    QString type;
    QString value;
    bool operator==(const StoredCell&) const = default;
};
inline void PrintTo(const StoredCell& c, std::ostream* os) {
    *os << '{' << c.style.toStdString() << ',' << c.type.toStdString() << ',' << c.value.toStdString() << '}';
}
using StoredSheet = std::map<QString, StoredCell>;  // "A1" -> cell

// The entry of a package as stored; empty when it has none.
inline QByteArray workbookEntry(const QString& path, const QString& name) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive) return QByteArray();
    QByteArray data;
    if (zip_file_t* file = zip_fopen(archive, name.toUtf8().constData(), 0)) {
        char chunk[65536];
        for (zip_int64_t n; (n = zip_fread(file, chunk, sizeof chunk)) > 0;) data.append(chunk, qsizetype(n));
        zip_fclose(file);
    }
    zip_discard(archive);
    return data;
}

// Every cell of a worksheet part; a sheet that is no well-formed XML gives a cell "!" with the
// parser's message.
inline StoredSheet storedCells(const QString& path, const QString& part = QStringLiteral("xl/worksheets/sheet1.xml")) {
    StoredSheet cells;
    QXmlStreamReader xml(workbookEntry(path, part));
    QString at;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("c")) {
            at = xml.attributes().value(QStringLiteral("r")).toString();
            cells[at] = StoredCell{xml.attributes().value(QStringLiteral("s")).toString(),
                                   xml.attributes().value(QStringLiteral("t")).toString(), QString()};
        } else if (xml.isStartElement() && (xml.name() == QStringLiteral("v") || xml.name() == QStringLiteral("t"))) {
            cells[at].value += xml.readElementText();
        }
    }
    if (xml.hasError()) cells[QStringLiteral("!")] = StoredCell{{}, {}, xml.errorString()};
    return cells;
}

// The template: on the first sheet "报表" a bold bordered heading in A1 and B1 (shared strings),
// column H formatted "0.00", a bordered old value in A6 and a number in K6, bold row 40, landscape
// print settings; a second sheet "说明" with one note. The sheet `active` (0 or 1) is active.
inline void makeTemplate(const QString& path, int active = 0) {
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "报表");
    lxw_worksheet* note = workbook_add_worksheet(book, "说明");
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    format_set_border(heading, LXW_BORDER_THIN);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "0.00");
    lxw_format* boxed = workbook_add_format(book);
    format_set_border(boxed, LXW_BORDER_MEDIUM);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_write_string(sheet, 0, 0, "纸张库存报价单", heading);
    worksheet_write_string(sheet, 0, 1, "品名", heading);
    worksheet_set_column(sheet, 7, 7, 12, money);
    worksheet_write_string(sheet, 5, 0, "旧", boxed);
    worksheet_write_number(sheet, 5, 10, 7, nullptr);
    worksheet_set_row(sheet, 39, 20, bold);
    worksheet_set_landscape(sheet);
    worksheet_print_area(sheet, 0, 0, 40, 20);
    worksheet_write_string(note, 0, 0, "这一页不动", nullptr);
    if (active == 1) worksheet_activate(note);
    workbook_close(book);
}

}  // namespace testsupport
