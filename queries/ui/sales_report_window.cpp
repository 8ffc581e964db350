/*
 * Shows the cumulative sales report in a single reusable text window, built from the business
 * database, the sales report settings, today's date and the window's start date. The window holds
 * a callback that writes the report again through the same path as the first showing.
 */
#include "queries/ui/sales_report_window.h"

#include "dao/dao.h"
#include "printing/ui/text_report_window.h"
#include "queries/cumulative_sales_report.h"
#include "queries/queries_session.h"
#include "runtime/datetime.h"

#include <QPointer>

namespace biz {

namespace {

void writeReport(const DataSession& data, TextReportWindow& window) {
    window.bringToFront();
    const dao::DatabasePtr business = data.businessDatabase();
    BuildCumulativeSalesReport(*business, ReadSalesReportConfig(data), runtime::Date().toDate(),
                               runtime::serialFromDate(window.startDate()), [&window](const QString& text) {
                                   window.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                               });
}

}  // namespace

// The callback keeps a reference to the session's data, so that data must outlive the window or be
// replaced by a later call.
void ShowCumulativeSalesReport(QueriesSession& session) {
    // Closing deletes the window and QPointer then turns null, so the next call makes a new one.
    static QPointer<TextReportWindow> window;
    if (!window) {
        window = new TextReportWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setStartDate(runtime::dateFromSerial(runtime::Date().toDate()));
    }
    // The one window writes the report of the session that shows it last.
    window->report = [&data = session.data()](TextReportWindow& shown) { writeReport(data, shown); };
    writeReport(session.data(), *window);
}

}  // namespace biz
