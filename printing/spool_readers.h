#pragma once
// The spool's readers: the page list, one page replayed onto a canvas (the preview), a range of
// pages onto a paged device (the printer, a PDF file), and the print command of the print dialog
// with its question. Every reader reads the spool from its first line and changes nothing.

#include "printing/spool_canvas.h"

class QPagedPaintDevice;

namespace biz {

class PrintingSession;
struct SpoolState;

// Counts the closed pages of the spool (creating it empty when missing) and lists them in the
// preview's page list, page 1 selected. With none: "No pages to print!" and the preview closes.
void BuildPageIndex(PrintingSession& printing);
// The number of closed pages of the spool, without touching the page list.
int spoolPageCount(SpoolState& spool);

// What a print job tells the print dialog, and what it asks of it.
class PrintJobObserver {
public:
    virtual ~PrintJobObserver() = default;
    // The job begins: the cancel button's caption turns bold, the progress bar is empty.
    virtual void printStarted() = 0;
    // A page of the range has begun (UpdatePrintProgress).
    virtual void printProgress(int first, int last, int current) = 0;
    // The user has cancelled the job (PrintCancelled).
    virtual bool printCancelled() const = 0;
    // The job has ended, printed, cancelled or failed.
    virtual void printEnded() = 0;
};

// The share of the range begun when page `current` begins: 1/2 after page 2 of 2 to 3.
double printProgressShare(int first, int last, int current);

struct ReplayResult {
    int pagesDrawn = 0;      // pages of the range begun on the canvas
    bool cancelled = false;  // the observer's cancel was taken up
    bool failed = false;     // the canvas refused a page (printer error)
};

// Replays pages `first` to `last` of the spool onto the canvas, each in-range page begun with
// beginPage. Reading stops at the end of the last page of the range. With an observer, pending
// window events are processed at the start and as each page of the range begins, and a cancel
// ends the job at the next page boundary (the page in progress is completed).
ReplayResult replaySpool(PrintingSession& printing, SpoolCanvas& canvas, int first, int last,
                         PrintJobObserver* observer);

// Draws one page of the spool onto a preview surface; nothing for a page that is not there.
ReplayResult RenderPreviewPage(PrintingSession& printing, SpoolCanvas& surface, int page);

// Prints pages `first` to `last` on a paged device, one spool twip one printed twip from the
// paper's corner. No page in the range: nothing is printed at all. A device that refuses to begin
// or to end the job shows a message; the spool stays. A device writing the PDF file `pdfFile`
// leaves a file whose text reads back as printed.
ReplayResult RenderPagesToDevice(PrintingSession& printing, QPagedPaintDevice& device, int first, int last,
                                 PrintJobObserver* observer, const QString& pdfFile = QString());
// The same on the program's printer; with no printer to print on, a message and nothing else.
ReplayResult RenderPagesToPrinter(PrintingSession& printing, int first, int last, PrintJobObserver* observer);

// The print dialog's print command: asks "从页 \t<first>\n到页 \t<last>?" (or "页 <first>?" when
// the last page is smaller than the first, which then prints the first page alone) and prints
// the range on Yes. Returns true when it printed.
bool ConfirmAndPrintPages(PrintingSession& printing, int first, int last, PrintJobObserver* observer);

// Messages of the printer road.
QString noPrinterMessage();
QString printerErrorMessage();

}  // namespace biz
