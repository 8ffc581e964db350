// The cumulative daily sales report as the program opens it from the special-reports menu: in the
// text report window, with its menus, over a new shop's data and the settings shipped with the
// program.

#include "app/session.h"
#include "app/ui/functions_not_built.h"
#include "printing/ui/text_report_window.h"
#include "queries/cumulative_sales_report.h"
#include "queries/query_catalogue.h"
#include "queries/query_run.h"
#include "runtime/datetime.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/support/next_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <cmath>

using runtime::Variant;

namespace {

class SalesReportWindowTest : public DatabaseTest {
protected:
    void TearDown() override {
        if (window) delete window.data();
        DatabaseTest::TearDown();
    }

    // The report chosen in the special-reports menu, through the neighbours the program hands
    // over; the window it shows.
    biz::TextReportWindow* choose() {
        biz::setFunctionsNotBuilt(testsupport::session());
        biz::RunQueryMenuItem(testsupport::session().queries(), biz::MenuAction::CumulativeSalesReport, QStringLiteral("累计销售日报表"));
        window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* report = qobject_cast<biz::TextReportWindow*>(w); report && report->isVisible()) window = report;
        return window;
    }

    static QStringList captions(const QList<QAction*>& actions) {
        QStringList texts;
        for (const QAction* a : actions) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }

    // What a new shop sets up: a class with two subclasses, a trader, boxes of 12, and a sale of
    // two boxes at 50 today.
    Variant sellTwoBoxesToday() {
        data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index], Index_ID) Values ('食品', '01', 0)"));
        data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index], Index_ID) Values ('饮料', '001', 1)"));
        data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index], Index_ID) Values ('糖果', '002', 1)"));
        data(QStringLiteral("Insert Into Ke4Shang1 (T24, T31, T25) Values ('K1', '远方', '北京市海淀区')"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5, T17, T99) Values ('0100100001', '箱', 12)"));
        const Variant today = Variant::date(std::floor(runtime::Date().toDate()));
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111, T49, T24, T31) Values ('PFD00000001', ?, 'K1', '远方')"), {today});
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T17, T51, T61) Values ('PFD00000001', '0100100001', '箱', 2, 50)"));
        return today;
    }

    QPointer<biz::TextReportWindow> window;
};

TEST_F(SalesReportWindowTest, ANewShopsReportShowsItsSalesInTheTextWindowWithItsMenus) {
    const Variant today = sellTwoBoxesToday();

    ASSERT_TRUE(choose());
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("打印预览"));
    EXPECT_EQ(window->probe().startDate->date(), runtime::dateFromSerial(today.toDate()));

    // The report window's menus: close, the edit commands, print.
    const QList<QAction*> bar = window->probe().menuBar->actions();
    EXPECT_EQ(captions(bar), (QStringList{"文件(&F)", "编辑(&E)", "打印(&P)..."}));
    ASSERT_EQ(bar.size(), 3);
    ASSERT_TRUE(bar.at(0)->menu() && bar.at(1)->menu());
    EXPECT_EQ(captions(bar.at(0)->menu()->actions()), QStringList{"关闭(&Q)"});
    EXPECT_EQ(captions(bar.at(1)->menu()->actions()), (QStringList{"撤销(&U)", "-", "复制(&C)", "剪切(&T)", "粘贴(&C)"}));

    // Its figures: the trader's 24 pieces of the first group today and since today, its amount,
    // the one region's total, the grand total and the summary.
    const QString text = window->probe().text->toPlainText();
    const QString day = biz::salesFigureCell(24, 8);
    const QString amount = biz::salesFigureCell(100, 12);
    const QString blank(8, QLatin1Char(' '));
    QString figures = QStringLiteral("│") + day + QStringLiteral("│") + day;
    for (int i = 0; i < 12; ++i) figures += QStringLiteral("│") + blank;
    figures += QStringLiteral("│") + day + QStringLiteral("│") + amount + QStringLiteral("│");
    for (const QString& label : {QStringLiteral("远方    "), QStringLiteral("全部合计"), QStringLiteral("总合计  ")})
        EXPECT_TRUE(text.contains(QStringLiteral("   │") + label + figures)) << label.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("│     饮    料     │     糖    果     │"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("本月产品累计销售：　非工业品 24.000    工业品 0.000"))) << text.toStdString();

    // 刷新 from a later start date: the day's figures stay, the cumulative ones are empty.
    window->probe().startDate->setDate(window->probe().startDate->date().addDays(1));
    window->probe().refresh->click();
    EXPECT_TRUE(window->probe().text->toPlainText().contains(QStringLiteral("   │远方    │") + day + QStringLiteral("│") + blank))
        << window->probe().text->toPlainText().toStdString();

    // Closed, the window is gone; the next report opens a new one from today.
    window->probe().closeItem->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    ASSERT_TRUE(choose());
    EXPECT_EQ(window->probe().startDate->date(), runtime::dateFromSerial(today.toDate()));
    EXPECT_EQ(window->probe().text->toPlainText(), text);
}

// Printed on A4, the report reaches the paper whole, its last columns too, and the PDF file's text
// reads back as printed (日 and 金 as themselves, not as the radicals whose glyphs they share).
TEST_F(SalesReportWindowTest, ThePrintedReportHoldsEveryColumnAndReadsAsPrinted) {
    sellTwoBoxesToday();
    ASSERT_TRUE(choose());
    const QString pdf = scratch() + QStringLiteral("cumulative-sales.pdf");
    QPrinter& printer = window->printer();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    testsupport::OnNextDialog<QPrintDialog> accept([](QPrintDialog* dialog) { dialog->accept(); });
    ASSERT_TRUE(window->print());
    EXPECT_TRUE(accept.acted());

    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    for (const char* printed : {"累计销售日报表", "日期", "日 销", "累 计 量", "累计金额", "远方", "总合计", "工业品"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(printed))) << printed << "\n" << text.toStdString();
    for (const char* lookAlike : {"⽇", "⾦"}) EXPECT_FALSE(text.contains(QString::fromUtf8(lookAlike))) << lookAlike;
}

}  // namespace
