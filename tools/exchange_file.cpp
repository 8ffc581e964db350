#include "tools/exchange_file.h"

#include "schema/field_codes.h"

namespace biz::tools {

using namespace dao;

namespace {

ExchangeColumn col(const char* name, int type, int size = 0) { return ExchangeColumn{QString::fromUtf8(name), type, size}; }
DictionaryRow row(const char* code, const char* typeWord, const char* sizeText, const char* fixedCaption = "") {
    return DictionaryRow{QString::fromUtf8(code), QString::fromUtf8(fixedCaption), QString::fromUtf8(typeWord),
                         QString::fromUtf8(sizeText)};
}



}  // namespace

QStringList ExchangeTable::columnNames() const {
    QStringList names;
    for (const ExchangeColumn& c : columns) names << c.name;
    return names;
}

const ExchangeTable& ExchangeLayout::table(const QString& name) const {
    for (const ExchangeTable& t : tables)
        if (t.name == name) return t;
    raiseDao(3078, name);
}

const ExchangeLayout& accountBookLayout() {
    static const ExchangeLayout layout{
        {
            {QStringLiteral("Zhang4Bu2"),
             {col("NoS", dbLong), col(field::bookHandler, dbText, 50), col(field::bookHandlerSecond, dbText, 50), col(field::leaderInstructions, dbMemo),
              col(field::remark, dbMemo), col(field::openingBalance, dbDouble), col(field::bookName, dbText, 50)}},
            {QStringLiteral("Zhang4Bu2_All"),
             {col("NoS", dbLong), col(field::bookEntryOrder, dbLong), col(field::entryDate, dbDate), col(field::debitAmount, dbDouble),
              col(field::creditAmount, dbDouble), col(field::bookName, dbText, 50), col(field::runningBalance, dbDouble), col(field::accountName, dbText, 50),
              col(field::remark, dbMemo), col(field::accountNumber, dbText, 50), col(field::entryVoucherNumber, dbText, 50)}},
        },
        {
            row("NoS", "Long", "4", "纪录索引"), row(field::bookEntryOrder, "Long", "4"), row(field::entryDate, "Date", "4"),
            row(field::debitAmount, "Double", "8"), row(field::creditAmount, "Double", "8"), row(field::bookName, "Text", "50"),
            row(field::runningBalance, "Double", "8"), row(field::accountName, "Text", "50"), row(field::bookHandler, "Text", "50"),
            row(field::bookHandlerSecond, "Text", "50"), row(field::leaderInstructions, "Memo", "-"), row(field::openingBalance, "Double", "8"),
            row(field::accountNumber, "Text", "50"), row(field::entryVoucherNumber, "Long", "4"), row(field::remark, "Memo", "-"),
        },
    };
    return layout;
}

const ExchangeLayout& goodsLayout() {
    static const ExchangeLayout layout = [] {
        // The goods file lists its columns and describes them in the same order.
        const std::vector<ExchangeColumn> columns{
            col("NoS", dbLong),      col(field::goodsCode, dbText, 50),  col(field::goodsName, dbText, 50), col(field::unit, dbText, 50),
            col(field::barcode, dbText, 50),  col(field::taxRate, dbDouble),   col(field::retailPrice, dbDouble),   col(field::discountPercent, dbDouble),
            col(field::stockQuantity, dbDouble),    col(field::remark, dbMemo),     col(field::orderUnitPrice, dbDouble),   col(field::costPrice, dbDouble),
            col(field::stockAmount, dbDouble),    col(field::purchasePriceWithTax, dbDouble),   col(field::purchasePrice, dbDouble),   col(field::salePriceWithTax, dbDouble),
            col(field::salePrice, dbDouble),    col(field::amount, dbDouble),   col(field::taxAmount, dbDouble),   col(field::amountWithTax, dbDouble),
            col(field::retailAmount, dbDouble),    col(field::goodsNumber, dbDouble),   col(field::unitSizes, dbMemo),     col(field::quantity, dbDouble),
            col(field::goodsText, dbMemo)};
        ExchangeLayout l;
        l.tables.push_back(ExchangeTable{QStringLiteral("Shang1Pin3"), columns});
        for (const ExchangeColumn& c : columns) {
            DictionaryRow r;
            r.code = c.name;
            switch (c.type) {
            case dbLong: r.typeWord = QStringLiteral("Long"), r.sizeText = QStringLiteral("4"); break;
            case dbText: r.typeWord = QStringLiteral("Text"), r.sizeText = QStringLiteral("50"); break;
            case dbMemo: r.typeWord = QStringLiteral("Memo"), r.sizeText = QStringLiteral("-"); break;
            default: r.typeWord = QStringLiteral("Double"), r.sizeText = QStringLiteral("8"); break;
            }
            if (c.name == QLatin1String("NoS")) r.fixedCaption = QStringLiteral("纪录索引");
            l.dictionary.push_back(r);
        }
        return l;
    }();
    return layout;
}

dao::TableDef tableDefOf(const ExchangeTable& table) {
    TableDef def(table.name);
    for (const ExchangeColumn& c : table.columns) {
        FieldDef f = def.CreateField(c.name, c.type, c.size);
        f.AllowZeroLength = true;
        def.AppendField(f);
    }
    return def;
}

dao::TableDef dictionaryTableDef() {
    return tableDefOf(ExchangeTable{kDictionaryTable,
                                    {col("字段名", dbText), col("解释为", dbText), col("类型", dbText), col("尺寸", dbDouble)}});
}

void createExchangeTables(dao::Database& file, const ExchangeLayout& layout) {
    for (const ExchangeTable& t : layout.tables) file.TableDefs().Append(tableDefOf(t));
    file.TableDefs().Append(dictionaryTableDef());
}

void writeDictionary(dao::Database& file, const ExchangeLayout& layout,
                     const std::function<QString(const QString&)>& caption) {
    const QString insert = QStringLiteral("Insert Into 字典 (字段名,解释为,类型,尺寸) Values (?,?,?,?)");
    for (const DictionaryRow& r : layout.dictionary) {
        const QString text = r.fixedCaption.isEmpty() ? caption(r.code) : r.fixedCaption;
        bool number = false;
        const int size = r.sizeText.toInt(&number);
        file.Execute(insert, dao::dbFailOnError,
                     {Variant(r.code), Variant(text), Variant(r.typeWord), number ? Variant(size) : Variant::null()});
    }
}

void checkExchangeTable(dao::Database& file, const ExchangeTable& table) {
    auto rs = file.OpenRecordset(QStringLiteral("Select * From ") + SqlName(table.name), dbOpenForwardOnly);
    if (rs->Eof()) return;
    for (const ExchangeColumn& c : table.columns) rs->Fields(c.name);
}

}  // namespace biz::tools
