/*
 * Builds a sales report as fixed-width text that grows part by part. ReadSalesReportConfig turns
 * the settings into column lists of fixed length, and BuildCumulativeSalesReport passes them to a
 * Report, whose write goes through the regions, the grand total, the industrial table and the
 * closing sums. The quantities and amounts come from lines(), which prefers the journal's
 * quantities to those reckoned from unit factors. Class codes, factors and journal quantities are
 * cached for the length of one report.
 */
#include "queries/cumulative_sales_report.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/settings.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QHash>
#include <optional>

namespace biz {

using runtime::Variant;
using namespace salesreport;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoData = QStringLiteral("没有数据，导致退出");

constexpr int kGroupWidth = 18;       // display columns of a product group's caption
constexpr int kIndustrialWidth = 28;  // and of an industrial goods' caption

// A caption made of a class name: its characters spread with blanks over `width` display
// columns, as the client's captions are written; a name too wide for the column is cut.
QString spreadCaption(const QString& name, int width) {
    QString shown = runtime::Trim(name);
    while (displayWidth(shown) > width) shown.chop(1);
    if (shown.isEmpty()) return QString(width, QLatin1Char(' '));
    // One gap stands before each character and one after the last. Two Chinese characters in 18
    // columns leave 14 blanks for 3 gaps: 4 each, with 2 over.
    const int gaps = int(shown.size()) + 1;
    const int blanks = width - displayWidth(shown);
    const int even = blanks / gaps, rest = blanks % gaps;
    // The blanks left over go to the two outer gaps, an odd one to the right. In the example the
    // parts are 5 + 2 + 4 + 2 + 5 = 18 columns.
    QString caption(even + rest / 2, QLatin1Char(' '));
    for (qsizetype i = 0; i < shown.size(); ++i)
        caption += shown.at(i) + QString(i + 1 < shown.size() ? even : even + rest - rest / 2, QLatin1Char(' '));
    return caption;
}

// The entries a settings value lists ("class|caption" or "class"), up to `count`, the columns it
// does not fill unused; with nothing listed, the classes `otherwise` names.
QList<SalesReportEntry> entries(const QString& text, int count, int width, const QStringList& otherwise = {}) {
    QList<SalesReportEntry> list;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (runtime::Trim(item).isEmpty()) continue;
        const int bar = item.indexOf(QLatin1Char('|'));
        // A caption after the bar is taken as it stands, so the settings must supply it at the
        // full column width. An entry with nothing before the bar has a caption but no class, and
        // its column counts nothing.
        list << (bar < 0 ? SalesReportEntry{item, spreadCaption(item, width)} : SalesReportEntry{item.left(bar), item.mid(bar + 1)});
    }
    if (list.isEmpty())
        for (const QString& name : otherwise) list << SalesReportEntry{name, spreadCaption(name, width)};
    // Cutting and then filling up to exactly `count` entries keeps the caption line in step with
    // the fixed rules above and below it.
    list = list.mid(0, count);
    while (list.size() < count) list << SalesReportEntry{QString(), QString(width, QLatin1Char(' '))};
    return list;
}

// The shop's goods subclasses in the order they were made, their names each once: the classes a
// goods code names after the two characters of its top class.
QStringList subclassNames(dao::Database& business) {
    QStringList names;
    auto rs = business.OpenRecordset(QStringLiteral("Select Name From Shang1Pin3Fen1Lei4 Where Index_ID <> 0 Order By NoS"),
                                     dao::dbOpenForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString name = runtime::Trim(rs->Value(QStringLiteral("Name")).displayText());
        // A repeated name keeps the place of its first appearance, which matters because only the
        // leading names become columns.
        if (!name.isEmpty() && !names.contains(name)) names << name;
    }
    return names;
}

QString fixed3(double value) { return runtime::Format(Variant(value), QStringLiteral("0.000")); }

