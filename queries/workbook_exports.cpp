#include "queries/workbook_exports.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/field_dictionary.h"
#include "data/user_rights.h"
#include "documents/goods_stock.h"
#include "documents/goods_stock_totals.h"
#include "documents/unit_factor_table.h"
#include "documents/unit_factors.h"
#include "platform/platform.h"
#include "platform/workbook.h"
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/task_kinds.h"

#include <QFileInfo>
#include <QHash>

#include <functional>
#include <optional>

namespace biz {

using runtime::Variant;

namespace {

constexpr int kPriceListBlock = 26;
constexpr int kPageRows = 36;
constexpr int kTradersPerBlock = 58;
constexpr int kTraderBlockRows = 60;

// The main window is disabled from the moment the file is chosen and enabled again however the
// report ends.
class MainWindowDisabled {
public:
    explicit MainWindowDisabled(WorkbookReportHost& host) : host_(host) { host_.setMainWindowEnabled(false); }
    ~MainWindowDisabled() { host_.setMainWindowEnabled(true); }

private:
    WorkbookReportHost& host_;
};

// The workbook the user picks: empty when he cancelled; a name of no file says so.
QString chooseWorkbook() {
    const QString path = platform::OpenFileName(QString(), QString(),
                                                QStringLiteral("所有文件 (*.*)|*.*|Excel 文件(*.XLSX)|*.XLSX"));
    if (path.isEmpty()) return QString();
    if (!QFileInfo(path).isFile()) {
        platform::MsgBox(QStringLiteral("文件不存在！"), platform::vbOKOnly);
        return QString();
    }
    return path;
}

// A database value into a cell: numbers as numbers, texts as texts; an empty value leaves the cell.
void writeValue(platform::Workbook& book, int row, int column, const Variant& value) {
    if (value.isNull() || value.isEmpty()) return;
    if (value.isNumeric()) book.setNumber(row, column, value.toDouble());
    else book.setText(row, column, value.displayText());
}

// A price times a unit factor; nothing when the factor is a message or the price no number.
std::optional<double> perUnit(const Variant& factor, const Variant& price) {
    if (!factor.isNumeric() || price.isNull() || price.isEmpty() || !runtime::IsNumeric(price)) return std::nullopt;
    return factor.toDouble() * price.toDouble();
}

// A cell whose value cannot be worked out (a field the table lacks, a factor that cannot be read)
// is left as the workbook holds it, and the report goes on with the next cell.
template <typename Step>
void passOver(Step step) {
    try {
        step();
    } catch (const runtime::NumberedError&) {
    }
}

void said(const QString& report, const QString& path) {
    platform::MsgBox(report + QStringLiteral("‘") + path + QStringLiteral("’保存完毕"), platform::vbOKOnly);
}

// Runs the writing of a report into its workbook: the right, the file, the main window, and the
// messages of a workbook or database that fails. False when nothing was saved.
bool runReport(DataSession& data, WorkbookReportHost& host, const QString& report,
               const std::function<void(platform::Workbook&)>& fill) {
    if (!CheckUserRight(data, kindName(TaskKindId::Query))) return false;
    const QString path = chooseWorkbook();
    if (path.isEmpty()) return false;
    MainWindowDisabled disabled(host);
    try {
        platform::Workbook book(path);
        fill(book);
        book.save();
    } catch (const platform::WorkbookError& e) {
        platform::MsgBox(e.message(), platform::vbExclamation);
        return false;
    } catch (const dao::DaoError& e) {
        platform::MsgBox(report + QStringLiteral("未能写完：") + e.description() + QStringLiteral(" (") +
                             QString::number(e.number()) + QStringLiteral(")"),
                         platform::vbExclamation);
        return false;
    }
    said(report, path);
    return true;
}

// The goods of the price list in their order, walked once: a forward-only set holds a block of
// them at a time. Only the fields it writes are read (the goods table has some forty); a table
// lacking one of them is read whole, so that only that field's cells are passed over.
std::unique_ptr<dao::Recordset> priceListGoods(dao::Database& db) {
    try {
        return db.OpenRecordset(QStringLiteral("Select T5, T10, T100, T59, T61, T54, T96 From Shang1Pin3 Order By OrderS"),
                                dao::dbOpenForwardOnly);
    } catch (const dao::DaoError&) {
        return db.OpenRecordset(QStringLiteral("Select * From Shang1Pin3 Order By OrderS"), dao::dbOpenForwardOnly);
    }
}

// A field of a set read by its place, found once for all the rows: a field the set lacks is asked
// by name, which raises the error that passes its cells over.
class FieldOf {
public:
    FieldOf(dao::Recordset& rs, const QString& name) : rs_(rs), name_(name) {
        const QStringList names = rs.FieldNames();
        for (qsizetype c = names.size(); c-- > 0 && index_ < 0;)
            if (names.at(c).compare(name, Qt::CaseInsensitive) == 0) index_ = int(c);
    }
    Variant value() const { return index_ >= 0 ? rs_.Fields(index_).Value() : rs_.Value(name_); }

private:
    dao::Recordset& rs_;
    QString name_;
    int index_ = -1;
};

}  // namespace

// ---------------------------------------------------------------- layouts

SheetCell priceListGoodsCell(qint64 goods) {
    const qint64 block = (goods - 1) / kPriceListBlock;
    const qint64 within = (goods - 1) % kPriceListBlock;
    return SheetCell{int((block / 2) * kPageRows + 6 + within), int((block % 2) * 11 + 1)};
}

std::optional<SheetCell> priceListTotalCell(qint64 goods) {
    if (goods <= 0 || goods % kPriceListBlock != 0) return std::nullopt;
    const SheetCell last = priceListGoodsCell(goods);
    return SheetCell{last.row + 1, last.column + 7};
}

std::optional<SheetCell> priceListDateCell(qint64 goods) {
    if (goods <= 0 || goods % (2 * kPriceListBlock) != 0) return std::nullopt;
    return SheetCell{priceListGoodsCell(goods).row + 3, 18};
}

int traderRow(qint64 trader) {
    return int(((trader - 1) / kTradersPerBlock) * kTraderBlockRows + 3 + (trader - 1) % kTradersPerBlock);
}

std::optional<int> traderHeaderAfter(qint64 trader) {
    const int row = traderRow(trader);
    if (row % kTraderBlockRows != 0) return std::nullopt;
    return row + 2;
}

// ---------------------------------------------------------------- the price list

void PaperStockPriceListExport(DataSession& data, PlaceLookupCache& places, dao::Database& db,
                               WorkbookReportHost& host) {
    const QString report = QStringLiteral("纸张库存报价单");
    runReport(data, host, report, [&](platform::Workbook& book) {
        qint64 count = 0;
        double total = 0;
        const QString today = runtime::Format(runtime::Date(), QStringLiteral("long date"));
        // The unit rows are read once for the run; should they fail to read, each factor is
        // looked up on its own and meets the error there. They are read first: the largest read
        // leaves its memory to the smaller ones after it.
        const QString reamCase = QStringLiteral("令件"), reamPack = QStringLiteral("令包"), ton = QStringLiteral("吨"),
                      ream = QStringLiteral("令");
        std::optional<UnitFactorTable> units;
        try {
            // Only the rows of the units the list shows, and of those their formulas name.
            units.emplace(db, QStringList{reamCase, reamPack, ton, ream});
        } catch (const runtime::NumberedError&) {
        }
        // Every code's stock is summed over the places once for the run instead of once per goods.
        dao::Database& business = *data.businessDatabase();
        const auto knownStock = [&places, &business](const QString& code) {
            return SumKnownGoodsStock(places, business, code);
        };
        const GoodsStockTotals everyStock(data, knownStock);
        const auto stockOf = [&](const QString& code) { return code.isEmpty() ? knownStock(code) : everyStock.of(code); };
        auto goods = priceListGoods(db);
        const auto unitFactor = [&](const QString& code, const QString& unit) {
            return units ? units->factor(code, unit) : GetUnitFactor(business, code, unit);
        };
        // Busy for the whole run, back to the default however it ends: setting the pointer a
        // goods item costs more than its cells.
        const FieldOf codeField(*goods, field::goodsCode), nameField(*goods, field::goodsName),
            freeTextField(*goods, field::goodsText), purchasePriceField(*goods, field::purchasePrice),
            salePriceField(*goods, field::salePrice), costPriceField(*goods, field::costPrice),
            remarkField(*goods, field::remark);
        struct BusyWhileWriting {
            BusyWhileWriting() { platform::SetPointer(platform::Pointer::Busy); }
            ~BusyWhileWriting() { platform::SetPointer(platform::Pointer::Default); }
        } busy;
        for (; !goods->Eof(); goods->MoveNext()) {
            ++count;
            const SheetCell at = priceListGoodsCell(count);
            const int r = at.row;
            const int o = at.column - 1;
            QString code;
            passOver([&] { code = codeField.value().displayText(); });
            Variant price;
            passOver([&] { price = salePriceField.value(); });
            passOver([&] { writeValue(book, r, o + 1, nameField.value()); });
            passOver([&] { writeValue(book, r, o + 2, freeTextField.value()); });
            // The factors go in as they come: a number, or the message of a unit the goods lacks.
            passOver([&] { writeValue(book, r, o + 3, unitFactor(code, reamCase)); });
            passOver([&] { writeValue(book, r, o + 4, unitFactor(code, reamPack)); });
            passOver([&] { writeValue(book, r, o + 5, purchasePriceField.value()); });
            passOver([&] {
                if (const auto v = perUnit(unitFactor(code, ton), price)) book.setNumber(r, o + 6, *v);
            });
            passOver([&] {
                if (const auto v = perUnit(unitFactor(code, ream), price)) book.setNumber(r, o + 7, *v);
            });
            double stock = 0;
            passOver([&] {
                stock = runtime::Round(Variant(stockOf(code)), 4).toDouble();
                book.setNumber(r, o + 8, stock);
            });
            passOver([&] {
                if (const auto v = perUnit(Variant(1.0), costPriceField.value())) book.setNumber(r, o + 9, *v * stock);
            });
            passOver([&] { writeValue(book, r, o + 10, remarkField.value()); });
            total += stock;
            if (const auto cell = priceListTotalCell(count)) book.setNumber(cell->row, cell->column, total);
            if (const auto cell = priceListDateCell(count)) book.setText(cell->row, cell->column, today);
        }
    });
}

// ---------------------------------------------------------------- the trader balances

void TraderNetBalanceExport(DataSession& data, dao::Database& db, WorkbookReportHost& host) {
    const QString report = QStringLiteral("往来单位中和余额表");
    runReport(data, host, report, [&](platform::Workbook& book) {
        host.buildSettlementList();
        QStringList captions;
        for (const char* code : {field::traderCode, field::traderName, field::traderText2, field::contactPerson, field::contactMethod, field::mainContact, field::amountDue, field::amountSettled, field::openDifference})
            captions << FieldCaption(data, QString::fromLatin1(code));
        const auto header = [&](int row) {
            for (int c = 0; c < captions.size(); ++c) book.setText(row, c + 1, captions.at(c));
        };
        header(2);
        // One row per trader code and name over the whole journal, in code and name order; each
        // run computes its own rows, so stations running the report at once do not meet.
        auto traders = db.OpenRecordset(
            QStringLiteral("Select T24, T31, Sum(T118) As S118, Sum(T119) As S119, Sum(T118)-Sum(T119) As S266"
                           " From Jie2Suan4_Menu Where NoS >= 0  Group By T24,T31 Order By T24, T31"),
            dao::dbOpenSnapshot);
        qint64 count = 0;
        for (; !traders->Eof(); traders->MoveNext()) {
            const int row = traderRow(++count);
            const Variant code = traders->Value(field::traderCode);
            writeValue(book, row, 1, code);
            writeValue(book, row, 2, traders->Value(field::traderName));
            // A code the traders lack, or whose look-up fails, leaves the contact cells as they are.
            passOver([&] {
                auto trader = db.OpenRecordset(QStringLiteral("Select * From Ke4Shang1 Where T24 = ") + dao::SqlQuote(code.displayText()),
                                               dao::dbOpenSnapshot);
                if (trader->Eof()) return;
                int column = 3;
                for (const char* field : {field::traderText2, field::contactPerson, field::contactMethod, field::mainContact}) {
                    const int at = column++;
                    passOver([&] { writeValue(book, row, at, trader->Value(QString::fromLatin1(field))); });
                }
            });
            writeValue(book, row, 7, traders->Value(QStringLiteral("S118")));
            writeValue(book, row, 8, traders->Value(QStringLiteral("S119")));
            writeValue(book, row, 9, traders->Value(QStringLiteral("S266")));
            if (const auto next = traderHeaderAfter(count)) header(*next);
        }
    });
}

}  // namespace biz
