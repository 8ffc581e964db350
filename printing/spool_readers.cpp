/*
 * Reads the spool file in two ways: counting its closed pages and replaying a range of them onto a
 * canvas. The count goes on from where the last one stopped, with offset, parser and counters kept
 * in the SpoolState, while a replay starts at byte 0 with a parser and drawing state of its own.
 * Preview and printing both go through replaySpool, which picks the pages and hands their other
 * records to draw. The printing calls wrap it from the outside in: the question, the choice of
 * printer, then the device's canvas, its finish and the error message.
 */
#include "printing/spool_readers.h"

#include "platform/platform.h"
#include "printing/preview_pages.h"
#include "printing/printing_session.h"
#include "printing/spool_state.h"
#include "printing/spool_fonts.h"
#include "printing/spool_format.h"

#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>

#include <cmath>

namespace biz {

namespace {

struct ReplayState {
    double x = 0;
    double y = 0;
    QString fontName;
    double fontSize = 8;
    bool bold = false;
    int fillStyle = 1;
    int fillColor = 0;
};

// The corners may come in any order: (500, 300) and (100, 100) give a box at (100, 100), 400 wide
// and 200 high.
QRectF boxOf(float x1, float y1, float x2, float y2) {
    return QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
}

// The record's effect on the canvas.
void draw(const SpoolRecord& r, ReplayState& st, SpoolCanvas& canvas, TextMeasure& measure) {
    const QStringList& v = r.values;
    switch (r.op) {
    case SpoolOp::StartPage:
    case SpoolOp::EndPage: break;
    case SpoolOp::FontName:
        st.fontName = v[0];
        canvas.setFont(st.fontName, st.fontSize, st.bold);
        break;
    case SpoolOp::FontSize:
        st.fontSize = ParseSpoolNumber(v[0]);
        canvas.setFont(st.fontName, st.fontSize, st.bold);
        break;
    case SpoolOp::FontBold:
        st.bold = v[0] != QLatin1String("0");
        canvas.setFont(st.fontName, st.fontSize, st.bold);
        break;
    case SpoolOp::Y: st.y = ParseSpoolNumber(v[0]); break;
    case SpoolOp::X: st.x = ParseSpoolNumber(v[0]); break;
    case SpoolOp::TextLeft:
    case SpoolOp::TextCentre: canvas.drawText(QPointF(st.x, st.y), v[0]); break;
    case SpoolOp::TextRight:
        // The x moved here stays moved: with x at 5000 and a text 1200 wide, the text starts at
        // 3800, and so does a following "#txt_l" that has no "#x" before it.
        st.x -= measure.width(st.fontName, st.fontSize, st.bold, v[0]);
        canvas.drawText(QPointF(st.x, st.y), v[0]);
        break;
    case SpoolOp::Fill: st.fillStyle = parseSpoolWholeNumber(v[0]); break;
    case SpoolOp::Color: st.fillColor = parseSpoolWholeNumber(v[0]); break;
    case SpoolOp::Line: {
        const float x1 = ParseSpoolNumber(v[0]), y1 = ParseSpoolNumber(v[1]);
        const float x2 = ParseSpoolNumber(v[2]), y2 = ParseSpoolNumber(v[3]);
        // The colour is asked first, so a record with both colour and style goes to fillBox. Of
        // the style only whether it is empty counts; the box takes its fill from the page's last
        // "#fill" and "#color".
        if (!v[4].isEmpty())
            canvas.fillBox(boxOf(x1, y1, x2, y2), int(std::nearbyint(ParseSpoolNumber(v[4]))));
        else if (!v[5].isEmpty())
            canvas.drawBox(boxOf(x1, y1, x2, y2), st.fillStyle, st.fillColor);
        else
            canvas.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        break;
    }
    case SpoolOp::Image: {
        // A picture file that is gone draws nothing.
        const QFileInfo file(v[0]);
        if (file.exists() && file.isFile())
            canvas.drawPicture(v[0], QRectF(ParseSpoolNumber(v[1]), ParseSpoolNumber(v[2]),
                                            ParseSpoolNumber(v[3]), ParseSpoolNumber(v[4])));
        break;
    }
    }
}

// Ends the observer's job however the printing ends.
class JobScope {
public:
    explicit JobScope(PrintJobObserver* o) : observer_(o) {
        if (observer_) observer_->printStarted();
    }
    ~JobScope() {
        if (observer_) observer_->printEnded();
    }
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

private:
    PrintJobObserver* observer_;
};

}  // namespace

// Reads only what was added since the last call. A page counts once its "#endpage" is read: with
// three pages begun and the third still open, started is 3 and the result is 2.
int spoolPageCount(SpoolState& spool) {
    const QString path = spool.filePath();
    if (path.isEmpty() || spool.broken) return 0;
    if (!QFile::exists(path)) {
        QFile create(path);
        if (create.open(QIODevice::WriteOnly)) create.close();
    }
    SpoolState::PageIndex& cache = spool.pageIndex;
    const qint64 size = QFileInfo(path).size();
    // Another path, a new generation or a file shorter than the part already read makes the kept
    // counters worthless. The whole index is replaced, parser included, as a parser halfway
    // through a record would take the new file's first lines for values.
    if (cache.path != path || cache.generation != spool.generation || size < cache.offset) {
        cache = SpoolState::PageIndex();
        cache.path = path;
        cache.generation = spool.generation;
    }
    const qint64 end = readSpoolRecords(path, cache.offset, cache.parser, [&](const SpoolRecord& r) {
        if (r.op == SpoolOp::StartPage) ++cache.started;
        else if (r.op == SpoolOp::EndPage) cache.pages = cache.started;
        return true;
    });
    if (end >= 0) cache.offset = end;
    return cache.pages;
}

void BuildPageIndex(PrintingSession& printing) {
    const int pages = spoolPageCount(printing.spoolState());
    printing.previewPages().setPageCount(pages);
    if (pages == 0) {
        platform::MsgBox(QStringLiteral("No pages to print!"), platform::vbInformation,
                         QStringLiteral("Preview non available"));
        printing.closePrintPreview();
    }
}

double printProgressShare(int first, int last, int current) {
    // An empty range counts as done; with last just below first the division would be by zero.
    if (last < first) return 1.0;
    return double(current - first + 1) / double(last - first + 1);
}

ReplayResult replaySpool(PrintingSession& printing, SpoolCanvas& canvas, int first, int last,
                         PrintJobObserver* observer) {
    ReplayResult result;
    SpoolState& spool = printing.spoolState();
    const QString path = spool.filePath();
    if (path.isEmpty() || spool.broken) return result;
    TextMeasure& measure = printing.textMeasure();
    ReplayState state;
    int counter = 0;
    bool inRange = false;
    SpoolParser parser;
    readSpoolRecords(path, 0, parser, [&](const SpoolRecord& r) {
        switch (r.op) {
        case SpoolOp::StartPage:
            if (observer && observer->printCancelled()) {
                result.cancelled = true;
                return false;
            }
            ++counter;
            // The end of page `last` normally stops the reading already; this catches a range that
            // ends before page 1, or a last page without its "#endpage".
            if (counter > last) return false;
            inRange = counter >= first;
            if (inRange) {
                if (!canvas.beginPage()) {
                    result.failed = true;
                    return false;
                }
                // Each page starts from the same state, so a page prints as it previews alone.
                state = ReplayState();
                // The canvas keeps a font of its own, so the reset has to be passed on to it, or
                // the page would begin in the font the previous one ended with.
                canvas.setFont(state.fontName, state.fontSize, state.bold);
                ++result.pagesDrawn;
                if (observer) {
                    observer->printProgress(first, last, counter);
                    // The dialog's cancel button gets its chance here.
                    platform::DoEvents();
                }
            }
            return true;
        case SpoolOp::EndPage:
            if (observer && observer->printCancelled()) {
                result.cancelled = true;
                return false;
            }
            inRange = false;
            return counter < last;
        default:
            // Records of skipped pages, and those between pages, change nothing, not even the font
            // or the position.
            if (inRange) draw(r, state, canvas, measure);
            return true;
        }
    });
    return result;
}

ReplayResult RenderPreviewPage(PrintingSession& printing, SpoolCanvas& surface, int page) {
    if (page < 1) return ReplayResult();
    return replaySpool(printing, surface, page, page, nullptr);
}

QString noPrinterMessage() {
    return QStringLiteral("没有可以使用的打印机，请用“打印选项”选择打印机或打印到文件。");
}

QString printerErrorMessage() { return QStringLiteral("打印机出错，打印没有完成。"); }

ReplayResult RenderPagesToDevice(PrintingSession& printing, QPagedPaintDevice& device, int first, int last,
                                 PrintJobObserver* observer, const QString& pdfFile) {
    // Declared before the canvas and so destroyed after it: printEnded comes once the error
    // message is closed and the canvas is gone.
    JobScope job(observer);
    platform::DoEvents();
    PagedDeviceCanvas canvas(&device, pdfFile);
    ReplayResult result = replaySpool(printing, canvas, first, last, observer);
    // Called after a cancelled or failed replay too, as the pages drawn so far belong to a job
    // that still has to be ended.
    if (!canvas.finish()) result.failed = true;
    if (result.failed)
        platform::MsgBox(printerErrorMessage(), platform::vbExclamation + platform::vbOKOnly, QStringLiteral("打印"));
    return result;
}

ReplayResult RenderPagesToPrinter(PrintingSession& printing, int first, int last, PrintJobObserver* observer) {
    QPagedPaintDevice* printer = platform::PagePrinter();
    if (!printer) {
        platform::MsgBox(noPrinterMessage(), platform::vbExclamation + platform::vbOKOnly, QStringLiteral("打印"));
        ReplayResult none;
        none.failed = true;
        return none;
    }
    return RenderPagesToDevice(printing, *printer, first, last, observer, platform::PagePrinterFile());
}

bool ConfirmAndPrintPages(PrintingSession& printing, int first, int last, PrintJobObserver* observer) {
    QString question;
    if (last < first) {
        last = first;
        question = QStringLiteral("页 ") + QString::number(first) + QLatin1Char('?');
    } else {
        question = QStringLiteral("从页 \t") + QString::number(first) + QStringLiteral("\n到页 \t") +
                   QString::number(last) + QLatin1Char('?');
    }
    if (platform::MsgBox(question, platform::vbYesNo + platform::vbQuestion, QStringLiteral("打印")) !=
        platform::vbYes)
        return false;
    // The job's result is not passed on: printer errors have been shown by the calls below, and
    // true stands for the answer Yes.
    RenderPagesToPrinter(printing, first, last, observer);
    return true;
}

}  // namespace biz
