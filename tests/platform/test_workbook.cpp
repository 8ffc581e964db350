/*
 * The tests fill cells of .xlsx workbooks through platform::Workbook and then read the files back
 * without it, as raw package entries or as cells parsed by the support helpers. A workbook is
 * opened by path, takes setText and setNumber calls for its active sheet, and is written by
 * save(). Comparing snapshots from before and after shows that only the requested cells changed.
 * Refused input has to raise WorkbookError and leave the file's bytes alone.
 */
#include "platform/workbook.h"
#include "tests/support/workbook_files.h"

#include <QLocale>
#include <QTemporaryDir>
#include <map>
#include <gtest/gtest.h>

using testsupport::StoredCell;
using testsupport::StoredSheet;
using testsupport::storedCells;
using testsupport::workbookEntry;

namespace {

// A file that cannot be opened gives an empty array, so a missing file compares equal before and
// after a refused save.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The style of a column as the sheet's column list gives it.
QString columnStyle(const QByteArray& sheet, int column) {
    // One col element covers the columns from min to max, so column 8 is matched by an element
    // with min 7 and max 9 as well as by one of its own. The first match wins; no match, or a
    // match without a style, gives an empty string.
    QXmlStreamReader xml(sheet);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("col") &&
            xml.attributes().value(QStringLiteral("min")).toInt() <= column &&
            xml.attributes().value(QStringLiteral("max")).toInt() >= column)
            return xml.attributes().value(QStringLiteral("style")).toString();
    }
    return QString();
}

// Each entry of the package by name, with its compression method.
std::map<QString, int> packageEntries(const QString& path) {
    std::map<QString, int> entries;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive) return entries;
    for (zip_int64_t i = 0, n = zip_get_num_entries(archive, 0); i < n; ++i) {
        zip_stat_t st;
        // The sum encodes the method and the number of occurrences together: a deflated entry
        // (method 8) gives 801, and the same name twice gives 1602. Comparing two maps therefore
        // also reveals a duplicated entry.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0) entries[QString::fromUtf8(st.name)] += st.comp_method * 100 + 1;
    }
    // Closes the archive without writing anything, as this function only reads.
    zip_discard(archive);
    return entries;
}

TEST(Workbook, WritesValuesIntoTheActiveSheetKeepingStylesAndEverythingElse) {
    QTemporaryDir dir;
    for (int active : {0, 1}) {
        SCOPED_TRACE(active);
        const QString path = dir.filePath(QStringLiteral("模板%1.xlsx").arg(active));
        testsupport::makeTemplate(path, active);
        const QString part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(active + 1);
        // The sheet that is not active: 2 - 0 names sheet2 and 2 - 1 names sheet1.
        const QString other = QStringLiteral("xl/worksheets/sheet%1.xml").arg(2 - active);
        const StoredSheet before = storedCells(path, part);
        const QByteArray otherBefore = workbookEntry(path, other);
        const QByteArray stylesBefore = workbookEntry(path, QStringLiteral("xl/styles.xml"));
        const std::map<QString, int> entriesBefore = packageEntries(path);

        platform::Workbook book(path);
        EXPECT_EQ(book.sheetPart(), part);
        struct Write {
            int row;
            int column;
            bool text;
            double number;
            const char* value;
            const char* cell;
            StoredCell expected;  // the style as the template gives it
        };
        // Column 8 is H. The styles are looked up only when the first sheet is active; for the
        // second one the expected styles stay empty, and at() is not called, since it would throw
        // for a cell that sheet lacks.
        const QString money = active == 0 ? columnStyle(workbookEntry(path, part), 8) : QString();
        const QString headingStyle = active == 0 ? before.at(QStringLiteral("A1")).style : QString();
        const QString boxedStyle = active == 0 ? before.at(QStringLiteral("A6")).style : QString();
        // The rows come as 1, 6, 6, 6, 3, 100, 32, so the writer has to sort cells into place and
        // cannot rely on ascending calls.
        const Write writes[] = {
            // An existing cell: replaced, its style kept.
            {1, 1, true, 0, "成品<&>\"", "A1", {headingStyle, "inlineStr", "成品<&>\""}},
            {6, 1, false, 1.0312, "", "A6", {boxedStyle, "", "1.0312"}},
            // New cells before, between and after the cells of a row, in new rows before, between
            // and after the rows; column H takes its column's number format.
            {6, 8, false, 4.5, "", "H6", {money, "", "4.5"}},
            {6, 12, true, 0, "令包", "L6", {"", "inlineStr", "令包"}},
            {3, 2, false, -2, "", "B3", {"", "", "-2"}},
            {100, 21, true, 0, " 两端空格 ", "U100", {"", "inlineStr", " 两端空格 "}},
            {32, 8, false, 1234567.125, "", "H32", {money, "", "1234567.125"}},
        };
        for (const Write& w : writes) {
            if (w.text) book.setText(w.row, w.column, QString::fromUtf8(w.value));
            else book.setNumber(w.row, w.column, w.number);
        }
        // A later write of a cell replaces the earlier one.
        book.setNumber(3, 2, 99);
        // Ends on -2 because that is the value the table expects for B3; 99 must leave no trace.
        book.setNumber(3, 2, -2);
        book.save();

        StoredSheet after = storedCells(path, part);
        // An entry named "!" carries a message instead of a cell, so the test stops here and
        // prints it.
        ASSERT_FALSE(after.count(QStringLiteral("!"))) << after.at(QStringLiteral("!")).value.toStdString();
        StoredSheet untouched = before;
        for (const Write& w : writes) {
            const QString cell = QString::fromUtf8(w.cell);
            SCOPED_TRACE(w.cell);
            ASSERT_TRUE(after.count(cell));
            EXPECT_EQ(after.at(cell), w.expected);
            after.erase(cell);
            // Written cells are taken out of both maps, which leaves only cells nobody wrote. For
            // a cell that is new in the file this erase does nothing.
            untouched.erase(cell);
        }
        EXPECT_EQ(after, untouched);
        EXPECT_EQ(workbookEntry(path, other), otherBefore);
        EXPECT_EQ(workbookEntry(path, QStringLiteral("xl/styles.xml")), stylesBefore);
        // Only the first sheet has page settings, and they must still be there after saving.
        EXPECT_EQ(workbookEntry(path, part).contains("<pageSetup"), active == 0);
        // The same entries, each once, the sheet deflated as before.
        EXPECT_EQ(packageEntries(path), entriesBefore);
        // Pins the method to deflate itself; equality of the two maps alone would also hold if
        // both were stored uncompressed.
        EXPECT_EQ(entriesBefore.at(part), ZIP_CM_DEFLATE * 100 + 1);

        // The saved file opens again and takes further values.
        platform::Workbook again(path);
        again.setText(2, 2, QStringLiteral("再写"));
        again.save();
        EXPECT_EQ(storedCells(path, part).at(QStringLiteral("B2")).value, QStringLiteral("再写"));
        // A cell from the first save must outlive the second one.
        EXPECT_EQ(storedCells(path, part).at(QStringLiteral("U100")).value, QStringLiteral(" 两端空格 "));
    }
}

