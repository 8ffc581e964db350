/*
 * Composes a print job as a text file of records, a token followed by its values. The writers
 * convert centimetres to twips and pass whole records to appendToSpool, which compares the file's
 * length with the count kept in SpoolState before adding to it. A failed write marks the spool
 * broken, deletes it and throws; from then on writers throw until TempInit starts a new one.
 * WriteSpoolJob wraps this sequence for a whole job, and PrintFooter rebuilds the page list as
 * each page closes.
 */
#include "printing/spool.h"

#include "platform/platform.h"
#include "printing/preview_pages.h"
#include "printing/printing_session.h"
#include "printing/spool_fonts.h"
#include "printing/spool_format.h"
#include "printing/spool_readers.h"
#include "printing/spool_state.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QSet>

#include <cmath>
#include <memory>

namespace biz {

namespace {

// TempInit deletes by this prefix and the .TMP ending, so a side file named otherwise would
// outlive its job.
const QString kSideFilePrefix = QStringLiteral("_$$_");

// Does not return. path is the file that failed, which may be a picture and not the spool itself.
[[noreturn]] void spoolFailed(PrintingSession& printing, const QString& path) {
    SpoolState& e = printing.spoolState();
    e.broken = true;
    // Raised here, in TempInit and in resetSpoolEngine, the points where earlier spool content
    // stops being valid.
    ++e.generation;
    // What was written is incomplete; gone, it cannot be mistaken for a printout.
    const QString spool = e.filePath();
    if (!spool.isEmpty()) QFile::remove(spool);
    // Nor are the pages closed before the failure listed any longer.
    printing.previewPages().setPageCount(0);
    throw SpoolWriteError(path);
}

void appendToSpool(PrintingSession& printing, const QStringList& lines) {
    SpoolState& e = printing.spoolState();
    const QString path = e.filePath();
    // Thrown directly: a broken spool has already been removed and its page list emptied by the
    // failure that broke it.
    if (e.broken || path.isEmpty()) throw SpoolWriteError(path);
    const QByteArray bytes = spoolLines(lines);
    // The file is opened and closed for each record. Its size must equal bytesWritten beforehand,
    // so a spool shortened or extended by something else counts as a failure; flush brings out a
    // full disk now and not at some later record.
    QFile file(path);
    // ExistingOnly: a spool deleted behind our back is a failure, not a fresh start mid-job.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly) ||
        file.size() != e.bytesWritten || file.write(bytes) != bytes.size() || !file.flush())
        spoolFailed(printing, path);
    file.close();
    // Closing can fail too, so the error is read after it and bytesWritten grows only once the
    // record is complete.
    if (file.error() != QFileDevice::NoError) spoolFailed(printing, path);
    e.bytesWritten += bytes.size();
}

bool isSpoolFileName(const QString& name) {
    return name.startsWith(kSideFilePrefix) && name.endsWith(QLatin1String(".TMP"), Qt::CaseInsensitive);
}

// The records of one text, all six whatever the font before.
QStringList textRecords(float xTwips, float y, const QString& text, const QString& fontName, int size,
                        int bold, SpoolOp token) {
    // x arrives in twips because PrintInCen computes it there, while y is still in centimetres: y
    // = 2 is written as 1134. The text token comes last, after the font and position it relies on.
    return {spoolTokenText(SpoolOp::FontName), fontName,
            spoolTokenText(SpoolOp::FontSize), QString::number(size),
            spoolTokenText(SpoolOp::FontBold), QString::number(bold),
            spoolTokenText(SpoolOp::Y),        spoolNumber(twipsOfCm(y)),
            spoolTokenText(SpoolOp::X),        spoolNumber(xTwips),
            spoolTokenText(token),             text};
}

// The callers compare and subtract the result as twips.
double measured(TextMeasure& measure, const QString& text, const QString& fontName, int size, int bold) {
    return measure.width(fontName, size, bold != 0, text);
}

}  // namespace

// Being a RuntimeError with number 75, it also reaches handlers that catch runtime errors in
// general. The message does not name the file; path() does.
SpoolWriteError::SpoolWriteError(const QString& path)
    : runtime::RuntimeError(75, QStringLiteral("Path/File access error")), path_(path) {}

QString SpoolFolder(SpoolState& spool) { return spool.folder(); }

QString spoolFilePath(SpoolState& spool) { return spool.filePath(); }

bool spoolIsBroken(const SpoolState& spool) { return spool.broken; }

