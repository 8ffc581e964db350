#include "tools/exchange_file.h"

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
             {col("NoS", dbLong), col("T151", dbText, 50), col("T152", dbText, 50), col("T153", dbMemo),
              col("T96", dbMemo), col("T154", dbDouble), col("T148", dbText, 50)}},
            {QStringLiteral("Zhang4Bu2_All"),
             {col("NoS", dbLong), col("T144", dbLong), col("T145", dbDate), col("T146", dbDouble),
              col("T147", dbDouble), col("T148", dbText, 50), col("T149", dbDouble), col("T150", dbText, 50),
              col("T96", dbMemo), col("T155", dbText, 50), col("T156", dbText, 50)}},
        },
        {
            row("NoS", "Long", "4", "纪录索引"), row("T144", "Long", "4"), row("T145", "Date", "4"),
            row("T146", "Double", "8"), row("T147", "Double", "8"), row("T148", "Text", "50"),
            row("T149", "Double", "8"), row("T150", "Text", "50"), row("T151", "Text", "50"),
            row("T152", "Text", "50"), row("T153", "Memo", "-"), row("T154", "Double", "8"),
            row("T155", "Text", "50"), row("T156", "Long", "4"), row("T96", "Memo", "-"),
        },
    };
    return layout;
}

const ExchangeLayout& goodsLayout() {
    static const ExchangeLayout layout = [] {
        // The goods file lists its columns and describes them in the same order.
        const std::vector<ExchangeColumn> columns{
            col("NoS", dbLong),      col("T5", dbText, 50),  col("T10", dbText, 50), col("T17", dbText, 50),
            col("T16", dbText, 50),  col("T19", dbDouble),   col("T15", dbDouble),   col("T52", dbDouble),
            col("T55", dbDouble),    col("T96", dbMemo),     col("T53", dbDouble),   col("T54", dbDouble),
            col("T56", dbDouble),    col("T58", dbDouble),   col("T59", dbDouble),   col("T60", dbDouble),
            col("T61", dbDouble),    col("T71", dbDouble),   col("T72", dbDouble),   col("T73", dbDouble),
            col("T74", dbDouble),    col("T94", dbDouble),   col("T97", dbMemo),     col("T99", dbDouble),
            col("T100", dbMemo)};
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
