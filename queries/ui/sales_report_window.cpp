#include "queries/ui/sales_report_window.h"

#include "data/databases.h"
#include "printing/ui/text_report_window.h"
#include "queries/cumulative_sales_report.h"
#include "runtime/datetime.h"

#include <QDateEdit>
#include <QPointer>
#include <QTextEdit>

namespace biz {

namespace {

void writeReport(TextReportWindow& window) {
    window.show();
    window.raise();
    window.activateWindow();
    window.txtText->setFocus();
    dao::Database& db = *businessDatabase();
    BuildCumulativeSalesReport(db, ReadSalesReportConfig(db), runtime::Date().toDate(), runtime::serialFromDate(window.DTPicker1->date()),
                               [&window](const QString& text) {
                                   window.txtText->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                               });
}

}  // namespace

void ShowCumulativeSalesReport(QueriesSession&) {
    static QPointer<TextReportWindow> window;
    if (!window) {
        window = new TextReportWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->DTPicker1->setDate(runtime::dateFromSerial(runtime::Date().toDate()));
        window->report = writeReport;
    }
    writeReport(*window);
}

}  // namespace biz
