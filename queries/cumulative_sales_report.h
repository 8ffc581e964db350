#pragma once
// The cumulative daily sales report (累计销售日报表): a fixed-layout text of box-drawing lines that
// lists, for every trader of two regions, the day's and the cumulative base quantities of seven
// product groups with the cumulative amount, a subtotal row per region and a grand total, then a
// small table of three industrial goods sold to one trader, and two summary lines. It reads the
// posted wholesale vouchers and writes nothing.
//
// The client's values (the region words, the product groups, the industrial trader and goods) are
// settings rows of the section "累计销售日报表". The vouchers of a day, of the period and of a trader
// are subqueries, not lists of voucher numbers, so the statements stay short however many vouchers
// there are.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace dao {
class Database;
}

namespace biz {

class DataSession;

// A product group or industrial goods: the goods class it counts and its header caption (18
// display columns for a product group, 28 for an industrial goods, blanks included).
struct SalesReportEntry {
    QString className;
    QString caption;
};

struct SalesReportConfig {
    QStringList regions;                    // two words; an empty word is every trader
    QList<SalesReportEntry> productGroups;  // seven
    QString industrialTrader;
    QList<SalesReportEntry> industrialGoods;  // three
};

// The settings rows, section "累计销售日报表", shipped empty: "SalesDailyReportRegions" ("东区;西区"),
// "SalesDailyReportProductGroups" and "SalesDailyReportIndustrialGoods" (entries "class|caption"
// separated by ";"; an entry without its caption gets the class name spread over the column),
// "SalesDailyReportIndustrialTrader". What a row does not give is read from the shop's own data,
// so that a new shop's report is whole and shows its sales: no region word is one region of
// every trader, labelled "全部"; no product group is the shop's first seven goods subclasses (the
// classes whose code follows the two characters of the top class in a goods code), in the order
// they were made. A product group or industrial goods without a class name is an unused column,
// blank and counting nothing; no industrial trader gives the industrial table no row.
inline const QString kSalesReportSection = QStringLiteral("累计销售日报表");
SalesReportConfig ReadSalesReportConfig(const DataSession& data);

// Display columns: a Chinese character, a full-width sign and a box-drawing character take two.
int displayWidth(const QString& text);
// A cell of the first table: the figure formatted "0.000" when above 0, blanks up to `width`
// characters and cut to them; `width` blanks for 0 or less.
QString salesFigureCell(double figure, int width);
// A cell of the industrial row: "0.000" whatever the sign, blanks up to `width`, cut to it.
QString industrialFigureCell(double figure, int width);
// A trader's name cell: trimmed, two blanks for each character short of four; a longer name shows
// its first four characters.
QString traderNameCell(const QString& name);

// The report as of `today` with the cumulative figures from `startDate` (date serials).
// `show` gets the whole text each time it has grown (the window shows the rows written so far). A
// product group or industrial goods whose class is missing shows "没有数据，导致退出" and stops the
// report where it stands. Returns the text.
QString BuildCumulativeSalesReport(dao::Database& db, const SalesReportConfig& config, double today, double startDate,
                                   const std::function<void(const QString&)>& show = {});

// The fixed lines of the two tables.
namespace salesreport {
inline const QString kTop = QStringLiteral("   ┌────┬─────────┬─────────┬─────────┬─────────┬─────────┬─────────┬─────────┬───────────┐");
inline const QString kCaptionStart = QStringLiteral("   │ 品 种  │");
inline const QString kCaptionTotal = QStringLiteral("       合    计       │");
inline const QString kRule = QStringLiteral("   ├────┼────┬────┼────┬────┼────┬────┼────┬────┼────┬────┼────┬────┼────┬────┼────┬──────┤");
inline const QString kUnits = QStringLiteral("   │ 单 位  │ 日 销  │累 计 量│ 日 销  │累 计 量│ 日 销  │累 计 量│ 日 销  │累 计 量│ 日 销  │累 计 量│ 日 销  │累 计 量│ 日 销  │累 计 量│累 计 量│  累计金额  │");
inline const QString kSeparator = QStringLiteral("   ├────┼────┼────┼────┼────┼────┼────┼────┼────┼────┼────┼────┼────┼────┼────┼────┼──────┤");
inline const QString kClosing = QStringLiteral("   └────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴──────┘");
inline const QString kIndustrialTop = QStringLiteral("   ┌─────┬──────────────┬──────────────┬──────────────┬───────────────┐");
inline const QString kIndustrialCaptionStart = QStringLiteral("   │工业品销售│");
inline const QString kIndustrialCaptionTotal = QStringLiteral("        合          计        │");
inline const QString kIndustrialRule = QStringLiteral("   ├─────┼────┬────┬────┼────┬────┬────┼────┬────┬────┼───────┬───────┤");
inline const QString kIndustrialUnits = QStringLiteral("   │ 单  位   │ 日 销  │累 计 量│累计金额│ 日 销  │累 计 量│累计金额│ 日 销  │累 计 量│累计金额│工业品累计销量│工业品累计金额│");
inline const QString kIndustrialSeparator = QStringLiteral("   ├─────┼────┼────┼────┼────┼────┼────┼────┼────┼────┼───────┼───────┤");
inline const QString kIndustrialClosing = QStringLiteral("   └─────┴────┴────┴────┴────┴────┴────┴────┴────┴────┴───────┴───────┘");
}  // namespace salesreport

}  // namespace biz