// The last argument cuts text that is too long, which keeps the borders aligned: 12345.678 in a
// cell of 8 becomes 12345.67.
QString fitted(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

// The report stops where a goods class is missing.
struct Stopped {};

// One object serves one report: the totals in running_ are not cleared at the start of run. The
// database and the configuration are held by reference and must outlive the object.
class Report {
public:
    Report(dao::Database& db, const SalesReportConfig& config, double today, double start,
           const std::function<void(const QString&)>& show)
        : db_(db), config_(config), today_(today), start_(start), show_(show) {}

    // Stopped comes from classCode and unwinds through write. A trader's row is appended only once
    // its figures are complete, so the text returned ends with a whole row. Other exceptions pass
    // on to the caller.
    QString run() {
        try {
            write();
        } catch (const Stopped&) {
            platform::MsgBox(kNoData, platform::vbOKOnly);
        }
        return text_;
    }

private:
    // The vouchers a condition selects, as a subquery over the headers.
    struct Vouchers {
        // Holds exactly one placeholder, which `value` fills; lines() counts on this when it binds
        // its values by position.
        QString where;  // over Pi1Fa2Dan1Ju4
        Variant value;
    };
    Vouchers day() const { return {QStringLiteral("T49 = ?"), Variant::date(today_)}; }
    // A lower bound only: whatever is dated from start_ on counts, today's vouchers included.
    Vouchers period() const { return {QStringLiteral("T49 >= ?"), Variant::date(start_)}; }
    static Vouchers ofTrader(const Variant& code) { return {QStringLiteral("T24 = ?"), code}; }
    Vouchers ofIndustrialTrader() const { return {QStringLiteral("T31 = ?"), Variant(config_.industrialTrader)}; }

    static QString classPattern(const QString& classCode) {
        return QStringLiteral("??") + dao::SqlLikeText(classCode) + QStringLiteral("*");
    }

    // The same few classes are asked for again with every trader, hence the cache. A name without
    // a row is not cached but ends the report by throwing.
    QString classCode(const QString& className) {
        auto it = classCodes_.constFind(className);
        if (it != classCodes_.constEnd()) return it.value();
        auto rs = db_.OpenRecordset(QStringLiteral("Select [Index] From Shang1Pin3Fen1Lei4 Where Name = ?"),
                                    dao::dbOpenSnapshot, 0, {Variant(className)});
        if (rs->Eof()) throw Stopped{};
        const QString code = runtime::CStr(rs->Value(QStringLiteral("Index")));
        classCodes_.insert(className, code);
        return code;
    }

    // The smallest units the journal stored for each goods of each wholesale voucher when the
    // voucher was booked, read once: a sale counts what it took from the stock then, whatever
    // its unit holds now.
    const QHash<QString, double>& journalQuantities() {
        // The optional tells "not read yet" from "read and found empty", so a journal without
        // matching rows is not queried again for every cell.
        if (journal_) return *journal_;
        journal_.emplace();
        // A sale whose rows all lack T99 stays out of the map instead of counting as 0, so lines()
        // falls back on the unit factor. The grouping gives one row per voucher and goods, so no
        // insert overwrites an earlier sum.
        auto rs = db_.OpenRecordset(QStringLiteral("Select T47, T5, Sum(T99) As Q From Jie2Suan4_Menu Where T99 Is Not Null And T47 In "
                                                   "(Select T111 From Pi1Fa2Dan1Ju4) Group By T47, T5"),
                                    dao::dbOpenForwardOnly);
        for (; !rs->Eof(); rs->MoveNext())
            journal_->insert(voucherGoods(rs->Value(field::documentNumber), rs->Value(field::goodsCode)),
                             rs->Value(QStringLiteral("Q")).toDouble());
        return *journal_;
    }
    // The null character keeps the two parts apart: without it voucher 12 with goods 3 and voucher
    // 1 with goods 23 would share the key 123.
    static QString voucherGoods(const Variant& voucher, const Variant& goods) {
        return runtime::CStr(voucher) + QChar(0) + runtime::CStr(goods);
    }

    double unitFactor(const Variant& goods, const Variant& unit) {
        const QString key = runtime::CStr(goods) + QChar(0) + runtime::CStr(unit);
        auto it = factors_.constFind(key);
        if (it != factors_.constEnd()) return it.value();
        // The placeholders take the unit first and then the goods, the reverse of the parameters.
        auto rs = db_.OpenRecordset(QStringLiteral("Select T99 From Ji4Liang2Gui1Ge2 Where T17 = ? and T5 = ?"),
                                    dao::dbOpenSnapshot, 0, {unit, goods});
        // A unit without a row counts as the smallest unit itself, so a quantity of 5 stays 5. The
        // factor 1 is cached like a stored one.
        const double factor = rs->Eof() ? 1.0 : rs->Value(field::quantity).toDouble();
        factors_.insert(key, factor);
        return factor;
    }

    struct Sums {
        double quantity = 0;
        double amount = 0;
    };
    // The base quantities and amounts of the lines whose goods match one of `patterns`, of the
    // vouchers both conditions select. A voucher's goods count the smallest units the journal
    // stored with the sale; only a sale the journal does not hold yet is counted by its unit's
    // present factor, as the journal will store it.
    Sums lines(const QStringList& patterns, const Vouchers& a, const Vouchers& b) {
        // An empty list would leave empty parentheses in the statement. writeRegion gets here with
        // one when all seven product columns are unused.
        if (patterns.isEmpty()) return {};
        QStringList terms;
        QList<Variant> values;
        for (const QString& p : patterns) {
            terms << QStringLiteral("T5 Like ?");
            values << Variant(p);
        }
        // Values are bound by position, so they must follow the text of the statement: the
        // patterns, then condition a, then condition b.
        values << a.value << b.value;
        auto rs = db_.OpenRecordset(
            QStringLiteral("Select T111, T5, T17, T51, T61 From Pi1Fa2Dan1Ju4_All Where (") + terms.join(QStringLiteral(" Or ")) +
                QStringLiteral(") And T111 In (Select T111 From Pi1Fa2Dan1Ju4 Where ") + a.where +
                QStringLiteral(") And T111 In (Select T111 From Pi1Fa2Dan1Ju4 Where ") + b.where + QStringLiteral(")"),
            dao::dbOpenForwardOnly, 0, values);
        Sums sums;
        QHash<QString, double> unbooked;  // by voucher and goods, what the present factors give
        for (; !rs->Eof(); rs->MoveNext()) {
            const double quantity = rs->Value(field::salesQuantity).toDouble();
            const QString sale = voucherGoods(rs->Value(field::wholesaleVoucherNumber), rs->Value(field::goodsCode));
            // Lines of the same goods on one voucher are added up first, because the journal's
            // figure is already a sum for that pair. Lines of 2 units at factor 12 and 3 at factor
            // 1 make 27 under one key; if the journal holds 30, then 30 is taken, and once, not
            // per line.
            unbooked[sale] += quantity * unitFactor(rs->Value(field::goodsCode), rs->Value(field::unit));
            // The amount uses the quantity as written on the line, without the unit factor, and
            // the journal does not change it.
            sums.amount += quantity * rs->Value(field::salePrice).toDouble();
        }
        const QHash<QString, double>& booked = journalQuantities();
        for (auto it = unbooked.constBegin(); it != unbooked.constEnd(); ++it) {
            const auto stored = booked.constFind(it.key());
            sums.quantity += stored == booked.constEnd() ? it.value() : stored.value();
        }
        return sums;
    }

    // One voucher of any date is enough, so the industrial row can appear with zeros in it. A
    // blank trader is answered without a query.
    bool hasIndustrialVouchers() {
        if (runtime::Trim(config_.industrialTrader).isEmpty()) return false;
        auto vouchers = db_.OpenRecordset(QStringLiteral("Select T111 From Pi1Fa2Dan1Ju4 Where T31 = ?"), dao::dbOpenSnapshot, 0,
                                          {Variant(config_.industrialTrader)});
        return !vouchers->Eof();
    }

    // Must come before the first append, which puts a line break in front of its lines; the text
    // therefore never waits with an open break at its end while the tables are written.
    void replace(const QString& lines) {
        text_ = lines;
        if (show_) show_(text_);
    }
    void append(const QStringList& lines) {
        text_ += kCrLf + lines.join(kCrLf);
        if (show_) show_(text_);
    }

    // Index 0 is unused. Up to 14, odd places hold a group's day quantity and even ones its
    // cumulative quantity; 15 is the total quantity and 16 the amount. The widths 8 and 12 match
    // the 4 and 6 double-width dashes of the rules.
    static QString row(const QString& label, const double (&figures)[17]) {
        QString line = QStringLiteral("   │") + label;
        for (int i = 1; i <= 16; ++i) line += QStringLiteral("│") + salesFigureCell(figures[i], i == 16 ? 12 : 8);
        return line + QStringLiteral("│");
    }

    void writeRegion(int region) {
        // value() gives an empty word for a missing index too, and an empty word selects every
        // trader. That is why write checks the size of the list before it asks for region 1.
        const QString word = config_.regions.value(region);
        auto traders = word.isEmpty()
                           ? db_.OpenRecordset(QStringLiteral("Select * From Ke4Shang1"), dao::dbOpenSnapshot)
                           : db_.OpenRecordset(QStringLiteral("Select * From Ke4Shang1 Where T25 Like ?"), dao::dbOpenSnapshot, 0,
                                               {Variant(QStringLiteral("*") + dao::SqlLikeText(word) + QStringLiteral("*"))});
        for (; !traders->Eof(); traders->MoveNext()) {
            const Vouchers trader = ofTrader(traders->Value(field::traderCode));
            // Starting from zero leaves the cells of unused columns blank, as salesFigureCell
            // prints nothing for 0.
            double figures[17] = {};
            QStringList all;
            for (int g = 1; g <= 7; ++g) {
                const QString className = config_.productGroups.value(g - 1).className;
                if (className.isEmpty()) continue;
                const QString pattern = classPattern(classCode(className));
                all << pattern;
                // Group g fills places 2g - 1 and 2g, so group 3 goes to 5 and 6.
                figures[2 * g - 1] = lines({pattern}, day(), trader).quantity;
                figures[2 * g] = lines({pattern}, period(), trader).quantity;
            }
            // The total is a query of its own over all patterns, not the sum of the columns: goods
            // that match two columns count once here. It also supplies the amount, which the
            // columns do not show.
            const Sums total = lines(all, period(), trader);
            figures[15] = total.quantity;
            figures[16] = total.amount;
            for (int i = 1; i <= 16; ++i) running_[i] += figures[i];
            append({kSeparator, row(traderNameCell(runtime::CStr(traders->Value(field::traderName))), figures)});
        }
        append({kSeparator, row((word.isEmpty() ? QStringLiteral("全部") : word) + QStringLiteral("合计"), running_)});
    }

    void write() {
        QString caption = kCaptionStart;
        for (const SalesReportEntry& e : config_.productGroups) caption += e.caption + QStringLiteral("│");
        caption += kCaptionTotal;
        replace(QStringList{QStringLiteral("   累计销售日报表"),
                            QStringLiteral("            日期： ") + runtime::dateFromSerial(today_).toString(QStringLiteral("yyyy-MM-dd")),
                            kTop, caption, kRule, kUnits}
                    .join(kCrLf));
        writeRegion(0);
        // writeRegion adds into running_, so the first region's totals are set aside and the array
        // cleared; otherwise the second region's subtotal would contain the first.
        for (int i = 1; i <= 16; ++i) {
            first_[i] = running_[i];
            running_[i] = 0;
        }
        if (config_.regions.size() > 1) writeRegion(1);
        double grand[17] = {};
        // With a single region running_ is still all zeros here, and the grand total equals that
        // region's subtotal.
        for (int i = 1; i <= 16; ++i) grand[i] = first_[i] + running_[i];
        QString total = QStringLiteral("   │总合计  ");
        for (int i = 1; i <= 16; ++i) total += QStringLiteral("│") + salesFigureCell(grand[i], i == 16 ? 12 : 8);
        append({kSeparator, total + QStringLiteral("│"), kClosing});

        QString industrialCaption = kIndustrialCaptionStart;
        for (const SalesReportEntry& e : config_.industrialGoods) industrialCaption += e.caption + QStringLiteral("│");
        industrialCaption += kIndustrialCaptionTotal;
        append({kIndustrialTop, industrialCaption, kIndustrialRule, kIndustrialUnits});
        double industrial[12] = {};
        // Without vouchers the table closes right under its heading. The figures stay 0, so the
        // closing sums below still work, and the industrial classes are not looked up at all.
        if (!hasIndustrialVouchers()) {
            append({kIndustrialClosing});
        } else {
            for (int j = 1; j <= 3; ++j) {
                const QString className = config_.industrialGoods.value(j - 1).className;
                if (className.isEmpty()) continue;
                const QString pattern = classPattern(classCode(className));
                // Goods j takes places 3j - 2 for the day, 3j - 1 for the cumulative quantity and
                // 3j for the amount: goods 2 fills 4, 5 and 6.
                industrial[3 * j - 2] = lines({pattern}, day(), ofIndustrialTrader()).quantity;
                const Sums cumulative = lines({pattern}, period(), ofIndustrialTrader());
                industrial[3 * j - 1] = cumulative.quantity;
                industrial[3 * j] = cumulative.amount;
            }
            // Places 10 and 11 add up the cumulative quantities and the amounts; the day figures
            // get no total.
            industrial[10] = industrial[2] + industrial[5] + industrial[8];
            industrial[11] = industrial[3] + industrial[6] + industrial[9];
            const QString name = runtime::Trim(config_.industrialTrader);
            // The leading blank and 9 columns of name fill the 10 columns of the first cell. qMax
            // keeps the number of blanks from going negative for a longer name.
            QString line = QStringLiteral("   │ ") + name + QString(qMax(0, 9 - displayWidth(name)), QLatin1Char(' ')) +
                           QStringLiteral("│");
            for (int i = 1; i <= 11; ++i) line += industrialFigureCell(industrial[i], i >= 10 ? 14 : 8) + QStringLiteral("│");
            append({kIndustrialSeparator, line, kIndustrialClosing});
        }
        // Place 15 of the grand total is a quantity and place 16 an amount, matched here with 10
        // and 11 of the industrial row. This part adds to text_ directly, so it has to call show_
        // itself.
        text_ += kCrLf + kCrLf + QStringLiteral("           本月产品累计销售：　非工业品 ") + fixed3(grand[15]) +
                 QStringLiteral("    工业品 ") + fixed3(industrial[10]) + kCrLf + kCrLf +
                 QStringLiteral("           本月累计销售金额：　非工业品＋工业品　单位（元）：") +
                 fixed3(grand[16] + industrial[11]) + QStringLiteral(" ＝ ") + fixed3(grand[16]) + QStringLiteral(" ＋ ") +
                 fixed3(industrial[11]) + kCrLf + kCrLf;
        if (show_) show_(text_);
    }

    dao::Database& db_;
    const SalesReportConfig& config_;
    double today_;
    double start_;
    std::function<void(const QString&)> show_;
    QString text_;
    // Totals of the region being written, with the same places as in row().
    double running_[17] = {};
    double first_[17] = {};
    QHash<QString, QString> classCodes_;
    QHash<QString, double> factors_;
    std::optional<QHash<QString, double>> journal_;
};

}  // namespace

