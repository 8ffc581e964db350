#include "queries/ui/sales_report_window.h"

#include "data/databases.h"
#include "queries/cumulative_sales_report.h"
#include "queries/queries_session.h"
#include "runtime/datetime.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace biz {

SalesReportWindow::SalesReportWindow(QueriesSession& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session) {
    setObjectName(QStringLiteral("frmDocument"));
    setWindowTitle(QStringLiteral("打印预览"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* strip = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("刷新"), this);
    Label1 = new QLabel(QStringLiteral("累计日期："), this);
    DTPicker1 = new QDateEdit(runtime::dateFromSerial(runtime::Date().toDate()), this);
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    strip->addWidget(Command1);
    strip->addWidget(Label1);
    strip->addWidget(DTPicker1);
    strip->addStretch(1);
    layout->addLayout(strip);
    txtText = new QTextEdit(this);
    txtText->setAcceptRichText(false);
    txtText->setLineWrapMode(QTextEdit::NoWrap);
    // The columns line up only where a Chinese or box-drawing character is as wide as two digits.
    txtText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(txtText, 1);
    resize(1000, 600);
    connect(Command1, &QPushButton::clicked, this, [this] {
        txtText->clear();
        runReport();
    });
}

void SalesReportWindow::runReport() {
    show();
    raise();
    activateWindow();
    txtText->setFocus();
    const double today = runtime::Date().toDate();
    const double start = runtime::serialFromDate(DTPicker1->date());
    BuildCumulativeSalesReport(*requireDatabase(QStringLiteral(".\\DataVOV.mdb")), ReadSalesReportConfig(), today, start,
                               [this](const QString& text) {
                                   txtText->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                               });
}

void ShowCumulativeSalesReport(QueriesSession& session) {
    static QPointer<SalesReportWindow> window;
    if (!window) window = new SalesReportWindow(session);
    window->runReport();
}

}  // namespace biz
