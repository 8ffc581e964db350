#include "queries/ui/sales_report_window.h"

#include "data/databases.h"
#include "printing/ui/text_report_window.h"
#include "queries/cumulative_sales_report.h"
#include "runtime/datetime.h"

#include <QPointer>

namespace biz {

namespace {

void writeReport(TextReportWindow& window) {
    window.bringToFront();
    dao::Database& db = *businessDatabase();
    BuildCumulativeSalesReport(db, ReadSalesReportConfig(db), runtime::Date().toDate(), runtime::serialFromDate(window.startDate()),
                               [&window](const QString& text) {
                                   window.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                               });
}

}  // namespace

void ShowCumulativeSalesReport(QueriesSession&) {
    static QPointer<TextReportWindow> window;
    if (!window) {
        window = new TextReportWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setStartDate(runtime::dateFromSerial(runtime::Date().toDate()));
        window->report = writeReport;
    }
    writeReport(*window);
}

}  // namespace biz