void resetSpoolEngine(PrintingSession& printing) {
    SpoolState& e = printing.spoolState();
    e.folderOverride.clear();
    e.pictureNumbersUsed.clear();
    e.broken = false;
    e.inTempInit = false;
    e.bytesWritten = 0;
    ++e.generation;
    printing.previewPages().reset();
}

void TempInit(PrintingSession& printing) {
    SpoolState& e = printing.spoolState();
    // Closing the preview starts an empty spool, and this closes the preview: the nested run
    // would only do again what this one does.
    if (e.inTempInit) return;
    // Cleared on every way out, a throw included, so that WriteSpoolJob can call TempInit again
    // after a failure.
    QScopedValueRollback<bool> guard(e.inTempInit, true);

    ++e.generation;
    const QString folder = e.folder();
    if (folder.isEmpty()) spoolFailed(printing, QString());
    // A folder removed behind the program's back is made again: the new spool starts afresh.
    QDir().mkpath(folder);
    QDir dir(folder);
    // Hidden and system files are listed as well, so leftovers with those attributes are found. A
    // file that cannot be removed is passed over; the spool itself is truncated below in any case.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (isSpoolFileName(name)) dir.remove(name);
    e.pictureNames.seed(QRandomGenerator::global()->generate());
    // The picture files of the last job were just deleted, so their numbers are free again.
    e.pictureNumbersUsed.clear();

    // Cleared before the open, because a failure there goes through spoolFailed, which sets it
    // again.
    e.broken = false;
    e.bytesWritten = 0;
    // The empty file must exist now: appendToSpool opens existing files only.
    QFile spool(folder + kSpoolFileName);
    if (!spool.open(QIODevice::WriteOnly | QIODevice::Truncate)) spoolFailed(printing, spool.fileName());
    spool.close();

    // Comes after the new spool is in place, so a TempInit set off by the closing can return at
    // once and still leave a valid empty spool. The page list is reset last, whatever the closing
    // did to it.
    printing.closePrintPreview();
    printing.previewPages().reset();
}

QString spoolWriteFailedMessage() {
    return QStringLiteral("打印内容无法写入临时文件（文件夹不可写或磁盘已满），本次打印没有完成。");
}

bool WriteSpoolJob(PrintingSession& printing, const std::function<void()>& writePages) {
    try {
        TempInit(printing);
        writePages();
        return true;
    } catch (const SpoolWriteError&) {
        // The pages written so far are not the printout the user asked for.
        platform::MsgBox(spoolWriteFailedMessage(), platform::vbExclamation + platform::vbOKOnly,
                         QStringLiteral("打印"));
        // Needed because the failed write left the spool broken and deleted. If this run fails
        // too, spoolFailed has marked it broken once more.
        try {
            TempInit(printing);
        } catch (const SpoolWriteError&) {
            // The folder still refuses: the spool stays broken, so nothing of it is shown.
            printing.closePrintPreview();
        }
        return false;
    }
}

void SpoolWriteLine(PrintingSession& printing, const QString& text) { appendToSpool(printing, {text}); }

void PrintHeader(PrintingSession& printing, const QString& leftText, const QString& rightText) {
    SpoolWriteLine(printing, spoolTokenText(SpoolOp::StartPage));
    PrintBox(printing, 2, 0.9f, 18, 0.91f);
    PrintInLef(printing, 2, 0.55f, leftText, QStringLiteral("Arial"), 8, 0);
    PrintInRig(printing, 18, 0.55f, rightText, QStringLiteral("Arial"), 8, 0);
}

// The end token has to be in the file before BuildPageIndex runs, so that the index can count this
// page as closed.
void PrintFooter(PrintingSession& printing, const QString& leftText, const QString& rightText) {
    PrintBox(printing, 2, 26.0f, 18, 26.01f);
    PrintInLef(printing, 2, 26.1f, leftText, QStringLiteral("Arial"), 8, 0);
    PrintInRig(printing, 18, 26.1f, rightText, QStringLiteral("Arial"), 8, 0);
    SpoolWriteLine(printing, spoolTokenText(SpoolOp::EndPage));
    BuildPageIndex(printing);
}

void PrintInLef(PrintingSession& printing, float x, float y, const QString& text, const QString& fontName, int size,
                int bold) {
    appendToSpool(printing, textRecords(twipsOfCm(x), y, text, fontName, size, bold, SpoolOp::TextLeft));
}