// Numbers are written in their shortest form, texts in UTF-8, each as Qt's own conversions write
// them, whichever way the writer takes for the value.
TEST(Workbook, WritesNumbersAndTextsAsQtWritesThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("数值.xlsx"));
    testsupport::makeTemplate(path);
    // The values cover fractions needing 17 digits (0.1 + 0.2), very large and very small
    // exponents, both zeros, and 4e18 - 512, the nearest double below 4e18.
    const double numbers[] = {7.5,     -2,     0.1 + 0.2, 1.0 / 3,    1e-7,   -1234.5e-10, 123456789012345.67,
                              999999999999999.9,   1e15,   1e21,      4e18 - 512, 1e300,  -0.0,        0,
                              1200,    1e8,    0.0001};
    // The second and third texts hold half a surrogate pair, which has no UTF-8 form of its own;
    // the last is a complete pair.
    const QString texts[] = {QStringLiteral("纸张 787"), QString::fromUtf16(u"半个\xD800符"), QString::fromUtf16(u"\xDC00"), QString::fromUtf16(u"😀")};
    platform::Workbook book(path);
    int row = 200;
    // The 17 numbers fill C200 to C216 and the texts follow from C217. The checks below restart at
    // 200 and count in the same order to name the same cells.
    for (double n : numbers) book.setNumber(row++, 3, n);
    for (const QString& t : texts) book.setText(row++, 3, t);
    book.save();

    const QByteArray sheet = workbookEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    row = 200;
    for (double n : numbers) {
        const QByteArray cell = "<c r=\"C" + QByteArray::number(row++) + "\"><v>" +
                                QByteArray::number(n, 'g', QLocale::FloatingPointShortest) + "</v></c>";
        EXPECT_TRUE(sheet.contains(cell)) << cell.constData();
    }
    for (const QString& t : texts) {
        const QByteArray cell = "<c r=\"C" + QByteArray::number(row++) + "\" t=\"inlineStr\"><is><t>" + t.toUtf8() + "</t></is></c>";
        // Printed as hex, because a failing text may not be readable in the output.
        EXPECT_TRUE(sheet.contains(cell)) << cell.toHex().constData();
    }
}

TEST(Workbook, RefusesWhatItCannotWriteAndLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("旧.xls"));
    {
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    }
    const QString text = dir.filePath(QStringLiteral("文本.xlsx"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
    }
    const QString readOnly = dir.filePath(QStringLiteral("只读.xlsx"));
    testsupport::makeTemplate(readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    struct Case {
        QString path;
        // False means the constructor itself must throw; true means the file may be opened and the
        // refusal comes from a later call.
        bool opens;
        const char* message;  // part of the message
    };
    const Case cases[] = {
        {xls, false, "旧格式（.xls）"},
        {text, false, "不是 .xlsx 工作簿"},
        {dir.filePath(QStringLiteral("没有.xlsx")), false, "无法打开工作簿"},
        {readOnly, true, "只读"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray bytes = fileBytes(c.path);
        try {
            platform::Workbook book(c.path);
            EXPECT_TRUE(c.opens);
            book.setNumber(1, 1, 5);
            book.save();
            // Reached only if neither the constructor, setNumber nor save threw.
            ADD_FAILURE() << "saved";
        } catch (const platform::WorkbookError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
        EXPECT_EQ(fileBytes(c.path), bytes);
    }
    // The three files are the .xls, the text file and the read-only workbook; the path that did
    // not exist must not have been created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);  // no temporary file left behind

    // The read-only workbook serves here because these checks need no save: each bad argument is
    // refused by setNumber at once.
    platform::Workbook book(readOnly);
    EXPECT_THROW(book.setNumber(0, 1, 1), platform::WorkbookError);
    // Columns count from 1 and end at 16384 (XFD), so 16385 is the first one refused.
    EXPECT_THROW(book.setNumber(1, 16385, 1), platform::WorkbookError);
    EXPECT_THROW(book.setNumber(1, 1, std::nan("")), platform::WorkbookError);
    // The row comes first. Column 28 is 26 + 2, which gives AB.
    EXPECT_EQ(platform::Workbook::cellName(36, 28), QStringLiteral("AB36"));
}

}  // namespace
