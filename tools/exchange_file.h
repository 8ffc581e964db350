#pragma once
// The two exchange files that carry account books and goods between business databases: one
// layout table per kind says which tables the file holds, their columns with types and sizes,
// and the rows of the column-description table 字典. The export builds its file from the layout,
// the import checks a file against it; nothing else knows the columns.

#include "dao/dao.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace biz::tools {

struct ExchangeColumn {
    QString name;
    int type = dao::dbText;  // dao::DataTypeEnum
    int size = 0;            // characters of a text column; 0 for the other types
};

struct ExchangeTable {
    QString name;
    std::vector<ExchangeColumn> columns;
    QStringList columnNames() const;
};

// One row of 字典. The rows describe rather than define: a book file says "Date" 4 of its
// date column and "Long" 4 of its text column T156, as readers of older files expect.
struct DictionaryRow {
    QString code;
    QString fixedCaption;  // empty: the field dictionary's caption of the code
    QString typeWord;      // "Long", "Date", "Double", "Text", "Memo"
    QString sizeText;      // "4", "8", "50"; "-" for a memo, which leaves 尺寸 empty
};

struct ExchangeLayout {
    std::vector<ExchangeTable> tables;  // in the order the file is created; 字典 comes last
    std::vector<DictionaryRow> dictionary;
    const ExchangeTable& table(const QString& name) const;
};

inline const QString kDictionaryTable = QStringLiteral("字典");

// The account-book file: Zhang4Bu2 (books) and Zhang4Bu2_All (entries), 15 字典 rows.
const ExchangeLayout& accountBookLayout();
// The goods file: Shang1Pin3, 25 字典 rows.
const ExchangeLayout& goodsLayout();

// The table definition of 字典: four columns, the text ones at the engine's default width.
dao::TableDef dictionaryTableDef();
dao::TableDef tableDefOf(const ExchangeTable& table);

// Creates the layout's tables and 字典 in `file`, in order.
void createExchangeTables(dao::Database& file, const ExchangeLayout& layout);

// Writes the 字典 rows of the layout, each caption from `caption` (a code → its caption) unless
// the row has a fixed one. Every value is bound: a caption holding a quote is stored as it is.
void writeDictionary(dao::Database& file, const ExchangeLayout& layout,
                     const std::function<QString(const QString&)>& caption);

// The structure test of an import: the table must exist (3078 otherwise) and, when it has rows,
// hold every column of the layout by name (3265 for the first one missing). An empty table passes.
void checkExchangeTable(dao::Database& file, const ExchangeTable& table);

}  // namespace biz::tools