SalesReportConfig ReadSalesReportConfig(const DataSession& data) {
    const auto read = [&data](const char* key) {
        return ReadSetting(data, kSalesReportSection, QString::fromLatin1(key)).value_or(QString());
    };
    SalesReportConfig config;
    // Blank words are passed over before counting, so the first two words with content are the
    // regions.
    for (const QString& word : read("SalesDailyReportRegions").split(QLatin1Char(';')))
        if (!runtime::Trim(word).isEmpty() && config.regions.size() < 2) config.regions << word;
    if (config.regions.isEmpty()) config.regions << QString();
    const QString groups = read("SalesDailyReportProductGroups");
    // The subclasses are read only when the setting is blank. A setting of nothing but separators,
    // such as ";", is not blank and leaves all seven columns unused.
    const bool noGroups = runtime::Trim(groups).isEmpty();
    config.productGroups =
        entries(groups, 7, kGroupWidth, noGroups ? subclassNames(*data.businessDatabase()) : QStringList());
    config.industrialTrader = read("SalesDailyReportIndustrialTrader");
    config.industrialGoods = entries(read("SalesDailyReportIndustrialGoods"), 3, kIndustrialWidth);
    return config;
}

// Counts UTF-16 units: a character stored as a surrogate pair matches none of the ranges and still
// comes to 2, one for each half.
int displayWidth(const QString& text) {
    int width = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2500 && u <= 0x257F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
                          (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

// The test is on the unrounded figure, so 0.0004 shows as 0.000 and not as blanks.
QString salesFigureCell(double figure, int width) {
    return figure > 0 ? fitted(fixed3(figure), width) : QString(width, QLatin1Char(' '));
}

QString industrialFigureCell(double figure, int width) { return fitted(fixed3(figure), width); }

// The cell is 8 columns wide when the characters are wide ones: two characters take 4 and get 4
// blanks.
QString traderNameCell(const QString& name) {
    const QString trimmed = runtime::Trim(name).left(4);
    return trimmed + QString(2 * qMax(0, 4 - int(trimmed.size())), QLatin1Char(' '));
}

// The Report lives for this call alone, so the next report reads the codes, factors and journal
// afresh.
QString BuildCumulativeSalesReport(dao::Database& db, const SalesReportConfig& config, double today, double startDate,
                                   const std::function<void(const QString&)>& show) {
    return Report(db, config, today, startDate, show).run();
}

}  // namespace biz
