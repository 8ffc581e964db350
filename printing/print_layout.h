#pragma once
// The table layout of a page printout: the header block and the table appended to the print line
// buffer, in one font size chosen so that the table fits across the page. The layout measures in
// the print typeface ("宋体") at the buffer's size with the spool's own text measure, so the blanks
// it pads with line the columns up as printed.

#include "printing/print_preparation.h"

#include <QList>

namespace runtime {
class Variant;
}

namespace biz {

// The smallest size the layout shrinks a wide table to; a table still too wide at it prints
// at it anyway, running past the right margin.
inline constexpr int kSmallestPrintSize = 5;

// A cell's text in a data row: empty for Null, a text trimmed, a date "yyyy-mm-dd" (or "h:m:s" in
// a column whose dictionary caption holds "时间"), anything else "0.0000".
QString printCellText(const runtime::Variant& value, bool timeColumn);

// Appends the header block and the table of `sources` to the buffer and sets its size. A blank
// line SQL appends nothing and keeps the size; a line SQL without rows sets the size to 9 and
// appends nothing. Database errors (a statement that cannot be opened, a header field the
// display pane's result lacks) pass to the caller.
void LayoutPrintTable(PrintingSession& printing, const PrintSources& sources, PrintLineBuffer& buffer);

}  // namespace biz
