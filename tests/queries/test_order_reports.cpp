/*
 * Runs two query tasks, the finished goods daily report and the sales order query, against
 * database tables and compares the result rows with sums worked out by hand. Setup fills goods,
 * places, intake and wholesale documents; a test then opens its task, writes conditions into the
 * property bar, dispatches the query and reads the result table, which is named by the current
 * task key. The tests work on one session, so the clock, the conditions and the collected messages
 * last from one run to the next, and the loops set or clear them for each case.
 */
#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "queries/order_reports.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "tests/support/fresh_session.h"
#include "tests/support/fresh_session.h"
#include "tests/support/task_fixture.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

using runtime::Variant;

namespace {

const QDate kToday(2026, 3, 10);

// The year is the same as in kToday, so month and day alone place a document before, on or after
// the pinned day.
Variant day(int month, int dayOfMonth) { return Variant::date(runtime::serialFromDate(QDate(2026, month, dayOfMonth))); }

// Goods G001 to G003, three places (two of one name), intake and wholesale documents before the
// start date, since it, today and after today, and sales orders with lines and one without.
class OrderReportsTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        biz::UpgradeDatabases(testsupport::session().data());  // the unit formulas, OrderS and the trader contacts, as every start makes them
        logInWithRights(QStringLiteral("查询;"));
        // The report takes "today" from this clock, so the expected sums do not depend on the day
        // the tests run. The lambda holds its own copy of the time.
        testsupport::session().runtime().setClock([at = QDateTime(kToday, QTime(10, 0))] { return at; });
        // Goods or places already in the database would add rows and columns to the report, so
        // both tables are emptied before the known ones go in.
        data(QStringLiteral("Delete From Shang1Pin3"));
        data(QStringLiteral("Delete From Huo4Wei4"));
        for (const auto& [code, name] : {std::pair{"G001", "铜版纸"}, {"G002", "胶版纸"}, {"G003", "白板纸"}})
            data(QStringLiteral("Insert Into Shang1Pin3 (T5, T10, T17, T100) Values (?, ?, '张', '787')"),
                 {QString::fromUtf8(code), QString::fromUtf8(name)});
        place(QStringLiteral("ID1"), QStringLiteral("一号 库(东)"), {{"G001", 3.5}});
        place(QStringLiteral("ID2"), QStringLiteral("二号库"), {{"G001", 1}, {"G002", 2}});
        // The second G002 row must not count: a place gives the quantity of one row per goods. ID3
        // therefore shows 4, and the stock of G002 is 2 + 4 = 6, not 105.
        place(QStringLiteral("ID3"), QStringLiteral("二号库"), {{"G002", 4}, {"G002", 99}});
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5, T17, T99, T318) Values ('G001', '件', 2, '2')"));

        // With a start date of March 5, G001 has 10 today and 10 + 5 = 15 since the start. CP3
        // lies after today and CP4 before the start, and their round quantities would show at once
        // in a wrong sum.
        intake(QStringLiteral("CP1"), day(3, 10), {{"G001", 10}});
        intake(QStringLiteral("CP2"), day(3, 5), {{"G001", 5}, {"G002", 7}});
        intake(QStringLiteral("CP3"), day(3, 12), {{"G001", 100}});
        intake(QStringLiteral("CP4"), day(3, 1), {{"G001", 1000}});
        // A unit of 2 and a quantity of 3 give 6; a unit the goods has no row for counts as is.
        wholesale(QStringLiteral("PF1"), day(3, 10), {{"G001", "件", 3}, {"G002", "箱", 4}});
        // Counts only in the cumulative column: 1 in a unit of 2 gives 2, and with the 6 of PF1
        // makes 8.
        wholesale(QStringLiteral("PF2"), day(3, 7), {{"G001", "件", 1}});
        wholesale(QStringLiteral("PF3"), day(3, 12), {{"G001", "件", 50}});
    }

    biz::QueriesSession& session() { return testsupport::session().queries(); }

    // Each place has a row in Huo4Wei4 and a stock table of its own whose name ends in the place's
    // index. The index must be unique, since a repeated one would make Create Table fail; names
    // may repeat.
    void place(const QString& index, const QString& name, std::initializer_list<std::pair<const char*, double>> stock) {
        data(QStringLiteral("Insert Into Huo4Wei4 ([Index], T22) Values (?, ?)"), {index, name});
        data(QStringLiteral("Create Table [Huo4Wei4_%1] (T5 Text(50), T55 Double)").arg(index));
        for (const auto& [code, quantity] : stock)
            data(QStringLiteral("Insert Into [Huo4Wei4_%1] (T5, T55) Values (?, ?)").arg(index), {QString::fromUtf8(code), quantity});
    }
    // The date goes on the header and the quantities on the lines, joined by the number in T297,
    // so a sum by date has to go through both tables.
    void intake(const QString& number, const Variant& date, std::initializer_list<std::pair<const char*, double>> lines) {
        data(QStringLiteral("Insert Into Chan3Pin3Jin4Chang1 (T297, T49) Values (?, ?)"), {number, date});
        for (const auto& [code, quantity] : lines)
            data(QStringLiteral("Insert Into Chan3Pin3Jin4Chang1_All (T297, T5, T261) Values (?, ?, ?)"),
                 {number, QString::fromUtf8(code), quantity});
    }
    struct Line {
        const char* code;
        const char* unit;
        double quantity;
    };
    void wholesale(const QString& number, const Variant& date, std::initializer_list<Line> lines) {
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111, T49) Values (?, ?)"), {number, date});
        for (const Line& l : lines)
            data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T17, T51) Values (?, ?, ?, ?)"),
                 {number, QString::fromUtf8(l.code), QString::fromUtf8(l.unit), l.quantity});
    }
    // The property bar knows its rows by caption, not by field code, so the code is translated
    // first. An empty value switches the condition off.
    void setCondition(const QString& code, const QString& value) {
        session().workspace().propertyBar().values().setValue(Variant(biz::FieldCaption(session().data(), code)),
                                                              Variant(value));
    }
    // The result rows, each as its listed cells joined by "|" (an empty cell as "-").
    QStringList rows(const QString& columns, const QString& order) {
        QStringList result;
        // The run writes into a table named by the task key. The caller gives the order because
        // the expected lists are compared row by row.
        for (const QStringList& row : queryRows(dataDb(), QStringLiteral("Select %1 From [%2] Order By %3")
                                                              .arg(columns, testsupport::session().workspace().currentTaskKey(), order))) {
            QStringList cells;
            // Null and zero must stay apart here: "-" means the report left the cell empty, "0"
            // that it computed nothing sold or stored.
            for (const QString& cell : row) cells << (cell == QStringLiteral("<Null>") ? QStringLiteral("-") : cell);
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }
};