// No measuring here: x is written as the right edge and the TextRight token tells the reader to
// align to it.
void PrintInRig(PrintingSession& printing, float x, float y, const QString& text, const QString& fontName, int size,
                int bold) {
    appendToSpool(printing, textRecords(twipsOfCm(x), y, text, fontName, size, bold, SpoolOp::TextRight));
}

void PrintInCen(PrintingSession& printing, float x, float y, const QString& text, const QString& fontName, int size,
                int bold) {
    const double width = measured(printing.textMeasure(), text, fontName, size, bold);
    // The record holds the left edge, not the centre. For x = 10 cm, 5670 twips, and a width of
    // 1001 the half is floored to 500 and left is 5170.
    const float left = twipsOfCm(x) - float(std::floor(width / 2));
    if (left < 0) {
        platform::MsgBox(QStringLiteral("Error in coords!!!!"), platform::vbCritical + platform::vbOKOnly,
                         QStringLiteral("PrintInCen"));
        return;
    }
    appendToSpool(printing, textRecords(left, y, text, fontName, size, bold, SpoolOp::TextCentre));
}

// Wraps greedily. If "aa bb" fits but "aa bb cc" does not, "aa bb" is written at y and "cc" at y +
// 0.4. A text exactly as wide as the block still counts as fitting, both here and in the loop.
void PrintJust(PrintingSession& printing, float x, float y, const QString& text, const QString& fontName, int size,
               int bold, float width) {
    TextMeasure& measure = printing.textMeasure();
    const double block = double(twipsOfCm(width));
    if (block >= measured(measure, text, fontName, size, bold)) {
        PrintInLef(printing, x, y, text, fontName, size, bold);
        return;
    }
    // Every blank ends a word, so runs of blanks give empty words and stay inside a line.
    const QStringList words = text.split(QLatin1Char(' '));
    QString line;
    int lineNumber = 0;
    // Each word is added first and measured after; when the line has become too wide, the state
    // before the word is written and the word opens the next line.
    for (const QString& word : words) {
        const QString before = line;
        line = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (measured(measure, line, fontName, size, bold) > block) {
            PrintInLef(printing, x, float(double(y) + lineNumber * 0.4), before, fontName, size, bold);
            line = word;
            ++lineNumber;
        }
    }
    // The loop writes a line only when the next word overflows it, so the last one is still
    // pending here.
    PrintInLef(printing, x, float(double(y) + lineNumber * 0.4), line, fontName, size, bold);
}

// Takes two opposite corners, unlike PrintImg, which takes a corner and a size. Fill 1 leaves the
// inside unpainted.
void PrintBox(PrintingSession& printing, float x1, float y1, float x2, float y2) {
    appendToSpool(printing, {spoolTokenText(SpoolOp::Fill), QStringLiteral("1"),
                   spoolTokenText(SpoolOp::Color), QStringLiteral("0"),
                   spoolTokenText(SpoolOp::Line),
                   spoolNumber(twipsOfCm(x1)), spoolNumber(twipsOfCm(y1)),
                   spoolNumber(twipsOfCm(x2)), spoolNumber(twipsOfCm(y2)),
                   QString(), QStringLiteral("B")});
}

void PrintImg(PrintingSession& printing, const QImage& picture, float x, float y, float width, float height) {
    SpoolState& e = printing.spoolState();
    // Checked before the picture is saved, so a broken spool gains no stray picture file. It
    // throws even for a null picture.
    if (e.broken) throw SpoolWriteError(e.filePath());
    if (picture.isNull()) return;
    // Names are drawn at random as before, but never twice in one job.
    int number = 0;
    do {
        // The upper bound is exclusive, so numbers run from 100000 to 999999 and always have six
        // digits.
        number = int(e.pictureNames.bounded(100000, 1000000));
    } while (e.pictureNumbersUsed.contains(number));
    e.pictureNumbersUsed.insert(number);
    // The record stores this path and not the image, so the file must stay until the spool has
    // been read; the next TempInit removes it.
    const QString path = e.folder() + kSideFilePrefix + QString::number(number) + QStringLiteral(".tmp");
    // The picture first: a record naming a file that was never written would be a lie.
    if (!picture.save(path, "PNG")) spoolFailed(printing, path);
    appendToSpool(printing, {spoolTokenText(SpoolOp::Image), path,
                   spoolNumber(twipsOfCm(x)), spoolNumber(twipsOfCm(y)),
                   spoolNumber(twipsOfCm(width)), spoolNumber(twipsOfCm(height))});
}

}  // namespace biz
