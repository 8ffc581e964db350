#pragma once
// The page print driver and the print step of a posting. A printout is prepared into a print line
// buffer, laid out, and written page by page into a new spool; it is then left in the preview or
// sent to the printer after the user confirms the page range.
//
// The print routines report their own failures in a message box and return; they never end the
// program, and nothing they do reaches back into the document that was posted.

#include "documents/closing.h"
#include "printing/print_preparation.h"
#include "runtime/runtime_session.h"

#include <QString>

#include <functional>

namespace biz {

class DataSession;

// Where the pages of a printout go.
enum class PrintOutput {
    Preview,      // left in the preview window
    PrintAtOnce,  // to the printer, after the page range is confirmed; the preview stays closed
};

// Runs a print step; any error it raises is shown in a message ("打印出错：" and the error) and
// ends the step only (false).
bool reportingPrintFailures(const std::function<bool()>& step);

// The title of every page: the organisation of the settings row, or the configured text.
QString printPageTitle(const DataSession& data);
// "页码 - " followed by the number with its sign position: "页码 -  12".
QString printPageLabel(int page);

// Writes the buffer's lines into the spool as pages (the spool already started): page header,
// the lines in "宋体" at the buffer's size from 2 cm down, rules above table rows, the table's
// caption row repeated at the top of each later page, page footer. The buffer is empty afterwards.
void WritePrintPages(PrintingSession& printing, PrintLineBuffer& buffer, const QString& title);

// Prints one posted document (a document kind and its key) or, for the kind 查询, the current
// query result. The None kind, or a blank key of a document kind, prints nothing. True when the
// printout was written; false when nothing was printed or it failed (after a message).
bool PrintDocument(PrintingSession& printing, const TaskKind& kind, const QString& key, PrintOutput output);

// The printing of a closed (posted) document, as the closing of a task asks for it after reading
// the posted kind's own print switch: through the spool to the printer or the preview, or as a
// receipt. Failures are reported in a message; nothing reaches back into the posting.
class SpoolDocumentPrinter : public DocumentPrinter {
public:
    explicit SpoolDocumentPrinter(PrintingSession& printing) : printing_(printing) {}
    void printDocument(const TaskKind& kind, const QString& key, bool toPrinter) override;
    void printReceipt(const TaskKind& kind, const QString& key) override;

private:
    PrintingSession& printing_;
};
// The session's own printer, which the application hands to its closing.
SpoolDocumentPrinter& spoolDocumentPrinter(PrintingSession& printing);

}  // namespace biz