// One open task is run again for every case, so each case also checks that the rows of the one
// before are gone.
TEST_F(OrderReportsTest, DailyReportSumsTodayAndSinceTheStartUpToTodayWithAColumnPerPlace) {
    biz::OpenQueryTask(session(), QStringLiteral("成品入仓库存日报表"));
    ui().clear();  // the settlement list's stand-in says it is not there
    // Place names become column names, bracketed because of spaces and parentheses. The second
    // place named 二号库 gets its index appended, since a table cannot have two columns of one name.
    const QString columns = QStringLiteral("T5,T261,T263,T298,T299,T55,[一号 库(东)],[二号库],[二号库ID3]");
    struct Case {
        QDate today;
        const char* start;  // yyyy-mm-dd, "" blank
        const char* code;
        const char* name;
        QStringList expected;  // T5|T261|T263|T298|T299|T55|places
    };
    // In the first case G002 has no intake today, so "-", and wholesale of 4 in a unit without a
    // row. G003 shows wholesale 0 because other goods had vouchers that day, but intake stays
    // empty.
    const Case cases[] = {
        {kToday, "2026-03-05", "", "",
         {"G001|10|6|15|8|4.5|3.5|1|-", "G002|-|4|7|4|6|-|2|4", "G003|-|0|-|0|0|-|-|-"}},
        // The goods conditions choose rows only.
        {kToday, "2026-03-05", "001", "", {"G001|10|6|15|8|4.5|3.5|1|-"}},
        {kToday, "2026-03-05", "", "版", {"G001|10|6|15|8|4.5|3.5|1|-", "G002|-|4|7|4|6|-|2|4"}},
        // A blank start date leaves the cumulative columns empty; one after today finds nothing.
        {kToday, "", "", "", {"G001|10|6|-|-|4.5|3.5|1|-", "G002|-|4|-|-|6|-|2|4", "G003|-|0|-|-|0|-|-|-"}},
        {kToday, "2026-03-11", "G00", "", {"G001|10|6|-|-|4.5|3.5|1|-", "G002|-|4|-|-|6|-|2|4", "G003|-|0|-|-|0|-|-|-"}},
        // No wholesale voucher on the day: its column stays empty for every goods.
        {QDate(2026, 3, 5), "2026-03-01", "", "",
         {"G001|5|-|1005|-|4.5|3.5|1|-", "G002|7|-|7|-|6|-|2|4", "G003|-|-|-|-|0|-|-|-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.start, c.code, c.name).toStdString());
        testsupport::session().runtime().setClock([at = QDateTime(c.today, QTime(10, 0))] { return at; });
        // A blank string parses to an invalid date, which stands for "no start date" both in the
        // condition below and in the expected label.
        const QDate start = QDate::fromString(QString::fromUtf8(c.start), Qt::ISODate);
        setCondition(QStringLiteral("T187"), start.isValid() ? runtime::CStr(Variant::date(runtime::serialFromDate(start))) : QString());
        setCondition(QStringLiteral("T5"), QString::fromUtf8(c.code));
        setCondition(QStringLiteral("T10"), QString::fromUtf8(c.name));
        biz::DispatchQuery(session());
        EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
        // Messages pile up over runs, so they are cleared to keep one case from failing the next.
        ui().clear();
        EXPECT_EQ(rows(columns, QStringLiteral("T5")), c.expected);
        EXPECT_EQ(session().queryPaneView().summary(),
                  biz::finishedGoodsLabel(QStringLiteral("成品入仓库存日报表"), c.today, start));
    }
    EXPECT_EQ(session().queryPaneView().tag(2), QStringLiteral("Select * From ") + testsupport::session().workspace().currentTaskKey());
    EXPECT_EQ(biz::finishedGoodsLabel(QStringLiteral("成品入仓库存日报表"), kToday, QDate(2026, 3, 5)),
              QStringLiteral("成品入仓库存日报表\r\n\r\n日期：2026-03-10\r\n累计日期从 2026-03-05 到 2026-03-10"));

    // A place added while the task is open gets its column at the next run.
    place(QStringLiteral("ID4"), QStringLiteral("三号库"), {{"G003", 8}});
    // The last case left the clock at March 5. Its blank goods conditions still hold, so all three
    // goods are listed.
    testsupport::session().runtime().setClock([at = QDateTime(kToday, QTime(10, 0))] { return at; });
    biz::DispatchQuery(session());
    // The total follows the new place too: G003 goes from 0 to 8, while goods without a row in ID4
    // show an empty cell.
    EXPECT_EQ(rows(QStringLiteral("T5,T55,[三号库]"), QStringLiteral("T5")),
              (QStringList{"G001|4.5|-", "G002|6|-", "G003|8|8"}));
}

TEST_F(OrderReportsTest, SalesOrdersMeetTheHeaderTermsAndHaveLinesMeetingTheGoodsTerms) {
    // T24 is built from the last digit of the number, so XDD00000002 gets K-2. T300 is April 1 for
    // every order, apart from the order date in T49.
    const auto order = [&](const char* number, const char* staff, const char* department, const char* trader,
                           const Variant& date) {
        data(QStringLiteral("Insert Into XiaoShouDingDan (T301, T37, T21, T31, T24, T49, T300) Values (?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromUtf8(number), QString::fromUtf8(staff), QString::fromUtf8(department), QString::fromUtf8(trader),
              QStringLiteral("K-") + QString::fromUtf8(number).right(1), date, day(4, 1)});
    };
    const auto line = [&](const char* number, const char* code, const char* name) {
        data(QStringLiteral("Insert Into XiaoShouDingDan_All (T301, T5, T10) Values (?, ?, ?)"),
             {QString::fromUtf8(number), QString::fromUtf8(code), QString::fromUtf8(name)});
    };
    biz::OpenQueryTask(session(), QStringLiteral("销售订单查询"));
    // No line at all and no condition: nothing.
    order("XDD00000001", "张三", "一部", "甲公司", day(3, 2));
    biz::DispatchQuery(session());
    EXPECT_TRUE(rows(QStringLiteral("T301"), QStringLiteral("T301")).isEmpty());

    // Orders 2 and 3 share a date, and orders 1 and 3 share staff, department and trader. A query
    // that forgot to ask for lines would list order 3 beside them.
    order("XDD00000002", "李四", "二部", "乙公司", day(3, 5));
    order("XDD00000003", "张三", "一部", "甲公司", day(3, 5));  // no lines
    line("XDD00000001", "G001", "铜版纸");
    line("XDD00000001", "G002", "胶版纸");
    line("XDD00000002", "G001", "铜版纸");

    struct Case {
        QList<std::pair<const char*, QString>> conditions;
        QStringList expected;
    };
    const QString march5 = runtime::CStr(day(3, 5));
    // "G00" meets both lines of order 1, yet the order is listed once. "*" is taken as a plain
    // character, not a wildcard, and so finds nothing.
    const Case cases[] = {
        {{}, {"XDD00000001", "XDD00000002"}},
        {{{"T5", "G002"}}, {"XDD00000001"}},
        {{{"T5", "G00"}}, {"XDD00000001", "XDD00000002"}},
        {{{"T10", "铜版"}, {"T21", "二部"}}, {"XDD00000002"}},
        // Goods terms that no line meets give no order, whatever the header terms.
        {{{"T5", "ZZZ"}, {"T37", "张三"}}, {}},
        {{{"T5", "*"}}, {}},
        // Staff and department compare whole values; the others any part.
        {{{"T37", "张"}}, {}},
        {{{"T37", "张三"}}, {"XDD00000001"}},
        {{{"T31", "公"}}, {"XDD00000001", "XDD00000002"}},
        {{{"T24", "K-2"}}, {"XDD00000002"}},
        {{{"T187", march5}, {"T188", march5}}, {"XDD00000002"}},
        {{{"T300", runtime::CStr(day(4, 1))}}, {"XDD00000001", "XDD00000002"}},
        {{{"T300", march5}}, {}},
    };
    // Conditions outlast a run, so all of these are blanked before a case sets its own, including
    // those no case uses.
    const QStringList codes{"T187", "T188", "T37", "T21", "T5", "T10", "T196", "T31", "T24", "T300", "T302", "T96"};
    for (const Case& c : cases) {
        QStringList trace;
        for (const QString& code : codes) setCondition(code, QString());
        for (const auto& [code, value] : c.conditions) {
            setCondition(QString::fromUtf8(code), value);
            trace << QString::fromUtf8(code) + QLatin1Char('=') + value;
        }
        SCOPED_TRACE(trace.join(QLatin1Char(' ')).toStdString());
        biz::DispatchQuery(session());
        EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
        ui().clear();
        EXPECT_EQ(rows(QStringLiteral("T301"), QStringLiteral("T301")), c.expected);
        EXPECT_EQ(session().queryPaneView().summary(), QStringLiteral("   "));
        // The orders are bound to data 1, the master grid, whereas the daily report is bound to
        // data 2.
        EXPECT_EQ(session().queryPaneView().tag(1), QStringLiteral("Select * From ") + testsupport::session().workspace().currentTaskKey());
    }
}

}  // namespace
